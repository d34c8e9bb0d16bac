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
    return QString::fromLatin1(spot.hint);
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
    hotSpots_.clear();
}

void ClickablePicture::setPicture(const QImage& picture) {
    picture_ = picture;
    rendered_ = QImage();
    update();
}

void ClickablePicture::setPictureRenderer(PictureRenderer renderer) {
    renderer_ = std::move(renderer);
    rendered_ = QImage();
    update();
}

QImage ClickablePicture::pictureFor(qreal ratio) {
    const ImageMapping mapping = imageMapping();
    if (!renderer_ || ratio <= 1.0 || picture_.isNull() || mapping.dest.isEmpty())
        return picture_;
    const QSize pixels = (QSizeF(mapping.dest.size()) * ratio).toSize();
    if (rendered_.size() != pixels || !qFuzzyCompare(rendered_.devicePixelRatio(), ratio)) {
        rendered_ = renderer_(pixels);
        rendered_.setDevicePixelRatio(ratio);
    }
    return rendered_;
}

void ClickablePicture::setStretch(bool on) {
    stretch_ = on;
    update();
}

void ClickablePicture::setCenter(bool on) {
    center_ = on;
    update();
}

void ClickablePicture::setHotCursor(const QCursor& cursor) {
    hotCursor_ = cursor;
    if (hotSpot_)
        setCursor(hotCursor_);
}

ClickablePicture::SpotText ClickablePicture::spotText(qsizetype index) const {
    if (index < 0 || index >= hotSpots_.count())
        return {};
    if (spotTexts_)
        return spotTexts_(index);
    return {HintText(*hotSpots_.items(index)), {}};
}

void ClickablePicture::spotTextsChanged() {
    QAccessibleInterface* image = QAccessible::queryAccessibleInterface(this);
    for (int i = 0; image && i < image->childCount(); ++i) {
        for (const QAccessible::Event change : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            QAccessibleEvent event(image->child(i), change);
            QAccessible::updateAccessibility(&event);
        }
    }
}

QRect ClickablePicture::spotRect(qsizetype index) const {
    if (index < 0 || index >= hotSpots_.count())
        return {};
    const std::optional<SpotRegion> region = hotSpots_.items(index)->createRegion();
    return region ? imageMapping().imageToControl(region->boundingRect()) : QRect();
}

void ClickablePicture::clickSpot(qsizetype index) {
    if (index < 0 || index >= hotSpots_.count() || !isEnabled())
        return;
    HotSpot* spot = hotSpots_.items(index);
    if (!spot->enabled)
        return;
    const QPoint pos = spotRect(index).center();
    HotSpot* const underPointer = hotSpot_;
    // The owner finds the spot where a press would: in hotSpot(), as the last hit test left it.
    setHotSpot(spot);
    lastHitPos_.reset();
    // A press may close the window, and with it this control.
    const QPointer<ClickablePicture> alive(this);
    Q_EMIT mouseDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, pos);
    if (!alive)
        return;
    Q_EMIT mouseUp(Qt::LeftButton, Qt::NoButton, Qt::NoModifier, pos);
    if (alive && hotSpots_.indexOf(underPointer) >= 0)
        setHotSpot(underPointer);
    else if (alive)
        setHotSpot(nullptr);
}

ImageMapping ClickablePicture::imageMapping() const {
    return ImageMapping::make(picture_.size(), size(), stretch_, center_);
}

HotSpot* ClickablePicture::spotAtClient(QPoint p) const {
    return hotSpots_.spotAt(imageMapping().controlToImage(p));
}

void ClickablePicture::setHotSpot(HotSpot* spot) {
    if (spot == hotSpot_)
        return;
    hotSpot_ = spot;
    if (QToolTip::isVisible())
        QToolTip::hideText();
    if (hotSpot_)
        setCursor(hotCursor_);
    else
        setCursor(Qt::ArrowCursor);
    Q_EMIT spotSelected(hotSpot_);
}

void ClickablePicture::spotLeaving(HotSpot* spot) {
    if (spot == hotSpot_)
        setHotSpot(nullptr);
    if (spot == highlightSpot_)
        updateHighlight(nullptr, hsHover);
    // The same position may now lie over another spot.
    lastHitPos_.reset();
}

void ClickablePicture::hitTest(QPoint p) {
    const quint32 packed = PackHitPos(p);
    if (lastHitPos_ == packed)
        return;
    lastHitPos_ = packed;
    // While the button is held, the pressed spot keeps the pointer even where an earlier spot overlaps it.
    if (pressed_ && highlightSpot_ && highlightSpot_->containsPoint(imageMapping().controlToImage(p))) {
        setHotSpot(highlightSpot_);
        return;
    }
    setHotSpot(spotAtClient(p));
}

bool ClickablePicture::isUnderPointer(QMouseEvent* event) const {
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
        if (isUnderPointer(event))
            hitTest(pos);
        else
            setHotSpot(nullptr);
        updateHighlight(highlightSpot_, highlightSpot_ && highlightSpot_ == hotSpot_ ? hsPressed : hsHover);
    } else {
        hitTest(pos);
        updateHighlight(hotSpot_, hsHover);
    }
    Q_EMIT mouseMove(event->buttons(), event->modifiers(), pos);
}

void ClickablePicture::leftButtonDown(QMouseEvent* event) {
    // The owner's handler runs first and sees the spot of the last hit test, not yet pressed.
    Q_EMIT mouseDown(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
    pressed_ = true;
    updateHighlight(hotSpot_, hsPressed);
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    hitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        leftButtonDown(event);
        return;
    }
    Q_EMIT mouseDown(event->button(), event->buttons(), event->modifiers(), event->position().toPoint());
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        updateHighlight(hotSpot_, hsHover);
    }
    Q_EMIT mouseUp(event->button(), event->buttons(), event->modifiers(), pos);
}

void ClickablePicture::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!pressed_)
        updateHighlight(nullptr, hsHover);
}

void ClickablePicture::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        updateHighlight(nullptr, hsHover);
}

bool ClickablePicture::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return toolTipEvent(static_cast<QHelpEvent*>(event));
    // On a screen of another scale the picture is drawn again for its pixels at the next paint.
    if (event->type() == QEvent::ScreenChangeInternal)
        update();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        update();
#endif
    return QWidget::event(event);
}

bool ClickablePicture::toolTipEvent(QHelpEvent* event) {
    const QString text = hotSpot_ ? HintText(*hotSpot_) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(event->globalPos(), text, this);
    }
    return true;
}

void ClickablePicture::updateHighlight(HotSpot* spot, HighlightState state) {
    highlightState_ = state;
    highlightSpot_ = spot;
}

void ClickablePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ImageMapping mapping = imageMapping();
    if (!picture_.isNull()) {
        // The pixels of what is painted on: the window's backing store on its screen, or an image the
        // widget is rendered into.
        const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
        painter.drawImage(QRectF(mapping.dest), pictureFor(ratio));
    }
    Q_EMIT painted(&painter);
}

} // namespace zappit
