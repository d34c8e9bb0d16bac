#pragma once

#include "core/commands/default_command_set.h"

#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zappit {

class CommandSlots;
class DeviceSession;

// "IRCC Command Editor": the 52 working codes in two tables, a test field that sends any code, the
// default sets, and OK, which makes the working codes active and writes the commands files. Created
// once at start and hidden, never destroyed, when closed.
//
// Enter: in the test field it sends the test code; while a code cell is being edited it only ends
// that edit; on a focused button it presses that button; anywhere else it confirms as OK does.
// Escape drops a cell's edit while one is open, and is Cancel anywhere else.
class CommandEditorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int designedWidth = 599;
    static constexpr int designedHeight = 606;
    static constexpr int designedDpi = 96;
    static constexpr int designedRowHeight = 16;

    // slots and session must outlive the window.
    CommandEditorWindow(CommandSlots& slots, DeviceSession& session, QWidget* parent = nullptr);
    ~CommandEditorWindow() override;

    // Where the default sets' messages go; a modal box over this window unless replaced.
    void setMessageSink(DefaultCommandSet::MessageSink sink) { messageSink_ = std::move(sink); }
    // Runs the test send and Autodetect's read off the window's thread and tells done, on this thread, what
    // it threw; unset, the send runs here and now.
    using Runner =
        std::function<void(std::function<void()> exchange, std::function<void(std::exception_ptr)> done)>;
    void setRunner(Runner runner) { runner_ = std::move(runner); }

    // "Command Setup": shows the window centred over its parent, or brings it to the front when it is
    // already on screen (then the tables keep what they show).
    void showEditor();

    // Start-up: loads the command slots from their files. Throws Error when a file is there but
    // cannot be read; the tables show what was loaded either way.
    void loadCommands();
    void clickOk();     // OK
    void clickSend();   // Send
    void clickCancel(); // Cancel
    // The four default-set buttons; the clicked button's Tag selects the set.
    void clickCommandSet(int tag);

    // Column widths and row height for a screen of dpi dots per inch.
    static int nameColumnWidth(int dpi) { return dpi; }
    static int codeColumnWidth(int dpi);
    static int rowHeight(int dpi);

    QTableWidget* group1Grid;
    QTableWidget* group2Grid;
    QLabel* testCommandLabel;
    QLineEdit* testCommandEdit;
    QPushButton* okButton;
    QPushButton* sendButton;
    QPushButton* cancelButton;
    QPushButton* autodetectButton;
    QPushButton* braviaButton;
    QPushButton* bdPlayerButton;
    QPushButton* avReceiverButton;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTableWidget* createGrid(int group);
    QPushButton* createButton(const QString& caption, int tag);
    void layOut(int dpi);
    void setTabOrder();
    void refreshCodes();
    void showWorkingCodes();
    void takeCodeFrom(QTableWidget* grid, int group, int row);
    void endCellEdit();
    void showMessage(const CommandSetMessage& message);
    void autodetectOffThread();
    void autodetectAnswered(std::exception_ptr error, const XmlDocument& list);
    void setSetButtonsEnabled(bool enabled);

    CommandSlots& slots_;
    DeviceSession& session_;
    Runner runner_;
    DefaultCommandSet::MessageSink messageSink_;
    bool showingCodes_ = false;
};

} // namespace zappit
