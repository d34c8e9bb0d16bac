/*
 * Runs the main window's start-up, its settings, its closing and the creation of the auxiliary
 * windows and context menu. FormCreate loads the settings into the session and fields, runs the
 * device selection on the first run, then connects. closeEvent calls FormClose, which releases the
 * session and saves currentSettings, before any close confirmation is asked. applySettings and
 * currentSettings map the same fields in opposite directions, so a field added to one needs adding
 * to the other. Warnings go through a replaceable sink and are dropped in automation start.
 */
#include "app/zappit_form.h"

#include "HotImage/hot_image.h"
#include "app/popup_menu.h"
#include "device/device_connector.h"
#include "device/device_selection_window.h"
#include "windows/about_window.h"
#include "windows/command_list_viewer.h"
#include "windows/display_change_watcher.h"
#include "windows/text_input_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

namespace zappit {

TZappitForm::TZappitForm(DevicePlatform& platform, StartMode mode, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), mode_(mode), session_(platform),
      settingsPath_(Settings::defaultPath()) {
    setWindowTitle(QStringLiteral("Zappit"));
    setFixedSize(designedWidth, designedHeight);
    // This is only the designed position; applySettings later moves the window to the saved one.
    move(Settings::designedLeft, Settings::designedTop);

    Label1 = new QLabel(noDeviceText, this);
    Label1->setAlignment(Qt::AlignCenter);
    // Bottom strip: y = 658 - 20 = 638, 16 pixels tall, the full 188 width.
    Label1->setGeometry(0, designedHeight - 20, designedWidth, 16);
    PopupMenu1 = new QMenu(this);

    warningSink_ = [this](const QString& text) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Warning"), text, QMessageBox::Ok, this);
        box.exec();
    };
    deviceSelection_ = [this](QWidget* owner) { return showDeviceSelection(owner); };
}

TZappitForm::~TZappitForm() = default;

bool TZappitForm::FormCreate() {
    try {
        applySettings(Settings::load(settingsPath_));
        if (firstRun_) {
            // At the first start the main window is not on screen yet, so the selection centres on
            // the screen.
            if (!deviceSelection_(nullptr))
                return false;
            firstRun_ = false;
        }
    } catch (const std::exception&) {
        // Any std::exception from loading or from the selection ends in one warning. The method
        // still returns true, so the window opens without connecting.
        showWarning(DeviceConnector::cannotFindDevice);
        return true;
    }
    connectDevice();
    return true;
}

void TZappitForm::applySettings(const Settings& settings) {
    session_.deviceUdn = settings.udn;
    session_.macAddress = settings.mac;
    session_.baseUrl = settings.devurl;
    firstRun_ = settings.firstRun;
    prevChannel_ = settings.prevChannel;
    widgets_ = settings.widgets;
    move(settings.wleft, settings.wtop);
}

Settings TZappitForm::currentSettings() const {
    Settings settings;
    settings.udn = session_.deviceUdn;
    settings.mac = session_.macAddress;
    settings.devurl = session_.baseUrl;
    settings.firstRun = firstRun_;
    settings.prevChannel = prevChannel_;
    settings.widgets = widgets_;
    // The current position is saved, so it follows any drags.
    settings.wleft = x();
    settings.wtop = y();
    return settings;
}

void TZappitForm::connectDevice() {
    DeviceConnector connector(
        session_, [this](const QString& text) { showWarning(text); },
        [this](const QString& name) { Label1->setText(name); });
    connector.connectDevice();
    // Emitted after every attempt, including one whose failure went to the warning sink.
    Q_EMIT deviceConnectionFinished();
}

void TZappitForm::setupDevice() {
    // The device is reconnected only after OK.
    if (deviceSelection_(this))
        connectDevice();
}

bool TZappitForm::showDeviceSelection(QWidget* owner) {
    TForm3 selection(session_, owner);
    return selection.exec() == QDialog::Accepted;
}

void TZappitForm::showWarning(const QString& text) {
    if (!mode_.isAutomation())
        warningSink_(text);
}

void TZappitForm::FormClose() {
    // The session is released before the save, and the save's result is not checked.
    session_.release();
    // A settings file that cannot be written is not worth a word at close; the old one stays whole.
    currentSettings().save(settingsPath_);
}

void TZappitForm::closeEvent(QCloseEvent* event) {
    // FormClose runs before the confirmation. So even a close that the confirmation refuses has
    // already ended the session and saved.
    FormClose();
    if (closeConfirmation_ && !closeConfirmation_())
        event->ignore();
    else
        event->accept();
}

// --- Context menu, auxiliary windows and display changes ---

void TZappitForm::createAuxiliaryWindows() {
    Form2 = new TForm2(session_, this);
    // The viewer is large; as a window of its own rather than one kept above the remote, it can go
    // behind the remote like any other window.
    viewer_ = std::make_unique<TForm4>(session_, [this] { return Label1->text(); });
    Form4 = viewer_.get();

    PopupMenu::Hooks hooks;
    hooks.prevChannel = [this] { return prevChannel(); };
    hooks.setPrevChannel = [this](bool checked) { setPrevChannel(checked); };
    hooks.widgets = [this] { return widgets(); };
    hooks.setWidgets = [this](bool checked) { setWidgets(checked); };
    hooks.deviceSetup = [this] { setupDevice(); };
    hooks.getCommandList = [this] { Form4->showViewer(ViewerMode::CommandList); };
    hooks.getDeviceDoc = [this] { Form4->showViewer(ViewerMode::DeviceDocument); };
    hooks.about = [this] { TForm6::About1Click(this); };
    popupMenu_ = new PopupMenu(PopupMenu1, std::move(hooks), this);

    displayWatcher_ = new DisplayChangeWatcher(this);
    connect(displayWatcher_, &DisplayChangeWatcher::displayChanged, this, [this] {
        // The hand over the buttons and labels is taken afresh for the new screens, at their size.
        const QCursor hand(Qt::PointingHandCursor);
        // Hot images take the new cursor through SetHotCursor.
        for (THotImage* image : findChildren<THotImage*>())
            image->SetHotCursor(hand);
        for (QWidget* child : findChildren<QWidget*>()) {
            // WA_SetCursor is set only on widgets given a cursor explicitly, so widgets that
            // inherit their cursor are left alone.
            if (child->testAttribute(Qt::WA_SetCursor) && child->cursor().shape() == Qt::PointingHandCursor)
                child->setCursor(hand);
        }
    });
}

void TZappitForm::Label2Click() {
    // Form2 stays null until createAuxiliaryWindows has run.
    if (Form2)
        Form2->showWindow();
}

} // namespace zappit
