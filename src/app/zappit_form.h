#pragma once

#include "app/settings.h"
#include "app/start_mode.h"
#include "commands/command_slots.h"
#include "device/device_session.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;

namespace zappit {

class DisplayChangeWatcher;
class PopupMenu;
class TForm2;
class TForm4;

// The main window: a borderless picture of a hand-held remote. It owns the device session and the
// remembered options, brings the connection up at start and saves the settings when it closes.
class TZappitForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int designedWidth = 188;
    static constexpr int designedHeight = 658;
    static inline const QString noDeviceText = QStringLiteral("NO DEVICE !");

    using TextSink = std::function<void(const QString&)>;
    // Shows the device selection window modally over owner (none at the first start); true on OK.
    using DeviceSelection = std::function<bool(QWidget* owner)>;

    TZappitForm(DevicePlatform& platform, StartMode mode, QWidget* parent = nullptr);
    ~TZappitForm() override;

    DeviceSession& session() { return session_; }
    const DeviceSession& session() const { return session_; }
    StartMode startMode() const { return mode_; }
    // The 52 command slots: the remote sends their active codes; the editor edits the working codes.
    CommandSlots& commandSlots() { return slots_; }
    const CommandSlots& commandSlots() const { return slots_; }

    // Check marks of the context menu's "Prev. Channel" and "Widgets", read from and saved to the
    // settings.
    bool prevChannel() const { return prevChannel_; }
    void setPrevChannel(bool checked) { prevChannel_ = checked; }
    bool widgets() const { return widgets_; }
    void setWidgets(bool checked) { widgets_ = checked; }
    bool firstRun() const { return firstRun_; }

    // Where the settings are read and saved; the file beside the program unless changed.
    void setSettingsPath(const QString& path) { settingsPath_ = path; }
    // Connection messages; a "Warning" box with the error icon unless replaced. Never called in
    // automation start.
    void setWarningSink(TextSink sink) { warningSink_ = std::move(sink); }
    void setDeviceSelection(DeviceSelection selection) { deviceSelection_ = std::move(selection); }
    // Asked after the close handler has run; false keeps the program running (without a session)
    // instead of ending it. The automation server asks the user here while clients are alive.
    void setCloseConfirmation(std::function<bool()> confirm) { closeConfirmation_ = std::move(confirm); }

    // The start-up sequence: reads the settings, places the window, runs the first-run device
    // selection and connects the device. False when the first-run selection ended without OK: the
    // program then ends at once with exit code 0 and saves nothing.
    bool FormCreate();
    // Connects the device the session names, telling failures through the warning sink.
    void connectDevice();
    // "Device Setup": lets the user pick a device and, on OK, connects it.
    void setupDevice();
    // Ends the device session and saves the settings; runs whenever the window closes.
    void FormClose();

    // The bottom line: the connected device's friendly name, or "NO DEVICE !".
    QLabel* Label1;
    // The context menu that a right-button press on the picture opens; its items are added by
    // whoever builds the menu.
    QMenu* PopupMenu1;

    // The context menu's items and the windows they and the labels open. Created after the window
    // itself: the text input window, then the viewer.
    void createAuxiliaryWindows();
    PopupMenu* popupMenu() const { return popupMenu_; }
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;
    // "txt input": opens the text input window.
    void Label2Click();

Q_SIGNALS:
    // After each connection attempt, whatever its outcome.
    void deviceConnectionFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applySettings(const Settings& settings);
    Settings currentSettings() const;
    void showWarning(const QString& text);
    bool showDeviceSelection(QWidget* owner);

    StartMode mode_;
    DeviceSession session_;
    CommandSlots slots_;
    QString settingsPath_;
    TextSink warningSink_;
    DeviceSelection deviceSelection_;
    std::function<bool()> closeConfirmation_;
    PopupMenu* popupMenu_ = nullptr;
    std::unique_ptr<TForm4> viewer_;
    DisplayChangeWatcher* displayWatcher_ = nullptr;
    bool firstRun_ = true;
    bool prevChannel_ = true;
    bool widgets_ = true;
};

} // namespace zappit
