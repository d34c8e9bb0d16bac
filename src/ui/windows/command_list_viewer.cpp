#include "ui/windows/command_list_viewer.h"

#include "ui/app/top_level_error.h"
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

CommandListViewer::CommandListViewer(const DeviceSession& session, std::function<QString()> deviceLine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session), deviceLine_(std::move(deviceLine)) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(DeviceDocumentFetch::captionPrefix(mode_));
    setFont(arialAt(12));
    // Closing the viewer must not end the program, nor may an open viewer keep it alive after the
    // remote has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(arialAt(12));
    Memo1->setAccessibleName(tr("Device's answer"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);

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
    Memo1->clear();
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
        Memo1->appendPlainText(line);
    Memo1->moveCursor(QTextCursor::Start);
}

} // namespace zappit
