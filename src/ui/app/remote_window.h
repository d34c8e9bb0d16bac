#pragma once

#include "core/app/settings.h"
#include "core/app/start_mode.h"
#include "core/commands/command_slots.h"
#include "core/commands/keyboard_map.h"
#include "core/device/device_controller.h"

#include "core/platform/time/ms_clock.h"

#include <QWidget>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;

namespace zappit {

class PressAndHold;
class RepeatTimer;
class ClickablePicture;
class WindowDrag;
class AuxiliaryWindows;
class PopupMenu;
class DeviceControlMenu;
class TextInputWindow;
class CommandListViewer;
class OverrideCursor;

// The main window: a borderless picture of a hand-held remote. It keeps the remembered options and
// turns input into requests of the device controller, which owns the device session and talks to the
// device off this thread; it starts the connection at start and saves the settings when it closes.
class RemoteWindow : public QWidget {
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
    RemoteWindow(DevicePlatform& platform, StartMode mode, QWidget* parent = nullptr,
                 MsClockSource clock = &MsClock::now);
    ~RemoteWindow() override;

    // The session is the controller's; read it here only while the controller is not busy.
    DeviceSession& session() { return controller_->session(); }
    const DeviceSession& session() const { return controller_->session(); }
    DeviceController& controller() { return *controller_; }
    // True while a connection is under way.
    bool isConnecting() const { return controller_->isConnecting(); }
    // True while a request to the device is outstanding, or a key or a held button's resend waits.
    bool isBusy() const { return controller_->isBusy() || keyBusy_ || repeatOutstanding_; }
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
    // How buttons, keys and the label send; unless replaced, the controller's X_SendIRCC, which
    // answers at once and tells the outcome later. A replacement is called on this thread and waited
    // for.
    void setIrccSender(IrccSender sender) { sender_ = std::move(sender); }
    // The pauses after a repeating button's first send and after a key. Unless replaced, a timer
    // that holds the next repeat or key back without blocking the window; a replacement is called
    // where the pause falls.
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
    // selection and starts connecting the device (deviceConnectionFinished tells the end). False when
    // the first-run selection ended without OK: the program then ends at once with exit code 0 and
    // saves nothing.
    bool start();
    // Starts connecting the device the session names; failures are told through the warning sink,
    // one after another, and deviceConnectionFinished once the connection is over.
    void connectDevice();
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
        QT_TRANSLATE_NOOP("zappit::RemoteWindow", "The device refused the command. Pair with it again?"));
    // Shown when the settings cannot be saved right after the pairing changed: %1 the file, %2 why.
    // Unsaved, a new cookie or key would be gone at the next start.
    static inline const QString cannotSavePairing =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::RemoteWindow", "Cannot save the pairing to %1: %2"));
    // Ends the device session and saves the settings; runs whenever the window closes.
    void shutDown();

    // Told once a wake is over.
    using WakeDone = std::function<void(const WakeResult&)>;
    // True while the remembered device was not found and its MAC is known, and no wake is running:
    // then the Delete key and "Wake Up Device" wake it.
    bool canWakeDevice() const;
    // Sends the Wake-on-LAN packet and looks the device up again, for up to 30 s, without blocking the
    // window: deviceNameLabel counts down, Escape or a click cancels, a device that answers is connected. A
    // device already connected is done at once, with how its connection went, unless `evenIfConnected`:
    // power on for a connected device that stopped answering.
    void wakeDevice(WakeDone done = {}, bool evenIfConnected = false);
    DeviceWaker& waker();
    static inline const QString& wakeUnknownMac = DeviceController::wakeUnknownMac;
    static inline const QString& wakeTimedOut = DeviceController::wakeTimedOut;
    static inline const QString& wakeCancelled = DeviceController::wakeCancelled;
    static inline const QString& wakeNotPaired = DeviceController::wakeNotPaired;

