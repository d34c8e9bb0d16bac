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
        QString Name;
        QString Description;
    };
    using SpotTexts = std::function<SpotText(qsizetype index)>;
    // Draws the picture afresh at a size in device pixels.
    using PictureRenderer = std::function<QImage(QSize devicePixels)>;

    explicit ClickablePicture(QWidget* parent = nullptr);
    ~ClickablePicture() override;

    HotSpots& hotSpots() { return hotSpots_; }

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // On a screen with finer pixels than the picture's (device pixel ratio above 1), the picture is
    // drawn afresh by this for the pixels it covers there, instead of the stored one being scaled up.
    // Spots, hit tests and highlights stay in the picture's own coordinates.
    void SetPictureRenderer(PictureRenderer renderer);
    // The picture as it is drawn at this device pixel ratio: the stored one at 1 or without a
    // renderer, else one drawn for the destination's size in device pixels, whose device pixel ratio
    // is set so that its logical size is the destination's.
    QImage PictureFor(qreal ratio);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);

    const QCursor& HotCursor() const { return hotCursor_; }
    void SetHotCursor(const QCursor& cursor);

    HotSpot* hotSpot() const { return hotSpot_; }
    qsizetype HotSpotIndex() const { return hotSpot_ ? hotSpots_.IndexOf(hotSpot_) : -1; }
    HotSpot* HighlightSpot() const { return highlightSpot_; }
    HighlightState highlightState() const { return highlightState_; }
    bool Pressed() const { return pressed_; }

    // Screen readers see each spot as a button of its own (hot_image_accessible.h); the owner names
    // them. Without it a spot is named by its hint.
    void SetSpotTexts(SpotTexts texts) { spotTexts_ = std::move(texts); }
    SpotText spotText(qsizetype index) const;
    // Tells assistive technology that the spots' names and descriptions may have changed, so that a
    // screen reader does not keep reading the old ones.
    void SpotTextsChanged();
    // The spot's outline in the control's coordinates; empty for an index outside the collection.
    QRect SpotRect(qsizetype index) const;
    // A left click on the spot, reported exactly as the pointer's would be (press, click, release), for
    // whoever cannot point: assistive technology's press action. A disabled control or spot ignores it.
    void ClickSpot(qsizetype index);

    ImageMapping GetMapping() const;
    HotSpot* SpotAtClient(QPoint p) const;
    void SetHotSpot(HotSpot* spot);
    void UpdateHighlight(HotSpot* spot, HighlightState state);

Q_SIGNALS:
    // The spot under the pointer changed; none when it left the spots.
    void OnSelectSpot(zappit::HotSpot* spot);
    // Runs after the picture is drawn, so the owner may draw over it.
    void OnPaint(QPainter* painter);
    // Positions are in the control's coordinates; buttons are those held after the event.
    void OnMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     QPoint pos);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void OnMouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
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
    void SpotLeaving(HotSpot* spot) override;
    void HitTest(QPoint p);
    void LeftButtonDown(QMouseEvent* event);
    bool IsUnderPointer(QMouseEvent* event) const;
    bool ToolTipEvent(QHelpEvent* event);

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
