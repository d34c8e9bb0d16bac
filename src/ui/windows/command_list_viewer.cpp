#include "ui/windows/command_list_viewer.h"

#include "ui/windows/top_level_error.h"
#include "ui/windows/pixel_font.h"

#include <QFont>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace zappit {

namespace {

QFont arialAt(int pixelSize) {
    // Liberation Sans has Arial's metrics, so text lines up as designed.
    return pixelFont(QStringLiteral("Liberation Sans"), pixelSize);
}

} // namespace

CommandListViewer::CommandListViewer(const DeviceSession& session, std::function<QString()> deviceLine,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session), deviceLine_(std::move(deviceLine)) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(DeviceDocumentFetch::captionPrefix(mode_));
    setFont(arialAt(12));
    // Closing the viewer must not end the program, nor may an open viewer keep it alive after the
    // remote has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    textView = new QPlainTextEdit(this);
    textView->setObjectName(QStringLiteral("Memo1"));
    textView->setFont(arialAt(12));
    textView->setAccessibleName(tr("Device's answer"));
    textView->setLineWrapMode(QPlainTextEdit::NoWrap);
    textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textView);

    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(scaledSize(designedClientSize, screen ? screen->logicalDotsPerInch() : 96.0));
}

QSize CommandListViewer::scaledSize(QSize designed, qreal dpi) {
    const auto scale = [dpi](int length) { return static_cast<int>(std::lround(length * dpi / 96.0)); };
    return {scale(designed.width()), scale(designed.height())};
}

void CommandListViewer::showViewer(ViewerMode mode) {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    mode_ = mode;
    show();
}

void CommandListViewer::showEvent(QShowEvent* event) {
    // A spontaneous show is the window system restoring the window, not the window being opened.
    // What a fetch still throws is a fault of the program: shown as one, kept out of Qt's dispatch.
    if (!event->spontaneous())
        runReportingErrors([this] { return fetch(), true; }, &showTopLevelError);
    QWidget::showEvent(event);
}

void CommandListViewer::fetch() {
    textView->clear();
    setWindowTitle(DeviceDocumentFetch::captionPrefix(mode_) + (deviceLine_ ? deviceLine_() : QString()));
    if (!runner_) {
        showLines(DeviceDocumentFetch::fetch(mode_, session_));
        return;
    }
    auto lines = std::make_shared<QStringList>();
    runner_(
        [lines, mode = mode_, &session = session_] { *lines = DeviceDocumentFetch::fetch(mode, session); },
        [window = QPointer<CommandListViewer>(this), lines](std::exception_ptr error) {
            if (error)
                runReportingErrors([&error]() -> bool { std::rethrow_exception(error); }, &showTopLevelError);
            else if (window)
                window->showLines(*lines);
        });
}

void CommandListViewer::showLines(const QStringList& lines) {
    for (const QString& line : lines)
        textView->appendPlainText(line);
    textView->moveCursor(QTextCursor::Start);
}

} // namespace zappit
