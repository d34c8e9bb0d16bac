// The hot-spot image control as a widget: pointer tracking, cursors, events and highlights.
#include "ui/picture/clickable_picture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace zappit {
namespace {

// Pixels are compared with exact QColor equality, so this value must come back unchanged from an
// RGB32 picture and a grab.
const QColor Grey(128, 128, 128);

// Sends the event synchronously with sendEvent, so the control has handled it before the call
// returns. No window system is involved, so it works on a control that was never shown.
void Send(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}
// A move changes no button. The `held` buttons make it a drag, for example `Move(image, p,
// Qt::LeftButton)` after a press.
void Move(QWidget& w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
    Send(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}
// On a press the button that changed is also the only one held.
void Press(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonPress, pos, button, button);
}
// After a release no button is held.
void Release(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// The spot list takes ownership through the unique_ptr. The raw pointer stays valid while the spot
// is listed and lets tests compare against `hotSpot()` and signal arguments.
HotSpot* AddSpot(ClickablePicture& image, SpotShape shape, QList<qint32> coords) {
    HotSpot* spot = image.hotSpots().add(std::make_unique<HotSpot>(shape));
    spot->coords = std::move(coords);
    return spot;
}

QImage Filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 100 x 100 grey picture, shown unscaled in a control of the same size.
class ClickablePictureTest : public ::testing::Test {
protected:
    // The picture and the control have the same size and there is no stretch, so a control point
    // is the same point in picture coordinates.
    void SetUp() override {
        image.resize(100, 100);
        image.setPicture(Filled({100, 100}, Grey));
    }
    // The grab paints the control as it is now, including any highlight and anything drawn by
    // `painted` handlers.
    QColor PixelAt(QPoint p) { return image.grab().toImage().pixelColor(p); }

    ClickablePicture image;
};

TEST_F(ClickablePictureTest, DefaultsOfANewControl) {
    EXPECT_EQ(image.hotCursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(image.hotSpotIndex(), -1);
    EXPECT_NE(image.hotSpots().image(), nullptr);
    EXPECT_FALSE(image.pressed());
}

// Three moves inside the left spot give one signal, because it is emitted only when the spot under
// the pointer changes. The left rectangle excludes x = 40: (39, 20) hits left and (40, 20) hits
// right.
TEST_F(ClickablePictureTest, MovingBetweenSpotsSelectsEachOnceAndSwitchesTheCursor) {
    HotSpot* left = AddSpot(image, spRectangle, {10, 10, 40, 40});
    HotSpot* right = AddSpot(image, spRectangle, {40, 10, 70, 40});
    QSignalSpy selected(&image, &ClickablePicture::spotSelected);

    Move(image, {20, 20});
    Move(image, {25, 25});
    Move(image, {39, 20});
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].value<HotSpot*>(), left);
    EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);

    Move(image, {40, 20});
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[1][0].value<HotSpot*>(), right);
    EXPECT_EQ(image.hotSpotIndex(), 1);

    Move(image, {90, 90});
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected[2][0].value<HotSpot*>(), nullptr);
    EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(image.hotSpotIndex(), -1);
}

// The 50 x 50 picture is stretched to 100 x 100, so control (50, 50) is picture (25, 25), the
// ellipse's centre. Control (3, 3) is about picture (1, 1), inside the bounding box but outside
// the ellipse.
TEST_F(ClickablePictureTest, StretchedPictureIsHitInPictureCoordinates) {
    image.setPicture(Filled({50, 50}, Grey));
    image.setStretch(true);
    AddSpot(image, spEllipse, {0, 0, 50, 50});
    Move(image, {50, 50});
    EXPECT_EQ(image.hotSpotIndex(), 0);
    Move(image, {3, 3});
    EXPECT_EQ(image.hotSpotIndex(), -1);
}

// The handler records the hit and the pressed flag at the moment `mouseDown` is emitted. The
// second press at (80, 80) comes with no move, yet reports -1, so the press re-tests its own
// position. Both times `pressed()` is still false when the signal is emitted.
TEST_F(ClickablePictureTest, OwnerSeesTheLastHitBeforeThePressCounts) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    std::vector<std::pair<qsizetype, bool>> seen;
    QObject::connect(&image, &ClickablePicture::mouseDown,
                     [&](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
                         seen.emplace_back(image.hotSpotIndex(), image.pressed());
                     });
    Move(image, {20, 20});
    Press(image, {20, 20});
    EXPECT_TRUE(image.pressed());
    Release(image, {20, 20});
    Press(image, {80, 80});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(qsizetype(0), false));
    EXPECT_EQ(seen[1], std::make_pair(qsizetype(-1), false));
}

// Both rectangles cover x from 30 to 49. An unpressed hit there gives the earlier spot; here the
// pressed one wins.
TEST_F(ClickablePictureTest, PressedSpotKeepsThePointerOverAnEarlierOverlappingSpot) {
    HotSpot* earlier = AddSpot(image, spRectangle, {0, 50, 50, 100});
    HotSpot* pressed = AddSpot(image, spRectangle, {30, 50, 90, 100});
    Move(image, {70, 70});
    Press(image, {70, 70});
    Move(image, {40, 70}, Qt::LeftButton);
    EXPECT_EQ(image.hotSpot(), pressed);
    // Off the pressed spot the ordinary hit test takes over again.
    Move(image, {10, 70}, Qt::LeftButton);
    EXPECT_EQ(image.hotSpot(), earlier);
    // Back on the pressed spot, it takes the pointer again, overlap or not.
    Move(image, {40, 70}, Qt::LeftButton);
    EXPECT_EQ(image.hotSpot(), pressed);
    // Dragged out of the control, no spot is under the pointer.
    Move(image, {150, 70}, Qt::LeftButton);
    EXPECT_EQ(image.hotSpot(), nullptr);
    Release(image, {150, 70});
    EXPECT_FALSE(image.pressed());
}

