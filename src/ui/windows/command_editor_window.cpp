#include "ui/windows/command_editor_window.h"

#include "ui/windows/top_level_error.h"
#include "core/commands/command_slots.h"
#include "core/device/device_session.h"
#include "core/platform/error.h"
#include "core/platform/http/xml_document.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <memory>
#include <utility>

namespace zappit {

namespace {

constexpr int kNameColumn = 0;
constexpr int kCodeColumn = 1;
constexpr int kCodeColumnWidth = 160;

// value * dpi / 96, to the nearest integer with ties to even, so that sizes scale without drift.
int scaled(int value, int dpi) {
    const long long numerator = static_cast<long long>(value) * dpi;
    const long long den = CommandEditorWindow::designedDpi;
    long long quotient = numerator / den;
    const long long twiceRemainder = 2 * (numerator % den);
    if (twiceRemainder > den || (twiceRemainder == den && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

int screenDpi(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    return screen ? qRound(screen->logicalDotsPerInch()) : CommandEditorWindow::designedDpi;
}

// A caption too wide for its button breaks at its last space, as a multi-line button would show it.
void wrapCaption(QPushButton* button) {
    const QString text = button->text();
    const int room = button->width() - 8;
    if (text.contains(QLatin1Char('\n')) || button->fontMetrics().horizontalAdvance(text) <= room)
        return;
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    if (space > 0)
        button->setText(text.left(space) + QLatin1Char('\n') + text.mid(space + 1));
}

} // namespace

CommandEditorWindow::CommandEditorWindow(CommandSlots& slots, DeviceSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      slots_(slots), session_(session) {
    setWindowTitle(tr("IRCC Command Editor"));
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(51, 51, 51));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    group1Grid = createGrid(1);
    group2Grid = createGrid(2);

    testCommandLabel = new QLabel(tr("Test Command:"), this);
    QPalette silver = testCommandLabel->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::WindowText, Qt::black);
    testCommandLabel->setPalette(silver);
    testCommandLabel->setAutoFillBackground(true);

    testCommandEdit = new QLineEdit(this);
    testCommandLabel->setBuddy(testCommandEdit);
    sendButton = createButton(tr("Send"), 0);
    braviaButton = createButton(tr("Bravia"), DefaultCommandSet::Bravia);
    bdPlayerButton = createButton(tr("BD Player"), DefaultCommandSet::BdPlayer);
    avReceiverButton = createButton(tr("AV Receiver"), DefaultCommandSet::AvReceiver);
    autodetectButton = createButton(tr("Autodetect"), DefaultCommandSet::Autodetect);
    okButton = createButton(tr("OK"), 0);
    cancelButton = createButton(tr("Cancel"), 0);

    connect(okButton, &QPushButton::clicked, this, &CommandEditorWindow::clickOk);
    // A device's failures are told by the handlers themselves; what still escapes them is a fault of
    // the program, shown as such rather than let through Qt's signal dispatch.
    connect(sendButton, &QPushButton::clicked, this,
            [this] { runReportingErrors([this] { return clickSend(), true; }, &showTopLevelError); });
    connect(cancelButton, &QPushButton::clicked, this, &CommandEditorWindow::clickCancel);
    for (QPushButton* button : {autodetectButton, braviaButton, bdPlayerButton, avReceiverButton}) {
        connect(button, &QPushButton::clicked, this, [this, button] {
            runReportingErrors(
                [this, button] { return clickCommandSet(button->property("Tag").toInt()), true; },
                &showTopLevelError);
        });
    }

    braviaButton->setText(tr("Bravia\nDefault"));
    bdPlayerButton->setText(tr("BD Player\nDefault"));
    layOut(screenDpi(this));
    setTabOrder();

    messageSink_ = [this](const CommandSetMessage& message) { showMessage(message); };
}

CommandEditorWindow::~CommandEditorWindow() = default;

QTableWidget* CommandEditorWindow::createGrid(int group) {
    const int rows = CommandSlotTable::rowCount(group);
    auto* grid = new QTableWidget(rows, 2, this);
    grid->setAccessibleName(group == 1 ? tr("Commands, first group") : tr("Commands, second group"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setShowGrid(true);
    grid->setTabKeyNavigation(true);
    // Opening the editor on every cell that becomes current keeps one always shown, so typing or
    // pasting goes straight into the code.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const QColor shade = palette().color(QPalette::Button);
    const QColor text = grid->palette().color(QPalette::Active, QPalette::Text);
    for (int row = 0; row < rows; ++row) {
        auto* name = new QTableWidgetItem;
        // A name is no stop for the cursor: Tab goes from code to code, and a click on a name does
        // nothing. Its text stays as dark as the codes'.
        name->setFlags(Qt::NoItemFlags);
        name->setBackground(shade);
        name->setForeground(text);
        grid->setItem(row, kNameColumn, name);
        auto* code = new QTableWidgetItem;
        // The name column is no stop for the cursor, so the code tells a screen reader whose it is.
        code->setData(Qt::AccessibleDescriptionRole, CommandSlotTable::names(group).at(row));
        code->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        grid->setItem(row, kCodeColumn, code);
    }
    connect(grid, &QTableWidget::itemChanged, this, [this, grid, group](QTableWidgetItem* item) {
        if (!showingCodes_ && item->column() == kCodeColumn)
            takeCodeFrom(grid, group, item->row());
    });
    return grid;
}

QPushButton* CommandEditorWindow::createButton(const QString& caption, int tag) {
    auto* button = new QPushButton(caption, this);
    button->setProperty("Tag", tag);
    return button;
}

void CommandEditorWindow::layOut(int dpi) {
    const auto place = [dpi](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(scaled(left, dpi), scaled(top, dpi), scaled(width, dpi), scaled(height, dpi));
    };
    setFixedSize(scaled(designedWidth, dpi), scaled(designedHeight, dpi));
    place(group1Grid, 24, 8, 262, 530);
    place(group2Grid, 312, 8, 262, 530);
    place(testCommandLabel, 320, 416, 79, 17);
    place(testCommandEdit, 320, 440, 193, 21);
    place(sendButton, 518, 437, 50, 25);
    place(braviaButton, 24, 560, 57, 33);
    place(bdPlayerButton, 86, 560, 59, 33);
    place(avReceiverButton, 150, 560, 59, 33);
    place(autodetectButton, 224, 560, 62, 33);
    place(okButton, 367, 560, 89, 33);
    place(cancelButton, 479, 560, 89, 33);
    wrapCaption(avReceiverButton);

    for (QTableWidget* grid : {group1Grid, group2Grid}) {
        grid->setColumnWidth(kNameColumn, nameColumnWidth(dpi));
        grid->setColumnWidth(kCodeColumn, codeColumnWidth(dpi));
        grid->verticalHeader()->setMinimumSectionSize(1);
        grid->verticalHeader()->setDefaultSectionSize(rowHeight(dpi));
    }
}

int CommandEditorWindow::codeColumnWidth(int dpi) {
    return scaled(kCodeColumnWidth, dpi);
}

int CommandEditorWindow::rowHeight(int dpi) {
    return scaled(designedRowHeight, dpi);
}

void CommandEditorWindow::setTabOrder() {
    QWidget* const order[] = {testCommandEdit, sendButton,   braviaButton, bdPlayerButton, autodetectButton,
                              okButton,        cancelButton, group1Grid,   group2Grid,     avReceiverButton};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    testCommandLabel->setFocusPolicy(Qt::NoFocus);
}

void CommandEditorWindow::loadCommands() {
    try {
        slots_.load();
    } catch (const std::exception&) {
        // The group whose file could be read is loaded all the same, and shown.
        showWorkingCodes();
        throw;
    }
    showWorkingCodes();
}

void CommandEditorWindow::showEditor() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (const QWidget* owner = parentWidget(); owner && owner->isVisible()) {
        const QRect over = owner->frameGeometry();
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void CommandEditorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored by the window system is no new showing: its edits stay.
    if (!event->spontaneous())
        refreshCodes();
}

void CommandEditorWindow::refreshCodes() {
    slots_.refreshWorkingCodes();
    showWorkingCodes();
}

void CommandEditorWindow::keyPressEvent(QKeyEvent* event) {
    // Escape while a cell is edited only drops that edit; anywhere else it is Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clickCancel();
        return;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A cell being edited ends its edit itself and never passes Enter on; what reaches here comes
    // from the test field, a button or a table that is not editing.
    QWidget* focus = focusWidget();
    if (focus == testCommandEdit)
        clickSend();
    else if (auto* button = qobject_cast<QPushButton*>(focus))
        button->click();
    else
        clickOk();
}

void CommandEditorWindow::clickOk() {
    endCellEdit();
    // The new codes are active at once either way, and a file that cannot be written stays whole;
    // but the user is told, since the codes would be gone at the next start.
    QString error;
    if (!slots_.commit(&error))
        messageSink_({CommandSetMessage::Icon::Warning, tr("Warning"),
                      tr("The commands could not be saved; they are used until Zappit ends.\n") + error});
    close();
}

void CommandEditorWindow::clickSend() {
    if (runner_) {
        runner_([&session = session_, code = testCommandEdit->text()] { session.sendIrccCode(code); },
                [](std::exception_ptr error) {
                    // As the send here and now: a device's refusal stays quiet (the code stays for
                    // another go), a fault of the program goes to the error box.
                    runReportingErrors(
                        [&error] {
                            try {
                                if (error)
                                    std::rethrow_exception(error);
                            } catch (const Error&) {
                            }
                            return true;
                        },
                        &showTopLevelError);
                });
        return;
    }
    try {
        session_.sendIrccCode(testCommandEdit->text());
    } catch (const Error&) {
        // Trying a code is allowed to fail quietly; the code stays in the field for another go.
    }
}

void CommandEditorWindow::clickCancel() {
    close();
}

void CommandEditorWindow::clickCommandSet(int tag) {
    endCellEdit();
    if (tag == DefaultCommandSet::Autodetect && runner_) {
        autodetectOffThread();
        return;
    }
    // Autodetect waits for the device with the window frozen; the cursor says so.
    bool waiting = tag == DefaultCommandSet::Autodetect;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto stopWaiting = [&waiting] {
        if (std::exchange(waiting, false))
            QGuiApplication::restoreOverrideCursor();
    };
    DefaultCommandSet set(slots_, session_, [this, &stopWaiting](const CommandSetMessage& message) {
        stopWaiting();
        // The message is read over the codes as they now are, rows filled before a failure included.
        showWorkingCodes();
        if (messageSink_)
            messageSink_(message);
    });
    try {
        set.apply(tag);
    } catch (...) {
        // A fault of the program, reported by the caller; the pointer must not stay busy after it.
        stopWaiting();
        throw;
    }
    stopWaiting();
    showWorkingCodes();
}

// The device is read on the runner's thread while the window goes on; the tables change and the
// message shows once the answer is in. The set buttons wait meanwhile: a set chosen before the
// answer would be overwritten by it.
void CommandEditorWindow::autodetectOffThread() {
    setSetButtonsEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto list = std::make_shared<XmlDocument>();
    runner_([&session = session_, list] { *list = DefaultCommandSet::readDevice(session); },
            [window = QPointer<CommandEditorWindow>(this), list](std::exception_ptr error) {
                QGuiApplication::restoreOverrideCursor();
                if (window)
                    window->autodetectAnswered(error, *list);
            });
}

void CommandEditorWindow::autodetectAnswered(std::exception_ptr error, const XmlDocument& list) {
    setSetButtonsEnabled(true);
    DefaultCommandSet set(slots_, session_, [this](const CommandSetMessage& message) {
        showWorkingCodes();
        if (messageSink_)
            messageSink_(message);
    });
    // Called from the event loop: a fault of the program is reported here, never thrown through it.
    runReportingErrors(
        [&] {
            return set.applyDeviceList([&] {
                if (error)
                    std::rethrow_exception(error);
                return list;
            });
        },
        &showTopLevelError);
    showWorkingCodes();
}

void CommandEditorWindow::setSetButtonsEnabled(bool enabled) {
    for (QPushButton* button : {autodetectButton, braviaButton, bdPlayerButton, avReceiverButton})
        button->setEnabled(enabled);
}

void CommandEditorWindow::showWorkingCodes() {
    showingCodes_ = true;
    for (QTableWidget* grid : {group1Grid, group2Grid}) {
        const int group = grid == group1Grid ? 1 : 2;
        const QStringList& names = CommandSlotTable::names(group);
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QString code = slots_.workingCode(CommandSlotTable::slotAt(group, row));
            grid->item(row, kNameColumn)->setText(names.at(row));
            grid->item(row, kCodeColumn)->setText(code);
            // An editor left open would write its old text back when it closes.
            if (auto* editor =
                    qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, kCodeColumn))))
                editor->setText(code);
        }
    }
    showingCodes_ = false;
}

void CommandEditorWindow::takeCodeFrom(QTableWidget* grid, int group, int row) {
    slots_.setWorkingCode(CommandSlotTable::slotAt(group, row), grid->item(row, kCodeColumn)->text());
}

void CommandEditorWindow::endCellEdit() {
    for (QTableWidget* grid : {group1Grid, group2Grid}) {
        const QModelIndex current = grid->currentIndex();
        if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(current)))
            grid->item(current.row(), current.column())->setText(editor->text());
    }
}

void CommandEditorWindow::showMessage(const CommandSetMessage& message) {
    const QMessageBox::Icon icon = message.icon == CommandSetMessage::Icon::Information
                                       ? QMessageBox::Information
                                       : QMessageBox::Warning;
    QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace zappit
