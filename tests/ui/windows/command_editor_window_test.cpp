// The command editor window: layout, editing, OK and Cancel, the test field, the default-set buttons.
#include "ui/windows/command_editor_window.h"

#include "core/commands/command_slots.h"
#include "support/scoped_zappit_home.h"
#include "core/commands/slot_codes.h"
#include "core/device/device_session.h"
#include "support/fake_device_platform.h"
#include "support/file_contents.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zappit;

// Column 0 holds a slot's name and column 1 its code. The row must already have an item in column
// 1.
QString cellCode(const QTableWidget* grid, int row) {
    return grid->item(row, 1)->text();
}

// The codes as the two tables show them, in slot order.
QStringList shownCodes(const CommandEditorWindow& form) {
    // Group 1's rows come first, then group 2's, 31 + 21 entries in all. Tests compare this
    // against `CommandSlotTable::kSlotCount` codes.
    QStringList codes;
    for (int row = 0; row < form.group1Grid->rowCount(); ++row)
        codes.append(cellCode(form.group1Grid, row));
    for (int row = 0; row < form.group2Grid->rowCount(); ++row)
        codes.append(cellCode(form.group2Grid, row));
    return codes;
}

// Slots of group 1 go in `group1Grid`; slots of any other group go in `group2Grid`.
QTableWidget* gridOf(const CommandEditorWindow& form, CommandSlot slot) {
    return CommandSlotTable::groupOf(slot) == 1 ? form.group1Grid : form.group2Grid;
}

class EditorTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so `session` gets `platform` and `form` gets `slots`
    // and `session` only after they exist. The sink is set in the body, after `told` is built as
    // well. Each message the window would show is recorded in `told` instead.
    EditorTest() : session(platform), form(slots, session) {
        form.setMessageSink([this](const CommandSetMessage& message) { told.push_back(message); });
    }

    // Types text into a slot's code cell through its in-place editor, then ends the edit with Enter.
    void typeInto(CommandSlot slot, const QString& text) {
        QTableWidget* grid = gridOf(form, slot);
        const int row = CommandSlotTable::rowOf(slot);
        grid->setFocus();
        grid->setCurrentCell(row, 1);
        // A code cell being edited shows a QLineEdit as its index widget, so a missing editor
        // means the cell is not in edit mode.
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, 1)));
        ASSERT_NE(editor, nullptr) << "the current code cell shows its editor";
        // Selecting all first makes the typed text replace the cell's current code instead of
        // adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The cell takes the edit once the event loop runs again, as it would for a user.
        QCoreApplication::processEvents();
    }

    // Copies the three set files from the source tree into `Ircc_Xml` under the test home, where
    // the set buttons read them.
    void installSets() {
        QDir().mkpath(home.path(QStringLiteral("Ircc_Xml")));
        for (const char* name : {"Bravia_default.xml", "BD_default.xml", "AVReceiver_default.xml"})
            home.write(QStringLiteral("Ircc_Xml/") + name, readSource(name));
    }

    // ZAPPIT_SOURCE_DIR is a string macro joined to the literal at compile time.
    static QByteArray readSource(const QString& name) {
        return test::fileContents(QStringLiteral(ZAPPIT_SOURCE_DIR "/Ircc_Xml/") + name);
    }

    // `home` is declared first, so it exists before the slots and window that read and write its
    // files, and it is destroyed after them.
    ScopedZappitHome home;
    zappit::testing::FakeDevicePlatform platform;
    DeviceSession session;
    CommandSlots slots;
    CommandEditorWindow form;
    std::vector<CommandSetMessage> told;
};