// The spies are made inside the loop, so each pass counts only its own press and release.
TEST_F(ClickablePictureTest, PressAndReleaseAreReportedOnAndOffTheSpots) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    for (const QPoint at : {QPoint(20, 20), QPoint(80, 80)}) {
        SCOPED_TRACE(at.x());
        QSignalSpy downs(&image, &ClickablePicture::mouseDown);
        QSignalSpy ups(&image, &ClickablePicture::mouseUp);
        Move(image, at);
        Press(image, at);
        Release(image, at);
        EXPECT_EQ(downs.size(), 1);
        EXPECT_EQ(ups.size(), 1);
    }
}

// QTest::mouseClick sends no move before the press, so only the press can find the spot. The value
// -2 tells "never called" apart from the -1 of no spot.
TEST_F(ClickablePictureTest, ClickThroughTheWindowSystemFindsTheSpotAtThePress) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    qsizetype seen = -2;
    QObject::connect(&image, &ClickablePicture::mouseDown,
                     [&](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
                         seen = image.hotSpotIndex();
                     });
    QTest::mouseClick(&image, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(seen, 0);
}

// The window system turns a second quick press into MouseButtonDblClick instead of
// MouseButtonPress. It must still give `mouseDown`, making two in all.
TEST_F(ClickablePictureTest, SecondPressOfADoubleClickIsAPressAsWell) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    QSignalSpy downs(&image, &ClickablePicture::mouseDown);
    Move(image, {20, 20});
    Press(image, {20, 20});
    Release(image, {20, 20});
    Send(image, QEvent::MouseButtonDblClick, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    Release(image, {20, 20});
    EXPECT_EQ(downs.size(), 2);
}

// `remove` hands ownership back, and the unique_ptr deletes the spot at the end of the test. The
// handler checks that the reset is reported while the spot is still listed.
TEST_F(ClickablePictureTest, RemovingTheSpotUnderThePointerResetsTheControlFirst) {
    HotSpot* spot = AddSpot(image, spRectangle, {10, 10, 40, 40});
    Move(image, {20, 20});
    bool listedWhenReported = false;
    QObject::connect(&image, &ClickablePicture::spotSelected, [&](HotSpot* now) {
        EXPECT_EQ(now, nullptr);
        listedWhenReported = image.hotSpots().indexOf(spot) >= 0;
    });
    std::unique_ptr<HotSpot> removed(image.hotSpots().remove(spot));
    EXPECT_TRUE(listedWhenReported);
    EXPECT_EQ(image.hotSpot(), nullptr);
    EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(image.hotSpots().count(), 0);
}

TEST_F(ClickablePictureTest, SpotBeneathARemovedOneIsFoundWithoutMovingThePointer) {
    HotSpot* top = AddSpot(image, spRectangle, {10, 10, 40, 40});
    HotSpot* beneath = AddSpot(image, spEllipse, {0, 0, 50, 50});
    Move(image, {20, 20});
    ASSERT_EQ(image.hotSpot(), top);
    std::unique_ptr<HotSpot> removed(image.hotSpots().remove(top));
    // The move repeats the same position, so the pointer has not changed place. The hit test must
    // still skip the removed spot and find the ellipse beneath.
    Move(image, {20, 20});
    EXPECT_EQ(image.hotSpot(), beneath);
    // Reloading the spots drops the hot spot as well.
    image.hotSpots().readSpots(QByteArray::fromHex("0000000000000000"));
    EXPECT_EQ(image.hotSpot(), nullptr);
}

// The ToolTip help event is sent straight to the control. QToolTip::text() reads what was shown,
// and hideText() clears it so later tests start without a tooltip.
TEST_F(ClickablePictureTest, TooltipShowsTheSpotHint) {
    AddSpot(image, spRectangle, {10, 10, 40, 40})->hint = "Volume";
    image.show();
    auto tooltipAt = [&](QPoint p) {
        Move(image, p);
        QHelpEvent help(QEvent::ToolTip, p, image.mapToGlobal(p));
        QApplication::sendEvent(&image, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltipAt({20, 20}), "Volume");
    QToolTip::hideText();
}

// While disabled the highlight is dropped. The move after re-enabling is what brings it back.
TEST_F(ClickablePictureTest, DisablingTheControlOrRemovingTheSpotDropsTheHighlight) {
    HotSpot* spot = AddSpot(image, spRectangle, {10, 10, 40, 40});
    Move(image, {20, 20});
    ASSERT_EQ(image.highlightSpot(), spot);
    image.setEnabled(false);
    EXPECT_EQ(image.highlightSpot(), nullptr);
    image.setEnabled(true);
    Move(image, {21, 21});
    ASSERT_EQ(image.highlightSpot(), spot);
    std::unique_ptr<HotSpot> removed(image.hotSpots().remove(spot));
    EXPECT_EQ(image.highlightSpot(), nullptr);
    // No highlight is left in the painted pixels once the spot is gone.
    EXPECT_EQ(PixelAt({20, 20}), Grey);
}

// The handler paints after the picture, so its green square covers pixels 15 to 19. Point (30, 30)
// is outside the square and keeps the picture's colour.
TEST_F(ClickablePictureTest, OwnerPaintsOverThePicture) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    QObject::connect(&image, &ClickablePicture::painted,
                     [](QPainter* p) { p->fillRect(15, 15, 5, 5, Qt::green); });
    Move(image, {30, 30});
    EXPECT_EQ(PixelAt({17, 17}), QColor(Qt::green));
    EXPECT_EQ(PixelAt({30, 30}), Grey);
}

} // namespace
} // namespace zappit
