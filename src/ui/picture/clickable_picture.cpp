#include "ui/picture/clickable_picture.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace zappit {

namespace {

quint32 PackHitPos(QPoint p) {
    return quint32(quint16(p.x())) | (quint32(quint16(p.y())) << 16);
}

// Hints are stored as 8-bit text; Latin-1 keeps every byte readable.
QString HintText(const HotSpot& spot) {
    return QString::fromLatin1(spot.Hint);
}

} // namespace

ClickablePicture::ClickablePicture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

ClickablePicture::~ClickablePicture() {
    // The spots go before the widget does; nothing may be reported from a control being destroyed.
    hotSpot_ = nullptr;
    highlightSpot_ = nullptr;
    hotSpots_.Clear();
}

void ClickablePicture::SetPicture(const QImage& picture) {
    picture_ = picture;
    rendered_ = QImage();
    update();
}

void ClickablePicture::SetPictureRenderer(PictureRenderer renderer) {
    renderer_ = std::move(renderer);
    rendered_ = QImage();
    update();
}

QImage ClickablePicture::PictureFor(qreal ratio) {
    const ImageMapping mapping = GetMapping();
    if (!renderer_ || ratio <= 1.0 || picture_.isNull() || mapping.Dest.isEmpty())
        return picture_;
    const QSize pixels = (QSizeF(mapping.Dest.size()) * ratio).toSize();
    if (rendered_.size() != pixels || !qFuzzyCompare(rendered_.devicePixelRatio(), ratio)) {
        rendered_ = renderer_(pixels);
        rendered_.setDevicePixelRatio(ratio);
    }
    return rendered_;
}

void ClickablePicture::SetStretch(bool on) {
    stretch_ = on;
    update();
}

void ClickablePicture::SetCenter(bool on) {
    center_ = on;
    update();
}

void ClickablePicture::SetHotCursor(const QCursor& cursor) {
    hotCursor_ = cursor;
    if (hotSpot_)
        setCursor(hotCursor_);
}

ClickablePicture::SpotText ClickablePicture::spotText(qsizetype index) const {
    if (index < 0 || index >= hotSpots_.Count())
        return {};
    if (spotTexts_)
        return spotTexts_(index);
    return {HintText(*hotSpots_.Items(index)), {}};
}

void ClickablePicture::SpotTextsChanged() {
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(this);
    for (int i = 0; image && i < image->childCount(); ++i) {
        for (const QAccessible::Event change : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            QAccessibleEvent event(image->child(i), change);
            QAccessible::updateAccessibility(&event);
        }
    }
}

QRect ClickablePicture::SpotRect(qsizetype index) const {
    if (index < 0 || index >= hotSpots_.Count())
        return {};
    const std::optional<SpotRegion> region = hotSpots_.Items(index)->CreateRegion();
    return region ? GetMapping().ImageToControl(region->BoundingRect()) : QRect();
}

void ClickablePicture::ClickSpot(qsizetype index) {
    if (index < 0 || index >= hotSpots_.Count() || !isEnabled())
        return;
    HotSpot* spot = hotSpots_.Items(index);
    if (!spot->Enabled)
        return;
    const QPoint pos = SpotRect(index).center();
    HotSpot* const underPointer = hotSpot_;
    // The owner finds the spot where a press would: in HotSpot, as the last hit test left it.
    SetHotSpot(spot);
    lastHitPos_.reset();
    // A press may close the window, and with it this control.
    const QPointer<ClickablePicture> alive(this);
    Q_EMIT OnMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, pos);
    if (!alive)
        return;
    Q_EMIT OnMouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, pos);
    if (alive && hotSpots_.IndexOf(underPointer) >= 0)
        SetHotSpot(underPointer);
    else if (alive)
        SetHotSpot(nullptr);
}

ImageMapping ClickablePicture::GetMapping() const {
    return ImageMapping::Make(picture_.size(), size(), stretch_, center_);
}