TEST_F(EditorTest, IsLaidOutAsDesignedAt96Dpi) {
    EXPECT_EQ(form.windowTitle(), "IRCC Command Editor");
    EXPECT_EQ(form.size(), QSize(599, 606));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(51, 51, 51));
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

    // For buttons, a null caption means the caption is not checked; `{}` gives a null QString,
    // while `""` is empty but not null. `tag` is compared with the button's "Tag" property, and 0
    // stands for buttons without one.
    struct Control {
        QWidget* widget;
        QRect geometry;
        QString caption;
        int tag;
    };
    const Control controls[] = {
        {form.group1Grid, {24, 8, 262, 530}, {}, 0},
        {form.group2Grid, {312, 8, 262, 530}, {}, 0},
        {form.testCommandLabel, {320, 416, 79, 17}, "Test Command:", 0},
        {form.testCommandEdit, {320, 440, 193, 21}, "", 0},
        {form.sendButton, {518, 437, 50, 25}, "Send", 0},
        {form.braviaButton, {24, 560, 57, 33}, "Bravia\nDefault", 1},
        {form.bdPlayerButton, {86, 560, 59, 33}, "BD Player\nDefault", 2},
        {form.avReceiverButton, {150, 560, 59, 33}, {}, 4},
        {form.autodetectButton, {224, 560, 62, 33}, "Autodetect", 3},
        {form.okButton, {367, 560, 89, 33}, "OK", 0},
        {form.cancelButton, {479, 560, 89, 33}, "Cancel", 0},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.widget->metaObject()->className());
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            if (!c.caption.isNull()) {
                EXPECT_EQ(button->text(), c.caption);
            }
            EXPECT_EQ(button->property("Tag").toInt(), c.tag);
        } else if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            EXPECT_EQ(label->text(), c.caption);
        }
    }
    // The AV Receiver caption is compared after `simplified()`, so its line break and spacing do
    // not matter.
    EXPECT_EQ(form.avReceiverButton->text().simplified(), "AV Receiver");

    for (const QTableWidget* grid : {form.group1Grid, form.group2Grid}) {
        EXPECT_EQ(grid->columnCount(), 2);
        EXPECT_EQ(grid->columnWidth(0), 96);
        EXPECT_EQ(grid->columnWidth(1), 160);
        EXPECT_EQ(grid->rowHeight(0), 16);
        // Asked of the header itself: a window never shown reports every child as not visible.
        EXPECT_TRUE(grid->horizontalHeader()->isHidden());
        EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    }
    // These row counts, 31 and 21, match the CRLF line counts of `commands1.dat` and
    // `commands2.dat` after OK.
    EXPECT_EQ(form.group1Grid->rowCount(), 31);
    EXPECT_EQ(form.group2Grid->rowCount(), 21);
    // The test field sits in group2Grid's empty area below its rows.
    EXPECT_LT(form.group2Grid->y() + 2 + 21 * 16, form.testCommandLabel->y());

    // The grids' own parts (viewport, scroll bars) follow each grid in the focus chain; the tab stops
    // come in this order.
    const QList<QWidget*> tabOrder = {form.testCommandEdit, form.sendButton,       form.braviaButton,
                                      form.bdPlayerButton,  form.autodetectButton, form.okButton,
                                      form.cancelButton,    form.group1Grid,       form.group2Grid,
                                      form.avReceiverButton};
    // The focus chain is circular. The walk starts at the test field and keeps only listed
    // widgets. It stops on returning to the start, or once it has twice as many entries as listed,
    // so a chain that repeats widgets gives a longer, failing list instead of running on.
    QList<QWidget*> chain;
    QWidget* widget = form.testCommandEdit;
    do {
        if (tabOrder.contains(widget))
            chain.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != form.testCommandEdit && chain.size() < 2 * tabOrder.size());
    EXPECT_EQ(chain, tabOrder);
    // The label takes no focus, so it is not in the tab order.
    EXPECT_EQ(form.testCommandLabel->focusPolicy(), Qt::NoFocus);
}

// The name column is as wide as the dpi, the code column is dpi × 160 / 96, and the row height is
// dpi / 6 with halves rounded to even. At 99 dpi: 165 wide and 16.5 → 16 high. At 105 dpi: 175
// wide and 17.5 → 18 high.
TEST(EditorGeometry, ScalesWithTheScreensDotsPerInchTiesToEven) {
    const struct {
        int dpi, codeWidth, rowHeight;
    } cases[] = {{96, 160, 16}, {120, 200, 20}, {144, 240, 24},
                 {99, 165, 16}, {105, 175, 18}, {192, 320, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(CommandEditorWindow::nameColumnWidth(c.dpi), c.dpi);
        EXPECT_EQ(CommandEditorWindow::codeColumnWidth(c.dpi), c.codeWidth);
        EXPECT_EQ(CommandEditorWindow::rowHeight(c.dpi), c.rowHeight);
    }
}

TEST_F(EditorTest, CreationLoadsTheSlotFilesIntoTheTables) {
    // Two CRLF lines fill the first two rows of group 2. The absent `commands1.dat` leaves group 1
    // at its default codes. Options is row 0 of group 2, so its active code becomes "o".
    home.write(QStringLiteral("commands2.dat"), "o\r\np\r\n");
    form.loadCommands();
    EXPECT_EQ(form.group1Grid->item(0, 0)->text(), "Analog");
    EXPECT_EQ(cellCode(form.group1Grid, 0), CommandSlotTable::defaultCode(CommandSlot::Analog));
    EXPECT_EQ(form.group2Grid->item(20, 0)->text(), "Yellow");
    EXPECT_EQ(cellCode(form.group2Grid, 0), "o");
    EXPECT_EQ(cellCode(form.group2Grid, 1), "p");
    EXPECT_EQ(slots.activeCode(CommandSlot::Options), "o");
}

TEST_F(EditorTest, AnUnreadableSlotFileIsAnErrorAndTheOtherGroupIsStillShown) {
    // A directory named `commands1.dat` cannot be opened as a file. The error is thrown only after
    // group 2 has also been read and shown.
    QDir().mkpath(home.path(QStringLiteral("commands1.dat")));
    home.write(QStringLiteral("commands2.dat"), "o\r\n");
    try {
        form.loadCommands();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.text().startsWith("Cannot open file ")) << error.text().toStdString();
    }
    EXPECT_EQ(cellCode(form.group1Grid, 0), CommandSlotTable::defaultCode(CommandSlot::Analog));
    EXPECT_EQ(cellCode(form.group2Grid, 0), "o");
}

