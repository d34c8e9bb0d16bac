#include "ui/app/remote_window.h"

#include "core/timer/repeat_timer.h"
#include "ui/picture/clickable_picture.h"
#include "ui/picture/clickable_picture_accessible.h"
#include "ui/app/auxiliary_windows.h"
#include "ui/app/context_menu_keys.h"
#include "ui/app/override_cursor.h"
#include "ui/app/pressable_label_accessible.h"
#include "ui/windows/top_level_error.h"
#include "assets/remote_assets.h"
#include "core/commands/keyboard_map.h"
#include "ui/windows/device_selection_window.h"
#include "core/platform/error.h"
#include "ui/platform/live_mouse.h"
#include "core/app/translations.h"
#include "core/remote/press_and_hold.h"
#include "core/remote/remote_buttons.h"
#include "core/remote/window_drag.h"
#include "ui/windows/pairing_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace zappit {
namespace {

const QColor labelSilver(0xc0, 0xc0, 0xc0);

QFont tahoma(int pixelHeight) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QRect geometry, int pixelHeight) {
    auto* label = new QLabel(text, parent);
    // deviceNameLabel shows the device's friendly name, which the device chooses: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(tahoma(pixelHeight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, labelSilver);
    label->setPalette(palette);
    return label;
}

void fillBackground(QLabel* label, QColor colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

} // namespace