HotSpot* ClickablePicture::SpotAtClient(QPoint p) const {
    return hotSpots_.SpotAt(GetMapping().ControlToImage(p));
}

void ClickablePicture::SetHotSpot(HotSpot* spot) {
    if (spot == hotSpot_)
        return;
    hotSpot_ = spot;
    if (QToolTip::isVisible())
        QToolTip::hideText();
    if (hotSpot_)
        setCursor(hotCursor_);
    else
        setCursor(Qt::ArrowCursor);
    Q_EMIT OnSelectSpot(hotSpot_);
}

void ClickablePicture::SpotLeaving(HotSpot* spot) {
    if (spot == hotSpot_)
        SetHotSpot(nullptr);
    if (spot == highlightSpot_)
        UpdateHighlight(nullptr, hsHover);
    // The same position may now lie over another spot.
    lastHitPos_.reset();
}

void ClickablePicture::HitTest(QPoint p) {
    const quint32 packed = PackHitPos(p);
    if (lastHitPos_ == packed)
        return;
    lastHitPos_ = packed;
    // While the button is held, the pressed spot keeps the pointer even where an earlier spot overlaps it.
    if (pressed_ && highlightSpot_ && highlightSpot_->ContainsPoint(GetMapping().ControlToImage(p))) {
        SetHotSpot(highlightSpot_);
        return;
    }
    SetHotSpot(SpotAtClient(p));
}

bool ClickablePicture::IsUnderPointer(QMouseEvent* event) const {
    // The search for the control under the pointer: another control lying over this one takes it.
    if (!rect().contains(event->position().toPoint()))
        return false;
    const QWidget* top = window();
    if (top == this)
        return true;
    return top->childAt(top->mapFromGlobal(event->globalPosition().toPoint())) == this;
}

void ClickablePicture::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (pressed_) {
        if (IsUnderPointer(event))
            HitTest(pos);
        else
            SetHotSpot(nullptr);
        UpdateHighlight(highlightSpot_, highlightSpot_ && highlightSpot_ == hotSpot_ ? hsPressed : hsHover);
    } else {
        HitTest(pos);
        UpdateHighlight(hotSpot_, hsHover);
    }
    Q_EMIT OnMouseMove(event->buttons(), event->modifiers(), pos);
}

void ClickablePicture::LeftButtonDown(QMouseEvent* event) {
    // The owner's handler runs first and sees the spot of the last hit test, not yet pressed.
    Q_EMIT OnMouseDown(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
    pressed_ = true;
    UpdateHighlight(hotSpot_, hsPressed);
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        LeftButtonDown(event);
        return;
    }
    Q_EMIT OnMouseDown(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        UpdateHighlight(hotSpot_, hsHover);
    }
    Q_EMIT OnMouseUp(event->button(), event->buttons(), event->modifiers(), pos);
}

void ClickablePicture::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!pressed_)
        UpdateHighlight(nullptr, hsHover);
}

void ClickablePicture::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        UpdateHighlight(nullptr, hsHover);
}

bool ClickablePicture::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return ToolTipEvent(static_cast<QHelpEvent*>(event));
    // On a screen of another scale the picture is drawn again for its pixels at the next paint.
    if (event->type() == QEvent::ScreenChangeInternal)
        update();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        update();
#endif
    return QWidget::event(event);
}

bool ClickablePicture::ToolTipEvent(QHelpEvent* event) {
    const QString text = hotSpot_ ? HintText(*hotSpot_) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(event->globalPos(), text, this);
    }
    return true;
}

void ClickablePicture::UpdateHighlight(HotSpot* spot, HighlightState state) {
    highlightState_ = state;
    highlightSpot_ = spot;
}

void ClickablePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ImageMapping mapping = GetMapping();
    if (!picture_.isNull()) {
        // The pixels of what is painted on: the window's backing store on its screen, or an image the
        // widget is rendered into.
        const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
        painter.drawImage(QRectF(mapping.Dest), PictureFor(ratio));
    }
    Q_EMIT OnPaint(&painter);
}

} // namespace zappit