// Typing changes only the working code. Cancel leaves the active code alone and writes no file.
// The next `showEditor` fills the tables from the active codes again.
TEST_F(EditorTest, EditThenCancelKeepsTheActiveCodesAndTheNextShowingBringsThemBack) {
    form.loadCommands();
    form.showEditor();
    typeInto(CommandSlot::Num5, QStringLiteral("abc"));
    EXPECT_TRUE(form.isVisible()) << "Enter in a cell only ends the edit";
    EXPECT_EQ(slots.workingCode(CommandSlot::Num5), "abc");
    // Bringing the open window to the front keeps the edit.
    form.showEditor();
    EXPECT_EQ(slots.workingCode(CommandSlot::Num5), "abc");

    form.cancelButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), CommandSlotTable::defaultCode(CommandSlot::Num5));
    EXPECT_EQ(slots.findCodeByName(QStringLiteral("num5")), "abc") << "uncommitted until the next showing";
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("commands1.dat"))));

    form.showEditor();
    EXPECT_EQ(cellCode(form.group1Grid, CommandSlotTable::rowOf(CommandSlot::Num5)),
              CommandSlotTable::defaultCode(CommandSlot::Num5));
    form.close(); // the close box is Cancel
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), CommandSlotTable::defaultCode(CommandSlot::Num5));
}

// OK makes the working codes active and writes one CRLF line per slot to each group's file, 31 and
// 21. Spaces around a code are kept as typed. A fresh CommandSlots reading the same home gets the
// same codes.
TEST_F(EditorTest, EditThenOkMakesTheCodeActiveAndItSurvivesARestart) {
    form.loadCommands();
    form.showEditor();
    typeInto(CommandSlot::VolumeUp, QStringLiteral("  pasted code "));
    form.okButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(slots.activeCode(CommandSlot::VolumeUp), "  pasted code ");
    EXPECT_EQ(home.read(QStringLiteral("commands1.dat")).count("\r\n"), 31);
    EXPECT_EQ(home.read(QStringLiteral("commands2.dat")).count("\r\n"), 21);

    CommandSlots restarted;
    restarted.load();
    EXPECT_EQ(restarted.activeCode(CommandSlot::VolumeUp), "  pasted code ");
    EXPECT_EQ(restarted.activeCode(CommandSlot::Num5), CommandSlotTable::defaultCode(CommandSlot::Num5));
}

// A save failure still commits the codes and closes the window. It gives exactly one "Warning"
// message naming the file that failed.
TEST_F(EditorTest, OkThatCannotSaveSaysSoAndStillUsesTheNewCodes) {
    form.loadCommands();
    // A directory where the file should be: no file can be written there, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(home.path(QStringLiteral("commands1.dat"))));
    form.showEditor();
    typeInto(CommandSlot::VolumeUp, QStringLiteral("new code"));
    form.okButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(slots.activeCode(CommandSlot::VolumeUp), "new code");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Warning");
    EXPECT_TRUE(told[0].text.startsWith(QStringLiteral("The commands could not be saved")));
    EXPECT_TRUE(told[0].text.contains(QStringLiteral("commands1.dat")));
    // The other group's file is still written.
    EXPECT_EQ(home.read(QStringLiteral("commands2.dat")).count("\r\n"), 21);
}