    // The picture's mouse handlers; positions in the picture's coordinates, buttons as held after the
    // event. A left press acts on the button under the pointer and starts a drag; a right press
    // opens contextMenu.
    void pictureMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                          QPoint pos);
    void pictureMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos);
    void pictureMouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift,
                        QPoint pos);
    void repeatTimerTick(RepeatTimer* sender, int lagCount);
    // Every key-down while this window has the focus, before any control in it sees the key.
    void handleKeyDown(const QKeyEvent& key);
    // "txt input": asks for the Text Input Window (textInputRequested).
    void clickTextInput();
    // "Prev.Chan"/"SYNC": sends the slot of button 0. A failure is shown in the error box, or, when
    // `failed` is given, handed to it instead once the device has answered.
    void clickPrevChannel(std::function<void(std::exception_ptr)> failed = {});

    // The code a held button resends; empty until the first repeating press.
    const QString& repeatCode() const;
    qint32 dragMoveCount() const;

    // The bottom line: the connected device's friendly name, or "NO DEVICE !".
    QLabel* deviceNameLabel;
    // The context menu that a right-button press on the picture opens; its items are added by
    // whoever builds the menu.
    QMenu* contextMenu;
    // The remote's picture with its 50 buttons, inside the one-pixel frame.
    ClickablePicture* picture;
    // The rounded backdrop of textInputLabel, and the labels over the picture.
    QLabel* textInputBackdrop;
    QLabel* textInputLabel;
    QLabel* prevChannelLabel;
    QLabel* widgetLabel;
    // Drives the repeat of a held button.
    RepeatTimer* repeatTimer;

    // The context menu's items and the windows they and the labels open. Created after the window
    // itself: the text input window, then the viewer.
    void createAuxiliaryWindows();
    PopupMenu* popupMenu() const;
    // "Power On", "Power Off", "Inputs" and "Apps", and the standby shade; made with the menu.
    DeviceControlMenu* deviceControl() const;
    // Reads the device's power again (after a power action from elsewhere).
    void refreshPower();
    // The device's MAC is asked at most once a run, this long after a connection that did not learn it.
    static constexpr std::chrono::milliseconds kMacQuestionDelay{1000};
    TextInputWindow* textInputWindow = nullptr;
    CommandListViewer* commandListViewer = nullptr;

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
    void pickDevice();
    void createPicture();
    void createLabels();
    void createTimer(MsClockSource clock);
    void connectController();
    void pressButton(qsizetype index);
    // Sends one code, with the busy pointer until the device has answered; done is told what the
    // send threw. A replaced sender is called and waited for here.
    void send(const QString& code, bool repeat, std::function<void(std::exception_ptr)> done);
    // Tells a failed send as its caller wants: a refusal offers pairing again; true when it went.
    bool sendWent(std::exception_ptr error, bool tellDeviceFailures);
    void repeatTick(const QString& code);
    void armPause(std::chrono::milliseconds duration);
    void keyDown(const KeyStroke& key);
    void keySend(const QString& code);
    void keyPause(std::chrono::milliseconds duration);
    void startKeyPause(std::chrono::milliseconds duration);
    void keyDone();
    void reportError(std::exception_ptr error) const;
    void offerPairingOnce();
    void connectionFinished(DeviceConnector::Outcome outcome, bool connectedForMac, bool credentialsChanged);
    void saveSettingsAfterPairing();
    void showNextWarning();

    bool cancelsWake(QObject* watched, QEvent* event);

    StartMode mode_;
    std::unique_ptr<DeviceController> controller_;
    std::unique_ptr<OverrideCursor> busyPointer_;
    // Warnings of a connection wait here and are shown one after another.
    std::deque<QString> warnings_;
    bool showingWarning_ = false;

    // What deviceNameLabel shows once the connection under way ends.
    QString shownName_;
    // A held button's resend under way, or the pause after its first send.
    bool repeatOutstanding_ = false;
    bool armPausing_ = false;
    // Keys wait here while the previous key's send or pause is under way.
    std::deque<KeyStroke> pendingKeys_;
    bool keyBusy_ = false;
    bool keySendOutstanding_ = false;
    int keyInFlight_ = 0;
    std::optional<std::chrono::milliseconds> keyPauseDue_;
    QTimer* keyPauseTimer_ = nullptr;
    CommandSlots slots_;
    QString settingsPath_;
    TextSink warningSink_;
    PinAsker pinAsker_;
    KeyAsker keyAsker_;
    // The refusal question is asked once per run of the program.
    bool refusalOffered_ = false;
    // "Device Setup" was chosen and waits for the device's exchanges to end.
    bool setupPending_ = false;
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
    AuxiliaryWindows* auxiliary_ = nullptr;
    bool macAsked_ = false;
    bool firstRun_ = true;
    bool prevChannel_ = true;
    bool widgets_ = true;
};

} // namespace zappit
