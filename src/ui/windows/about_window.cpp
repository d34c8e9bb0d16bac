/*
 * Builds a fixed-size, dark About dialog from placed labels and an OK button. The donation
 * picture, the maker line and the contact line become clickable only when their targets exist; an
 * event filter turns a left release inside one, or Space, Return or Enter on it, into clickMaker,
 * clickContact or clickDonation. Those hand the target URL to the opener, which is
 * QDesktopServices unless one is given, so the dialog can be used without opening anything.
 */
#include "ui/windows/about_window.h"

#include "ui/windows/pixel_font.h"

#include "assets/remote_assets.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace zappit {

namespace {

QFont tahomaAt(int pixelSize, bool underline = false) {
    return pixelFont(QStringLiteral("Tahoma"), pixelSize, underline);
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A rounded "Donate" button, drawn rather than shipped so that no outside picture is needed.
QPixmap donationButton(const QSize& size, qreal pixelRatio) {
    // The pixmap has size times pixelRatio device pixels but is drawn in logical coordinates:
    // 147x47 at ratio 2 is 294x94 pixels.
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset 2 at the sides and 6 at top and bottom; for 147x47 the box is 143x35 at (2,6).
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 6, -2, -6);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(0xFF, 0xD1, 0x40));
    fill.setColorAt(1, QColor(0xF0, 0xA0, 0x10));
    QPainterPath shape;
    // A corner radius of half the height rounds both ends fully.
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(0xB0, 0x70, 0x00), 1));
    painter.drawPath(shape);
    QFont font = tahomaAt(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1A, 0x2A, 0x60));
    painter.drawText(box, Qt::AlignCenter, QCoreApplication::translate("zappit::AboutWindow", "Donate"));
    return pixmap;
}

} // namespace

AboutWindow::AboutWindow(AboutTargets targets, QWidget* owner, Opener open)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      targets_(std::move(targets)), open_(std::move(open)) {
    // Without an opener the URL goes to the desktop's handler.
    if (!open_)
        open_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(tr("About..."));
    setFixedSize(clientSize);
    setFont(tahomaAt(11));
    // Needed for the Window colour below to be painted behind the labels.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x33, 0x33, 0x33));
    setPalette(background);

    const QColor silver(0xC0, 0xC0, 0xC0);
    titleLabel = addLabel(QStringLiteral("Label1"), {72, 28, 294, 25});
    titleLabel->setText(title);
    titleLabel->setFont(tahomaAt(16));
    setTextColour(titleLabel, silver);

    iconLabel = addLabel(QStringLiteral("Image1"), {3, 16, 64, 64});
    // Drawn at the screen's own pixel density, so the icon stays sharp on a HiDPI screen.
    const qreal ratio = devicePixelRatioF();
    // Scaled to the label's size in device pixels and given the ratio, so its logical size fits
    // the 64x64 label.
    QPixmap icon = QPixmap::fromImage(RemoteAssets::icon())
                       .scaled(iconLabel->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon.setDevicePixelRatio(ratio);
    iconLabel->setPixmap(icon);

    donationImage = addLabel(QStringLiteral("Image2"), {145, 64, 147, 47});
    donationImage->setPixmap(donationButton(donationImage->size(), ratio));
    donationImage->setToolTip(tr("If Zappit is useful to you, please consider a donation"));
    // Hidden, not merely inert, when no donation page is set.
    donationImage->setVisible(!targets_.donationPage.isEmpty());
    donationImage->setAccessibleName(tr("Donate"));

    makerLabel = addLabel(QStringLiteral("Label2"), {-2, 128, 441, 25});
    makerLabel->setText(targets_.maker);
    setTextColour(makerLabel, silver);

    contactLabel = addLabel(QStringLiteral("Label3"), {-2, 168, 441, 25});
    contactLabel->setText(targets_.contactText());
    setTextColour(contactLabel, QColor(0x22, 0x66, 0xFF));

    const bool hasWebPage = !targets_.webPage.isEmpty();
    // The maker line is underlined like a link only when it opens a page; the contact line is
    // always underlined.
    makerLabel->setFont(tahomaAt(16, hasWebPage));
    contactLabel->setFont(tahomaAt(16, true));
    // The contact line is clickable when it shows an address or the contact caption, the same
    // cases clickContact handles.
    const std::pair<QLabel*, bool> items[] = {{donationImage, !targets_.donationPage.isEmpty()},
                                              {makerLabel, hasWebPage},
                                              {contactLabel, !targets_.contactText().isEmpty()}};
    for (const auto& [item, clickable] : items) {
        if (clickable) {
            item->setCursor(Qt::PointingHandCursor);
            // The dialog filters the item's events, so clicks and keys reach eventFilter.
            item->installEventFilter(this);
            // Reachable with Tab and opened with Space or Enter, for whoever has no mouse.
            item->setFocusPolicy(Qt::StrongFocus);
            item->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted #c0c0c0; }"));
        }
    }

    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("Button1"));
    okButton->setGeometry(182, 224, 75, 25);
    // A default palette, so the button does not take the dialog's dark Window colour.
    okButton->setPalette(QPalette());
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Enter closes the window, as before the links could take the focus.
    okButton->setFocus();
}

// Parented to the dialog, so each label is deleted with it.
QLabel* AboutWindow::addLabel(const QString& name, const QRect& box) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void AboutWindow::showAbout(QWidget* owner) {
    // A modal dialog on the stack; it is gone once exec returns.
    AboutWindow about(AboutTargets::configured(), owner);
    about.exec();
}

void AboutWindow::clickMaker() {
    if (!targets_.webPage.isEmpty())
        open_(targets_.webPage);
}

void AboutWindow::clickContact() {
    // Same order as contactText: the address as a mailto URL, else the contact page.
    if (!targets_.mailAddress.isEmpty())
        open_(QUrl(QStringLiteral("mailto:") + targets_.mailAddress));
    else if (!targets_.contactPage.isEmpty())
        open_(targets_.contactPage);
}

void AboutWindow::clickDonation() {
    if (!targets_.donationPage.isEmpty())
        open_(targets_.donationPage);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    // Space, Return or Enter fall through to the click below; any other key, and every event other
    // than a key press or mouse release, goes to the base filter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return QDialog::eventFilter(watched, event);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* item = static_cast<QWidget*>(watched);
        // A press that is dragged off the item before release is no click, as with any button.
        if (mouse->button() != Qt::LeftButton || !item->rect().contains(mouse->position().toPoint()))
            return false;
    } else {
        return QDialog::eventFilter(watched, event);
    }
    // The filter is installed only on these three items, so watched is one of them.
    if (watched == makerLabel)
        clickMaker();
    else if (watched == contactLabel)
        clickContact();
    else if (watched == donationImage)
        clickDonation();
    // Consumed, so the label does not see the click or key.
    return true;
}

} // namespace zappit