// The text is put in the open editor without Enter or leaving the cell. `clickOk` must take it
// before committing.
TEST_F(EditorTest, OkTakesTheTextOfACellStillBeingEdited) {
    form.loadCommands();
    form.showEditor();
    QTableWidget* grid = form.group2Grid;
    grid->setFocus();
    grid->setCurrentCell(CommandSlotTable::rowOf(CommandSlot::Red), 1);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("half typed"));
    form.clickOk();
    EXPECT_EQ(slots.activeCode(CommandSlot::Red), "half typed");
}

// Enter in a cell editor only ends the edit. Enter on the grid itself confirms like the OK button.
TEST_F(EditorTest, EnterElsewhereConfirmsAsOk) {
    form.loadCommands();
    form.showEditor();
    typeInto(CommandSlot::Mute, QStringLiteral("m"));
    QTest::keyClick(form.group1Grid, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(slots.activeCode(CommandSlot::Mute), "m");
}

// Tab in a code cell's editor moves to the next row's code cell, column 1, skipping the name
// column. Row 1 of group 1 is AppliCast. The first Escape drops the typed text and leaves the
// window open; a second Escape on the grid cancels.
TEST_F(EditorTest, TabGoesFromCodeToCodeAndEscapeDropsAnEditThenCancels) {
    form.loadCommands();
    form.showEditor();
    QTableWidget* grid = form.group1Grid;
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid->indexWidget(grid->currentIndex()), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);

    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("dropped"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(slots.workingCode(CommandSlot::AppliCast),
              CommandSlotTable::defaultCode(CommandSlot::AppliCast));

    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// With no IRCC service the click does nothing and sends no message.
TEST_F(EditorTest, SendTriesTheTestCodeAsItStandsAndSwallowsFailures) {
    form.showEditor();
    // No device: nothing happens and nothing is said.
    form.testCommandEdit->setText(QStringLiteral("x"));
    form.sendButton->click();
    EXPECT_TRUE(told.empty());

    auto device =
        std::make_shared<zappit::testing::FakeDevice>(QStringLiteral("TV"), QStringLiteral("uuid:tv"));
    // Every code sent is recorded in `invocations`; `in.at(0).second` is the first argument's
    // value.
    auto ircc = device->addIrccService();
    session.irccService = ircc;
    // The code is sent untrimmed, spaces included. The Enter that follows, with an empty field,
    // sends an empty code as well.
    form.testCommandEdit->setText(QStringLiteral(" AAAAAQAAAAEAAAAEAw== "));
    form.sendButton->click();
    form.testCommandEdit->setText(QString());
    form.testCommandEdit->setFocus();
    QTest::keyClick(form.testCommandEdit, Qt::Key_Return); // Enter in the test field sends
    EXPECT_TRUE(form.isVisible());
    // The first code in this run follows the empty one that wakes a TV from its quiet spell.
    ASSERT_EQ(ircc->invocations.size(), 3u);
    EXPECT_EQ(ircc->invocations[0].in.at(0).second, "");
    EXPECT_EQ(ircc->invocations[1].in.at(0).second, " AAAAAQAAAAEAAAAEAw== ");
    EXPECT_EQ(ircc->invocations[2].in.at(0).second, "");

    // A refused code leaves the field's text, sends no message and leaves both tables whole.
    ircc->failure = UpnpError(800, QStringLiteral("Cannot accept the IRCC Code"));
    form.testCommandEdit->setText(QStringLiteral("refused"));
    form.sendButton->click();
    EXPECT_EQ(form.testCommandEdit->text(), "refused");
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(shownCodes(form).size(), CommandSlotTable::kSlotCount);
}

// The commands of a set file as its text lists them: name and value, in order.
QList<QPair<QString, QString>> commandsIn(const QByteArray& xml) {
    // The pattern matches only `<command` tags whose `name` comes before a `value` in the same
    // tag. Commands without a value are not listed.
    QList<QPair<QString, QString>> commands;
    static const QRegularExpression command(
        QStringLiteral(R"re(<command name="([^"]*)"[^>]* value="([^"]*)")re"));
    for (const auto& match : command.globalMatch(QString::fromUtf8(xml)))
        commands.append({match.captured(1), match.captured(2)});
    return commands;
}

// Slots a set does not name show the "-" marker: 52 − 32 = 20 for the BD set and 52 − 30 = 22 for
// the receiver's, and none for Bravia's. Each click replaces what the previous set filled.
TEST_F(EditorTest, EachSetFileFillsTheTablesAsItSays) {
    installSets();
    form.loadCommands();
    form.showEditor();
    using S = CommandSlot;
    // Codes copied by hand from the set files; Bravia's names every slot, BD's 32, the receiver's 30.
    const struct {
        QPushButton* button;
        const char* file;
        std::initializer_list<ExpectedSlotCode> codes;
        qsizetype markers;
    } sets[] = {{form.braviaButton,
                 "Bravia_default.xml",
                 {{S::VolumeUp, "AAAAAQAAAAEAAAASAw=="},
                  {S::Num5, "AAAAAQAAAAEAAAAEAw=="},
                  {S::Jump, "AAAAAQAAAAEAAAA7Aw=="},
                  {S::Red, "AAAAAgAAAJcAAAAlAw=="}},
                 0},
                {form.bdPlayerButton,
                 "BD_default.xml",
                 {{S::Play, "AAAAAwAAHFoAAAAaAw=="},
                  {S::Num5, "AAAAAwAAHFoAAAAEAw=="},
                  {S::Red, "AAAAAwAAHFoAAABnAw=="},
                  {S::ChannelUp, "-"}},
                 20},
                {form.avReceiverButton,
                 "AVReceiver_default.xml",
                 {{S::VolumeDown, "AAAAAgAAADAAAAATAQ=="},
                  {S::Num9, "AAAAAgAAADAAAAAIAQ=="},
                  {S::Up, "AAAAAgAAALAAAAB4AQ=="},
                  {S::Options, "AAAAAwAAARAAAABzAQ=="},
                  {S::Red, "-"}},
                 22}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.file);
        set.button->click();
        ExpectSetFills(shownCodes(form), set.codes, set.markers);
    }
    EXPECT_TRUE(told.empty());
    // The sets change only what the editor shows until OK.
    EXPECT_EQ(slots.activeCode(CommandSlot::Num5), CommandSlotTable::defaultCode(CommandSlot::Num5));
}

// Each value is decoded from base64 and must be 13 bytes long, ending in the byte 0x01.
TEST_F(EditorTest, AvReceiverCodesEndInTheReceiversByte) {
    const auto commands = commandsIn(readSource(QStringLiteral("AVReceiver_default.xml")));
    for (const auto& [name, value] : commands) {
        const QByteArray code = QByteArray::fromBase64(value.toLatin1());
        ASSERT_EQ(code.size(), 13) << name.toStdString();
        EXPECT_EQ(code.back(), '\x01') << name.toStdString();
    }
}

TEST_F(EditorTest, AMissingSetIsToldAndTheTablesShowTheMarkerUntilCancelAndReopen) {
    // The set directory exists but is empty, so the Bravia file is missing. One message names it
    // and every row shows "-". Cancel and reopening bring back the active codes.
    QDir().mkpath(home.path(QStringLiteral("Ircc_Xml")));
    form.loadCommands();
    form.showEditor();
    form.braviaButton->click();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].text.contains("Bravia_default.xml"));
    EXPECT_EQ(shownCodes(form), QStringList(CommandSlotTable::kSlotCount, QStringLiteral("-")));
    form.cancelButton->click();
    form.showEditor();
    EXPECT_EQ(cellCode(form.group1Grid, 0), CommandSlotTable::defaultCode(CommandSlot::Analog));
}

TEST_F(EditorTest, ASetWithAValuelessMatchStopsWithTheErrorAndKeepsTheRowsBefore) {
    QDir().mkpath(home.path(QStringLiteral("Ircc_Xml")));
    // The second command has no value. Analog, row 0, takes "a" and row 1 shows the marker.
    // Audio's row 2 keeps the code shown before the click, and one message gives the exact text.
    home.write(QStringLiteral("Ircc_Xml/BD_default.xml"),
               R"(<list><command name="Analog" value="a"/><command name="Audio"/></list>)");
    form.loadCommands();
    form.showEditor();
    form.bdPlayerButton->click();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Warning");
    EXPECT_EQ(told[0].text, "Error reading default command list file.");
    EXPECT_EQ(cellCode(form.group1Grid, 0), "a");
    EXPECT_EQ(cellCode(form.group1Grid, 1), "-");
    EXPECT_EQ(cellCode(form.group1Grid, 2), CommandSlotTable::defaultCode(CommandSlot::Audio));
}

} // namespace