RemoteWindow::RemoteWindow(DevicePlatform& platform, StartMode mode, QWidget* parent, MsClockSource clock)
    : QWidget(parent, Qt::FramelessWindowHint), mode_(mode),
      controller_(std::make_unique<DeviceController>(platform)), settingsPath_(Settings::defaultPath()),
      drag_(std::make_unique<WindowDrag>()) {
    setWindowTitle(QStringLiteral("Zappit"));
    setWindowIcon(QIcon(QPixmap::fromImage(RemoteAssets::icon())));
    setFixedSize(designedWidth, designedHeight);
    move(Settings::designedLeft, Settings::designedTop);

    warningSink_ = [this](const QString& text) {
        QMessageBox box(QMessageBox::Critical, tr("Warning"), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    deviceSelection_ = [this](QWidget* owner) { return showDeviceSelection(owner); };
    pinAsker_ = [this](const QString& deviceName) { return PairingWindow::ask(deviceName, this); };
    keyAsker_ = [this](const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString key = QInputDialog::getText(this, tr("Pre-Shared Key"),
                                                  tr("Pre-shared key set on the device (empty: none):"),
                                                  QLineEdit::Password, current, &ok);
        return ok ? std::optional(key) : std::nullopt;
    };
    liveLeftButton_ = &LiveMouse::leftButtonDown;
    errorReporter_ = &showTopLevelError;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        systemMove_ = [this] { return windowHandle() != nullptr && windowHandle()->startSystemMove(); };

    createPicture();
    createLabels();
    contextMenu = new QMenu(this);
    new ContextMenuKeys(this, contextMenu);
    createTimer(std::move(clock));
    keyboard_ = std::make_unique<KeyboardMap>(
        slots_, [this](const QString& code) { keySend(code); },
        [this](std::chrono::milliseconds duration) { keyPause(duration); });
    keyboard_->setPrevChannel(prevChannel_);
    keyPauseTimer_ = new QTimer(this);
    keyPauseTimer_->setSingleShot(true);
    connect(keyPauseTimer_, &QTimer::timeout, this, &RemoteWindow::keyDone);
    connectController();
    connect(controller_.get(), &DeviceController::wakeProgress, this,
            [this](int secondsLeft) { deviceNameLabel->setText(tr("Waking up... %1 s").arg(secondsLeft)); });
    connect(controller_.get(), &DeviceController::wakeGaveUp, this,
            [this] { deviceNameLabel->setText(noDeviceText); });
    // Keys reach the window's own surface before the control with the focus, wherever it is; the
    // same filter hears the labels' clicks.
    qApp->installEventFilter(this);
}

RemoteWindow::~RemoteWindow() {
    qApp->removeEventFilter(this);
    // The viewer goes before the session it reads.
    delete auxiliary_;
    auxiliary_ = nullptr;
    // A question the device's thread waits for is answered "cancel" first: closing never waits on
    // the user.
    controller_->shutdown();
}

void RemoteWindow::connectController() {
    connect(controller_.get(), &DeviceController::busyChanged, this, [this](bool busy) {
        if (busy) {
            busyPointer_ = std::make_unique<OverrideCursor>(Qt::WaitCursor);
            return;
        }
        busyPointer_.reset();
    });
    connect(controller_.get(), &DeviceController::progress, this, [this](const QString& text) {
        if (isVisible())
            deviceNameLabel->setText(text);
    });
    connect(controller_.get(), &DeviceController::friendlyName, this, [this](const QString& name) {
        shownName_ = name;
        deviceNameLabel->setText(name);
    });
    connect(controller_.get(), &DeviceController::warning, this, &RemoteWindow::showWarning);
    connect(controller_.get(), &DeviceController::fault, this,
            [this](const QString& text) { errorReporter_(text); });
    connect(controller_.get(), &DeviceController::connected, this, &RemoteWindow::connectionFinished);
    connect(controller_.get(), &DeviceController::learnedMac, this, [this](const QString& mac) {
        if (!mac.isEmpty())
            currentSettings().save(settingsPath_);
    });
}

void RemoteWindow::createPicture() {
    installClickablePictureAccessibleFactory();
    picture = new ClickablePicture(this);
    picture->setGeometry(1, 1, designedWidth - 2, designedHeight - 2);
    picture->setStretch(true);
    picture->setCenter(true);
    picture->setHotCursor(QCursor(Qt::PointingHandCursor));
    picture->setAccessibleName(tr("Remote control"));
    picture->setSpotTexts([this](qsizetype index) {
        return ClickablePicture::SpotText{RemoteButtons::name(index, prevChannel_, widgets_),
                                          RemoteButtons::description(index, prevChannel_, widgets_)};
    });
    connect(this, &RemoteWindow::optionsChanged, picture, &ClickablePicture::spotTextsChanged);
    // Both are built into the program; should either be unreadable, the window still comes up and
    // says why, rather than the program ending before it is seen.
    try {
        picture->setPicture(RemoteAssets::picture());
        picture->setPictureRenderer(&RemoteAssets::pictureAt);
        picture->hotSpots().readSpots(RemoteAssets::spotsBlock());
    } catch (const Error& error) {
        errorReporter_(error.text());
    }
    connect(picture, &ClickablePicture::mouseDown, this, &RemoteWindow::pictureMouseDown);
    connect(picture, &ClickablePicture::mouseMove, this, &RemoteWindow::pictureMouseMove);
    connect(picture, &ClickablePicture::mouseUp, this, &RemoteWindow::pictureMouseUp);
}

void RemoteWindow::createLabels() {
    textInputBackdrop = new QLabel(this);
    textInputBackdrop->setGeometry(70, 18, 54, 25);
    textInputBackdrop->setStyleSheet(QStringLiteral("background-color: black; border-radius: 6px;"));

    textInputLabel = makeLabel(this, QStringLiteral("txt input"), QRect(70, 20, 54, 20), 11);
    fillBackground(textInputLabel, Qt::black);
    textInputLabel->setCursor(Qt::PointingHandCursor);
    PressableLabelAccessible::markPressable(textInputLabel);

    prevChannelLabel = makeLabel(this, {}, QRect(71, 188, 54, 15), 11);
    prevChannelLabel->setCursor(Qt::PointingHandCursor);

    widgetLabel = makeLabel(this, QStringLiteral("Widget"), QRect(142, 145, 34, 12), 9);
    fillBackground(widgetLabel, QColor(0x11, 0x11, 0x11));

    deviceNameLabel = makeLabel(this, noDeviceText, QRect(17, 636, 153, 17), 11);
    fillBackground(deviceNameLabel, Qt::black);

    setPrevChannel(prevChannel_);
    setWidgets(widgets_);
}

void RemoteWindow::createTimer(MsClockSource clock) {
    repeatTimer = new RepeatTimer(this, std::move(clock));
    // As a timer restored with the window: holding still while another application is active.
    repeatTimer->loading();
    repeatTimer->setActiveOnly(true);
    repeatTimer->setEnabled(false);
    repeatTimer->setInterval(PressAndHold::kInterval);
    repeatTimer->onTimer = [this](RepeatTimer* sender, int lagCount) { repeatTimerTick(sender, lagCount); };
    repeatTimer->onException = [this](RepeatTimer*, std::exception_ptr error) { reportError(error); };
    repeatTimer->loaded();
    pressAndHold_ = std::make_unique<PressAndHold>(
        *repeatTimer, [this](const QString& code) { repeatTick(code); },
        [this](std::chrono::milliseconds duration) { armPause(duration); },
        [this] { return liveLeftButton_(); });
}

void RemoteWindow::setPrevChannel(bool checked) {
    prevChannel_ = checked;
    prevChannelLabel->setText(checked ? QStringLiteral("Prev.Chan") : QStringLiteral("SYNC"));
    if (keyboard_)
        keyboard_->setPrevChannel(checked);
    Q_EMIT optionsChanged();
}

void RemoteWindow::setWidgets(bool checked) {
    widgets_ = checked;
    widgetLabel->setVisible(checked);
    Q_EMIT optionsChanged();
}

const QString& RemoteWindow::repeatCode() const {
    return pressAndHold_->repeatCode();
}

qint32 RemoteWindow::dragMoveCount() const {
    return drag_->moveCount();
}

bool RemoteWindow::start() {
    try {
        applySettings(Settings::load(settingsPath_));
        if (firstRun_) {
            // At the first start the main window is not on screen yet, so the selection centres on
            // the screen.
            if (!deviceSelection_(nullptr))
                return false;
            firstRun_ = false;
        }
    } catch (const Error&) {
        showWarning(Translations::text("zappit::DeviceConnector", DeviceConnector::cannotFindDevice));
        return true;
    } catch (...) {
        // A fault of the program is no missing device: told as what it is.
        reportError(std::current_exception());
        return true;
    }
    connectDevice();
    return true;
}

void RemoteWindow::applySettings(const Settings& settings) {
    session().deviceUdn = settings.deviceUdn;
    session().macAddress = settings.localMac;
    session().baseUrl = settings.deviceUrl;
    session().credentials = {settings.cookie, settings.cookieExpiry, settings.preSharedKey};
    session().wolMac = settings.deviceMac;
    session().broadcastAddress = settings.broadcast;
    session().location = settings.location;
    session().typedLocation = settings.locationTyped ? settings.location : QString();
    session().idleWake = std::chrono::seconds(settings.idleWakeSeconds);
    firstRun_ = settings.firstRun;
    setPrevChannel(settings.prevChannel);
    setWidgets(settings.widgets);
    move(settings.windowLeft, settings.windowTop);
}

Settings RemoteWindow::currentSettings() const {
    // Read as the device's thread last left the session: a send may be under way.
    const DeviceController::State device = controller_->state();
    Settings settings;
    settings.deviceUdn = device.deviceUdn;
    settings.localMac = device.macAddress;
    settings.deviceUrl = device.baseUrl;
    settings.deviceMac = device.wolMac;
    settings.broadcast = device.broadcastAddress;
    settings.location = device.location;
    settings.locationTyped = !device.typedLocation.isEmpty() && device.typedLocation == device.location;
    settings.idleWakeSeconds = int(device.idleWake.count());
    settings.firstRun = firstRun_;
    settings.prevChannel = prevChannel_;
    settings.widgets = widgets_;
    settings.windowLeft = x();
    settings.windowTop = y();
    settings.cookie = device.credentials.cookie;
    settings.cookieExpiry = device.credentials.cookieExpiry;
    settings.preSharedKey = device.credentials.psk;
    return settings;
}

void RemoteWindow::connectDevice() {
    shownName_ = deviceNameLabel->text();
    // In automation start nothing asks: a device that wants a PIN stays unpaired.
    if (!mode_.isAutomation() && pinAsker_) {
        controller_->setPinAsker([this](const QString& deviceName) {
            const OverrideCursor answerable(Qt::ArrowCursor);
            return pinAsker_(deviceName);
        });
    } else {
        controller_->setPinAsker({});
    }
    // The progress is shown once it arrives on a window on screen: at start the window shows while the
    // connection runs.
    controller_->connectDevice(true);
}

void RemoteWindow::connectionFinished(DeviceConnector::Outcome, bool connectedForMac,
                                      bool credentialsChanged) {
    deviceNameLabel->setText(shownName_);
    if (credentialsChanged)
        saveSettingsAfterPairing();
    if (controller_->state().wolMac.isEmpty() && connectedForMac && !macAsked_) {
        // A device remembered before its MAC was learned: asked once the remote is up, so that the start
        // makes the same requests as before and is no slower.
        macAsked_ = true;
        QTimer::singleShot(kMacQuestionDelay, this, [this] { controller_->askDeviceMac(); });
    }
    Q_EMIT deviceConnectionFinished();
}

void RemoteWindow::send(const QString& code, bool repeat, std::function<void(std::exception_ptr)> done) {
    if (sender_) {
        std::exception_ptr error;
        {
            const OverrideCursor busy(Qt::WaitCursor);
            try {
                sender_(code);
            } catch (...) {
                error = std::current_exception();
            }
        }
        done(error);
        return;
    }
    controller_->send(code, repeat, std::move(done));
}

bool RemoteWindow::sendWent(std::exception_ptr error, bool tellDeviceFailures) {
    if (!error)
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const RefusedError& refused) {
        offerPairingOnce();
        if (tellDeviceFailures)
            errorReporter_(refused.text());
    } catch (const Error& failure) {
        if (tellDeviceFailures)
            errorReporter_(failure.text());
    } catch (...) {
        // Anything else is a fault of the program: shown, but kept out of Qt's event dispatch.
        reportError(std::current_exception());
    }
    return false;
}

void RemoteWindow::saveSettingsAfterPairing() {
    // A new cookie is kept at once: losing it to a crash would cost the user another PIN.
    QString reason;
    if (!currentSettings().save(settingsPath_, &reason))
        showWarning(Translations::text("zappit::RemoteWindow", cannotSavePairing)
                        .arg(QDir::toNativeSeparators(settingsPath_), reason));
}

void RemoteWindow::setupPreSharedKey() {
    if (!keyAsker_)
        return;
    const QString before = controller_->state().credentials.psk;
    const std::optional<QString> key = keyAsker_(before);
    if (!key)
        return;
    const QString psk = key->trimmed();
    // The key is the session's: it changes between the device's exchanges, in their order.
    controller_->post([psk](DeviceSession& session) { session.credentials.psk = psk; },
                      [this, changed = psk != before](std::exception_ptr) {
                          if (changed)
                              saveSettingsAfterPairing();
                      });
}

void RemoteWindow::offerPairingOnce() {
    if (refusalOffered_ || mode_.isAutomation())
        return;
    refusalOffered_ = true;
    const OverrideCursor answerable(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zappit"),
                    Translations::text("zappit::RemoteWindow", refusedQuestion),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The device no longer takes the old cookie; pairing starts from the PIN.
    controller_->post([](DeviceSession& session) {
        session.credentials.cookie.clear();
        session.credentials.cookieExpiry = {};
    });
    connectDevice();
}

bool RemoteWindow::canWakeDevice() const {
    return controller_->canWake();
}

void RemoteWindow::wakeDevice(WakeDone done, bool evenIfConnected) {
    controller_->wake(std::move(done), evenIfConnected);
}

DeviceWaker& RemoteWindow::waker() {
    return controller_->waker();
}

bool RemoteWindow::cancelsWake(QObject* watched, QEvent* event) {
    if (!controller_->isWaking())
        return false;
    const bool escape = event->type() == QEvent::KeyPress && watched == windowHandle() &&
                        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    const bool click = event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
                       static_cast<QWidget*>(watched)->window() == this;
    if (!escape && !click)
        return false;
    controller_->cancelWake();
    return true;
}

void RemoteWindow::setupDevice() {
    // The selection window searches and picks on this thread: it opens once the controller's
    // exchanges have ended (the busy pointer shows meanwhile), never waiting for them here.
    if (std::exchange(setupPending_, true))
        return;
    controller_->whenIdle([this] {
        // A close in the meantime called it off.
        if (std::exchange(setupPending_, false))
            pickDevice();
    });
}

void RemoteWindow::pickDevice() {
    // What comes while the window is open (an automation call) waits until it has closed.
    bool picked = false;
    {
        const struct Hold {
            DeviceController& controller;
            explicit Hold(DeviceController& held) : controller(held) { controller.holdJobs(); }
            ~Hold() { controller.releaseJobs(); }
            Hold(const Hold&) = delete;
            Hold& operator=(const Hold&) = delete;
        } hold(*controller_);
        picked = deviceSelection_(this);
    }
    if (picked)
        connectDevice();
}

bool RemoteWindow::showDeviceSelection(QWidget* owner) {
    DeviceSelectionWindow selection(session(), owner);
    return selection.exec() == QDialog::Accepted;
}

void RemoteWindow::showWarning(const QString& text) {
    if (mode_.isAutomation())
        return;
    warnings_.push_back(text);
    showNextWarning();
}

// One box at a time: a warning that comes while another is open waits for it to close.
void RemoteWindow::showNextWarning() {
    if (showingWarning_)
        return;
    showingWarning_ = true;
    while (!warnings_.empty()) {
        const QString text = warnings_.front();
        warnings_.pop_front();
        const OverrideCursor answerable(Qt::ArrowCursor);
        warningSink_(text);
    }
    showingWarning_ = false;
}

void RemoteWindow::shutDown() {
    // The device's exchange under way ends first (within its deadline; a question it waits for is
    // answered "cancel"): the session is this thread's again. The window goes at once meanwhile,
    // rather than stand frozen on screen.
    if (controller_->isBusy())
        hide();
    setupPending_ = false;
    controller_->drain();
    session().release();
    // A settings file that cannot be written is not worth a word at close; the old one stays whole.
    currentSettings().save(settingsPath_);
}

void RemoteWindow::pictureMouseDown(Qt::MouseButton, Qt::MouseButtons buttons, Qt::KeyboardModifiers,
                                    QPoint pos) {
    if (buttons.testFlag(Qt::LeftButton)) {
        pressButton(picture->hotSpotIndex());
        drag_->press(picture->mapToGlobal(pos), this->pos());
    }
    if (buttons.testFlag(Qt::RightButton)) {
        // The point is taken in the window's coordinates, so the menu opens a pixel up and left of
        // the pointer, clear of the button under it.
        contextMenu->popup(mapToGlobal(pos));
    }
}

void RemoteWindow::pressButton(qsizetype index) {
    const RemoteButton button = RemoteButtons::at(index, prevChannel_, widgets_);
    switch (button.kind) {
    case RemoteButton::Kind::None:
        return;
    case RemoteButton::Kind::Close:
        close();
        return;
    case RemoteButton::Kind::Send: {
        const QString code = slots_.activeCode(button.slot);
        const bool waited = sender_ != nullptr;
        send(code, false, [this, code, repeats = button.repeats, waited](std::exception_ptr error) {
            // A button that cannot reach the device fails silently, and arms no repeat; nor does
            // one released before the device answered.
            if (sendWent(error, false) && repeats && (waited || liveLeftButton_()))
                pressAndHold_->arm(code);
        });
        return;
    }
    }
}

void RemoteWindow::pictureMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint pos) {
    if (!buttons.testFlag(Qt::LeftButton))
        return;
    const auto to = drag_->move(picture->mapToGlobal(pos));
    if (!to)
        return;
    if (systemMove_ && systemMove_()) {
        // The compositor moves the window from here on and keeps the button's release to itself:
        // the press ends now, so that no repeat outlives it.
        pressAndHold_->release();
        drag_->release();
        return;
    }
    move(*to);
}

void RemoteWindow::pictureMouseUp(Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
    pressAndHold_->release();
    drag_->release();
}

void RemoteWindow::repeatTimerTick(RepeatTimer*, int) {
    pressAndHold_->tick();
}

void RemoteWindow::repeatTick(const QString& code) {
    // A tick while the previous resend is still on its way is skipped rather than piled up.
    if (repeatOutstanding_ || armPausing_)
        return;
    repeatOutstanding_ = true;
    send(code, true, [this](std::exception_ptr error) {
        repeatOutstanding_ = false;
        if (error) {
            // The failure is shown in a box, which takes the release of the button; a timer left
            // running would resend at the next click anywhere in the program.
            pressAndHold_->release();
            sendWent(error, true);
        }
    });
}

void RemoteWindow::armPause(std::chrono::milliseconds duration) {
    if (pause_) {
        pause_(duration);
        return;
    }
    // The timer starts now but its ticks are skipped until the pause is over; then it starts afresh,
    // so the first resend comes a pause and an interval after the press's answer, as it always did.
    armPausing_ = true;
    QTimer::singleShot(duration, this, [this] {
        armPausing_ = false;
        if (repeatTimer->enabled()) {
            repeatTimer->setEnabled(false);
            repeatTimer->setEnabled(true);
        }
    });
}

void RemoteWindow::handleKeyDown(const QKeyEvent& key) {
    const KeyStroke stroke = KeyStroke::fromEvent(key);
    if (keyBusy_) {
        // The key waits for the previous one's send and pause, as the keys always went; a held
        // key's repeats do not pile up behind a slow device.
        if (!stroke.autoRepeat || pendingKeys_.empty())
            pendingKeys_.push_back(stroke);
        return;
    }
    keyDown(stroke);
}

void RemoteWindow::keyDown(const KeyStroke& key) {
    // Power for a connected device; for one asleep, the way to wake it.
    if (key.key == Qt::Key_Delete && canWakeDevice()) {
        wakeDevice();
        return;
    }
    keyBusy_ = true;
    keyInFlight_ = key.key;
    keyPauseDue_.reset();
    try {
        keyboard_->handleKeyPress(key);
    } catch (...) {
        keyBusy_ = false;
        keySendOutstanding_ = false;
        throw;
    }
    if (!keySendOutstanding_ && !keyPauseTimer_->isActive())
        keyDone();
}

void RemoteWindow::keySend(const QString& code) {
    std::exception_ptr failed;
    bool answered = false;
    keySendOutstanding_ = true;
    send(code, false, [this, &failed, &answered, key = keyInFlight_](std::exception_ptr error) {
        keySendOutstanding_ = false;
        if (sender_ && !answered) {
            // A replaced sender answers here and now, while `failed` and `answered` still live: its
            // failure is the key map's to see.
            answered = true;
            failed = error;
            return;
        }
        if (!sendWent(error, false)) {
            keyboard_->sendFailed(key);
            keyPauseDue_.reset();
            keyDone();
        } else if (keyPauseDue_) {
            const std::chrono::milliseconds due = *keyPauseDue_;
            keyPauseDue_.reset();
            startKeyPause(due);
            if (!keyPauseTimer_->isActive())
                keyDone();
        } else {
            keyDone();
        }
    });
    if (answered && failed)
        std::rethrow_exception(failed);
}

void RemoteWindow::keyPause(std::chrono::milliseconds duration) {
    // The pause runs from the device's answer, as it did when the window waited for it, and a key
    // whose send fails costs none.
    if (keySendOutstanding_)
        keyPauseDue_ = duration;
    else
        startKeyPause(duration);
}

void RemoteWindow::startKeyPause(std::chrono::milliseconds duration) {
    if (pause_)
        pause_(duration);
    else
        keyPauseTimer_->start(duration);
}

void RemoteWindow::keyDone() {
    keyBusy_ = false;
    if (pendingKeys_.empty())
        return;
    const KeyStroke next = pendingKeys_.front();
    pendingKeys_.pop_front();
    try {
        keyDown(next);
    } catch (...) {
        // Runs from a timer or a send's answer: nothing may cross Qt's event dispatch.
        reportError(std::current_exception());
    }
}

void RemoteWindow::clickTextInput() {
    Q_EMIT textInputRequested();
}

void RemoteWindow::clickPrevChannel(std::function<void(std::exception_ptr)> failed) {
    send(slots_.activeCode(RemoteButtons::prevChannelSlot(prevChannel_)), false,
         [this, failed = std::move(failed)](std::exception_ptr error) {
             if (sendWent(error, !failed) || !failed)
                 return;
             failed(error);
         });
}

void RemoteWindow::reportError(std::exception_ptr error) const {
    errorReporter_(DeviceController::faultText(error));
}

bool RemoteWindow::eventFilter(QObject* watched, QEvent* event) {
    if (cancelsWake(watched, event))
        return true;
    // What a key or a label click raises is shown here: Qt leaves an exception crossing its event
    // dispatch undefined.
    try {
        if (event->type() == QEvent::KeyPress && watched == windowHandle() && windowHandle() != nullptr) {
            handleKeyDown(static_cast<const QKeyEvent&>(*event));
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   (watched == textInputLabel || watched == prevChannelLabel)) {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            auto* label = static_cast<QWidget*>(watched);
            if (mouse.button() == Qt::LeftButton && label->rect().contains(mouse.position().toPoint()))
                watched == textInputLabel ? clickTextInput() : clickPrevChannel();
        }
    } catch (...) {
        reportError(std::current_exception());
    }
    return QWidget::eventFilter(watched, event);
}

void RemoteWindow::paintEvent(QPaintEvent*) {
    // A black panel with a one-pixel sunken bevel; the picture covers all but the bevel.
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, Qt::black);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
}

