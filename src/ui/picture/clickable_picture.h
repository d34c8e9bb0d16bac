#pragma once

#include "core/picture/hot_spot_image.h"
#include "core/picture/hot_spots.h"
#include "core/picture/image_mapping.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QHelpEvent;
class QPainter;

namespace zappit {

// A picture with clickable spots. It tracks the spot under the pointer (cursor, tooltip, selection
// event) and which spot is highlighted as hovered or pressed.
class ClickablePicture : public QWidget, private IHotSpotImage {
    Q_OBJECT
public:
    // What assistive technology tells of a spot: a name (the caption a person would read) and a
    // description (what it does).
    struct SpotText {
        QString name;
        QString description;
    };
    using SpotTexts = std::function<SpotText(qsizetype index)>;
    // Draws the picture afresh at a size in device pixels.
    using PictureRenderer = std::function<QImage(QSize devicePixels)>;

    explicit ClickablePicture(QWidget* parent = nullptr);
    ~ClickablePicture() override;

    HotSpots& hotSpots() { return hotSpots_; }

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    // On a screen with finer pixels than the picture's (device pixel ratio above 1), the picture is
    // drawn afresh by this for the pixels it covers there, instead of the stored one being scaled up.
    // Spots, hit tests and highlights stay in the picture's own coordinates.
    void setPictureRenderer(PictureRenderer renderer);
    // The picture as it is drawn at this device pixel ratio: the stored one at 1 or without a
    // renderer, else one drawn for the destination's size in device pixels, whose device pixel ratio
    // is set so that its logical size is the destination's.
    QImage pictureFor(qreal ratio);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    bool center() const { return center_; }
    void setCenter(bool on);

    const QCursor& hotCursor() const { return hotCursor_; }
    void setHotCursor(const QCursor& cursor);

    HotSpot* hotSpot() const { return hotSpot_; }
    qsizetype hotSpotIndex() const { return hotSpot_ ? hotSpots_.indexOf(hotSpot_) : -1; }
    HotSpot* highlightSpot() const { return highlightSpot_; }
    HighlightState highlightState() const { return highlightState_; }
    bool pressed() const { return pressed_; }

    // Screen readers see each spot as a button of its own (clickable_picture_accessible.h); the owner names
    // them. Without it a spot is named by its hint.
    void setSpotTexts(SpotTexts texts) { spotTexts_ = std::move(texts); }
    SpotText spotText(qsizetype index) const;
    // Tells assistive technology that the spots' names and descriptions may have changed, so that a
    // screen reader does not keep reading the old ones.
    void spotTextsChanged();
    // The spot's outline in the control's coordinates; empty for an index outside the collection.
    QRect spotRect(qsizetype index) const;
    // A left click on the spot, reported exactly as the pointer's would be (press, click, release), for
    // whoever cannot point: assistive technology's press action. A disabled control or spot ignores it.
    void clickSpot(qsizetype index);

    ImageMapping imageMapping() const;
    HotSpot* spotAtClient(QPoint p) const;
    void setHotSpot(HotSpot* spot);
    void updateHighlight(HotSpot* spot, HighlightState state);

Q_SIGNALS:
    // The spot under the pointer changed; none when it left the spots.
    void spotSelected(zappit::HotSpot* spot);
    // Runs after the picture is drawn, so the owner may draw over it.
    void painted(QPainter* painter);
    // Positions are in the control's coordinates; buttons are those held after the event.
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                   QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                 QPoint pos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void spotLeaving(HotSpot* spot) override;
    void hitTest(QPoint p);
    void leftButtonDown(QMouseEvent* event);
    bool isUnderPointer(QMouseEvent* event) const;
    bool toolTipEvent(QHelpEvent* event);

    HotSpots hotSpots_{this};
    QImage picture_;
    PictureRenderer renderer_;
    // The last picture the renderer drew, kept while the destination's pixels stay the same.
    QImage rendered_;
    bool stretch_ = false;
    bool center_ = false;
    HotSpot* hotSpot_ = nullptr;
    // Packed as X in the low and Y in the high 16 bits; none until the first hit test.
    std::optional<quint32> lastHitPos_;
    HotSpot* highlightSpot_ = nullptr;
    HighlightState highlightState_ = hsHover;
    bool pressed_ = false;
    SpotTexts spotTexts_;
    QCursor hotCursor_{Qt::PointingHandCursor};
};

} // namespace zappit
