#pragma once

#include "app/settings.h"
#include "app/start_mode.h"
#include "commands/command_slots.h"
#include "device/device_connector.h"
#include "device/device_session.h"
#include "device/device_waker.h"

#include "platform/ms_clock.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QMenu;

namespace zappit {

class KeyboardMap;
class PressAndHold;
class TCustomDXTimer;
class TDXTimer;
class THotImage;
class WindowDrag;
class DisplayChangeWatcher;
class DeviceWaker;
class PopupMenu;
class DeviceControlMenu;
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

    // Sends an IRCC code and waits for the answer; throws Error on failure.
    using IrccSender = std::function<void(const QString& code)>;
    // Blocks the user-interface thread without running the event loop.
    using Pause = std::function<void(std::chrono::milliseconds)>;
    using LiveButton = std::function<bool()>;

    // clock drives the repeat timer; tests pass their own.
    TZappitForm(DevicePlatform& platform, StartMode mode, QWidget* parent = nullptr,
                MsClockSource clock = &MsClock::now);
    ~TZappitForm() override;

    DeviceSession& session() { return session_; }
    const DeviceSession& session() const { return session_; }
    StartMode startMode() const { return mode_; }
    // The 52 command slots: the remote sends their active codes; the editor edits the working codes.
    CommandSlots& commandSlots() { return slots_; }
    const CommandSlots& commandSlots() const { return slots_; }

    // Check marks of the context menu's "Prev. Channel" and "Widgets", read from and saved to the
    // settings.
    // Setting them updates the labels at once and emits optionsChanged.
    bool prevChannel() const { return prevChannel_; }
    void setPrevChannel(bool checked);
    bool widgets() const { return widgets_; }
    void setWidgets(bool checked);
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
    // How buttons, keys and the label send; the device session's X_SendIRCC unless replaced.
    void setIrccSender(IrccSender sender) { sender_ = std::move(sender); }
    // The pauses after a repeating button's first send and after a key; a plain sleep unless replaced.
    void setPause(Pause pause) { pause_ = std::move(pause); }
    // The left button's live state, read at each repeat tick; the window system's unless replaced.
    void setLiveLeftButton(LiveButton reader) { liveLeftButton_ = std::move(reader); }
    // Failures that no handler of the window catches (a repeat tick, the "Prev.Chan" label): the
    // program's top-level error box unless replaced.
    void setErrorReporter(TextSink reporter) { errorReporter_ = std::move(reporter); }
    // Hands a drag to the window system, which then moves the window itself; true when it took it.
    // Where a window cannot place itself (Wayland) this is the compositor's move; elsewhere unset,
    // and the drag moves the window.
    void setSystemMove(std::function<bool()> start) { systemMove_ = std::move(start); }

    // The start-up sequence: reads the settings, places the window, runs the first-run device
    // selection and connects the device. False when the first-run selection ended without OK: the
    // program then ends at once with exit code 0 and saves nothing.
    bool FormCreate();
    // Connects the device the session names, telling failures through the warning sink.
    DeviceConnector::Outcome connectDevice();
    // "Device Setup": lets the user pick a device and, on OK, connects it.
    void setupDevice();
    // "Pre-Shared Key...": sets or clears the key for the current device.
    void setupPreSharedKey();
    // How the PIN window and the pre-shared key's question are answered; the windows unless replaced.
    using PinAsker = std::function<std::optional<QString>(const QString& deviceName)>;
    void setPinAsker(PinAsker asker) { pinAsker_ = std::move(asker); }
    using KeyAsker = std::function<std::optional<QString>(const QString& current)>;
    void setKeyAsker(KeyAsker asker) { keyAsker_ = std::move(asker); }
    static inline const QString refusedQuestion = QStringLiteral(
        QT_TRANSLATE_NOOP("zappit::TZappitForm", "The device refused the command. Pair with it again?"));
    // Shown when the settings cannot be saved right after the pairing changed: %1 the file, %2 why.
    // Unsaved, a new cookie or key would be gone at the next start.
    static inline const QString cannotSavePairing =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::TZappitForm", "Cannot save the pairing to %1: %2"));
    // Ends the device session and saves the settings; runs whenever the window closes.
    void FormClose();

    // Told once a wake is over.
    using WakeDone = std::function<void(const WakeResult&)>;
    // True while the remembered device was not found and its MAC is known, and no wake is running:
    // then the Delete key and "Wake Up Device" wake it.
    bool canWakeDevice() const;
    // Sends the Wake-on-LAN packet and looks the device up again, for up to 30 s, without blocking the
    // window: Label1 counts down, Escape or a click cancels, a device that answers is connected. A
    // device already connected is done at once, with how its connection went, unless `evenIfConnected`:
    // power on for a connected device that stopped answering.
    void wakeDevice(WakeDone done = {}, bool evenIfConnected = false);
    DeviceWaker& waker() { return *waker_; }
    static inline const QString wakeUnknownMac = QStringLiteral(QT_TRANSLATE_NOOP(
        "zappit::TZappitForm",
        "The device's MAC address is not known: connect to it once while it is on, then it can be woken."));
    static inline const QString wakeTimedOut =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::TZappitForm", "The device did not wake up."));
    static inline const QString wakeCancelled =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::TZappitForm", "Waking the device was cancelled."));
    static inline const QString wakeNotPaired = QStringLiteral(
        QT_TRANSLATE_NOOP("zappit::TZappitForm",
                          "The device is on, but Zappit is not paired with it: enter the PIN it shows."));