void RemoteWindow::closeEvent(QCloseEvent* event) {
    const bool shown = isVisible();
    try {
        shutDown();
    } catch (...) {
        reportError(std::current_exception());
    }
    if (closeConfirmation_ && !closeConfirmation_()) {
        event->ignore();
        if (shown)
            show();
    } else {
        event->accept();
    }
}

void RemoteWindow::refreshPower() {
    if (auxiliary_)
        auxiliary_->refreshPower();
}

// --- Context menu, auxiliary windows and display changes ---

void RemoteWindow::createAuxiliaryWindows() {
    AuxiliaryWindows::Hooks hooks;
    hooks.items.prevChannel = [this] { return prevChannel(); };
    hooks.items.setPrevChannel = [this](bool checked) { setPrevChannel(checked); };
    hooks.items.widgets = [this] { return widgets(); };
    hooks.items.setWidgets = [this](bool checked) { setWidgets(checked); };
    hooks.items.deviceSetup = [this] { setupDevice(); };
    hooks.items.preSharedKey = [this] { setupPreSharedKey(); };
    hooks.items.canWakeDevice = [this] { return canWakeDevice(); };
    hooks.items.wakeDevice = [this] { wakeDevice(); };
    hooks.items.textInput = [this] { clickTextInput(); };
    hooks.wakeForPower = [this](WakeDone done) { wakeDevice(std::move(done), true); };
    hooks.powerCode = [] { return QString::fromLatin1(KeyboardMap::kDeleteCode); };
    hooks.deviceName = [this] { return deviceNameLabel->text(); };
    hooks.items.reportError = [this](const QString& text) { errorReporter_(text); };
    auxiliary_ = new AuxiliaryWindows(this, *controller_, contextMenu, picture, std::move(hooks));
    textInputWindow = auxiliary_->textInput();
    commandListViewer = auxiliary_->viewer();
    connect(this, &RemoteWindow::textInputRequested, auxiliary_, &AuxiliaryWindows::showTextInput);
    connect(this, &RemoteWindow::deviceConnectionFinished, auxiliary_, &AuxiliaryWindows::refreshPower);
    refreshPower();
}

PopupMenu* RemoteWindow::popupMenu() const {
    return auxiliary_ ? auxiliary_->popupMenu() : nullptr;
}

DeviceControlMenu* RemoteWindow::deviceControl() const {
    return auxiliary_ ? auxiliary_->deviceControl() : nullptr;
}

} // namespace zappit