    // The picture's mouse handlers; positions in HotImage1's coordinates, buttons as held after the
    // event. A left press acts on the button under the pointer and starts a drag; a right press
    // opens PopupMenu1.
    void HotImage1MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                            QPoint pos);
    void HotImage1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos);
    void HotImage1MouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                          QPoint pos);
    void DXTimer1Timer(TCustomDXTimer* sender, int lagCount);
    // Every key-down while this window has the focus, before any control in it sees the key.
    void FormKeyDown(const QKeyEvent& key);
    // "txt input": asks for the Text Input Window (textInputRequested).
    void Label2Click();
    // "Prev.Chan"/"SYNC": sends the slot of button 0. Throws Error when the send fails.
    void Label3Click();

    // The code a held button resends; empty until the first repeating press.
    const QString& RepeatCode() const;
    qint32 DragMoveCount() const;

    // The bottom line: the connected device's friendly name, or "NO DEVICE !".
    QLabel* Label1;
    // The context menu that a right-button press on the picture opens; its items are added by
    // whoever builds the menu.
    QMenu* PopupMenu1;
    // The remote's picture with its 50 buttons, inside the one-pixel frame.
    THotImage* HotImage1;
    // The rounded backdrop of Label2, and the labels over the picture.
    QLabel* Shape1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    // Drives the repeat of a held button.
    TDXTimer* DXTimer1;

    // The context menu's items and the windows they and the labels open. Created after the window
    // itself: the text input window, then the viewer.
    void createAuxiliaryWindows();
    PopupMenu* popupMenu() const { return popupMenu_; }
    // "Power On", "Power Off", "Inputs" and "Apps", and the standby shade; made with the menu.
    DeviceControlMenu* deviceControl() const { return deviceControl_; }
    // Reads the device's power again (after a power action from elsewhere).
    void refreshPower();
    // The device's MAC is asked at most once a run, this long after a connection that did not learn it.
    static constexpr std::chrono::milliseconds kMacQuestionDelay{1000};
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;

Q_SIGNALS:
    // After each connection attempt, whatever its outcome.
    void deviceConnectionFinished();
    // A click on "txt input": whoever owns the Text Input Window shows it.
    void textInputRequested();
    // "Prev. Channel" or "Widgets" changed, by the settings at start or by a setter.
    void optionsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySettings(const Settings& settings);
    Settings currentSettings() const;
    void showWarning(const QString& text);
    bool showDeviceSelection(QWidget* owner);
    void createPicture();
    void createLabels();
    void createTimer(MsClockSource clock);
    void pressButton(qsizetype index);
    // Sends one code, with the busy pointer until the device has answered.
    void send(const QString& code);
    void reportError(std::exception_ptr error) const;
    void sendToDevice(const QString& code);
    void offerPairingOnce();
    void saveSettingsIfCredentialsChanged(const DeviceCredentials& before);
    void wakeFinished(const WakeResult& result);
    WakeResult connectionResult() const;
    bool cancelsWake(QObject* watched, QEvent* event);

    StartMode mode_;
    DeviceSession session_;
    CommandSlots slots_;
    QString settingsPath_;
    TextSink warningSink_;
    PinAsker pinAsker_;
    KeyAsker keyAsker_;
    // The refusal question is asked once per run of the program.
    bool refusalOffered_ = false;
    DeviceSelection deviceSelection_;
    std::function<bool()> closeConfirmation_;
    IrccSender sender_;
    Pause pause_;
    LiveButton liveLeftButton_;
    TextSink errorReporter_;
    std::function<bool()> systemMove_;
    std::unique_ptr<KeyboardMap> keyboard_;
    std::unique_ptr<PressAndHold> pressAndHold_;
    std::unique_ptr<WindowDrag> drag_;
    PopupMenu* popupMenu_ = nullptr;
    DeviceControlMenu* deviceControl_ = nullptr;
    std::unique_ptr<TForm4> viewer_;
    DisplayChangeWatcher* displayWatcher_ = nullptr;
    DeviceWaker* waker_ = nullptr;
    std::vector<WakeDone> wakeWaiters_;
    bool deviceMissing_ = false;
    DeviceConnector::Outcome connection_ = DeviceConnector::Outcome::NoDevice;
    bool macAsked_ = false;
    // Set while a held button resends: those sends go without the idle guard's empty code.
    bool repeating_ = false;
    bool firstRun_ = true;
    bool prevChannel_ = true;
    bool widgets_ = true;
};

} // namespace zappit
