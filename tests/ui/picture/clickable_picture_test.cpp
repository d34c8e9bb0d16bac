// The hot-spot image control as a widget: pointer tracking, cursors, events, clicks and highlights.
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

const QColor Grey(128, 128, 128);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

void Send(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}
void Move(QWidget& w, QPoint pos, Qt::MouseButtons held = Qt::NoButton) {
    Send(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}
void Press(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonPress, pos, button, button);
}
void Release(QWidget& w, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

HotSpot* AddSpot(ClickablePicture& image, SpotShape shape, QList<qint32> coords) {
    HotSpot* spot = image.hotSpots().Add(std::make_unique<HotSpot>(shape));
    spot->Coords = std::move(coords);
    return spot;
}

QImage Filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 100 x 100 grey picture, shown unscaled in a control of the same size.
class HotImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.resize(100, 100);
        image.SetPicture(Filled({100, 100}, Grey));
    }
    QColor PixelAt(QPoint p) { return image.grab().toImage().pixelColor(p); }

    ClickablePicture image;
};

TEST_F(HotImageTest, DefaultsOfANewControl) {
    EXPECT_TRUE(image.HotAreasOnly());
    EXPECT_EQ(image.HotCursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(image.NormalCursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(image.HotSpotIndex(), -1);
    EXPECT_NE(image.hotSpots().Image(), nullptr);
    EXPECT_FALSE(image.Pressed());
}

TEST_F(HotImageTest, MovingBetweenSpotsSelectsEachOnceAndSwitchesTheCursor) {
    HotSpot* left = AddSpot(image, spRectangle, {10, 10, 40, 40});
    HotSpot* right = AddSpot(image, spRectangle, {40, 10, 70, 40});
    QSignalSpy selected(&image, &ClickablePicture::OnSelectSpot);

    Move(image, {20, 20});
    Move(image, {25, 25});
    Move(image, {39, 20});
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].value<HotSpot*>(), left);
    EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);

    Move(image, {40, 20});
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[1][0].value<HotSpot*>(), right);
    EXPECT_EQ(image.HotSpotIndex(), 1);

    Move(image, {90, 90});
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected[2][0].value<HotSpot*>(), nullptr);
    EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(image.HotSpotIndex(), -1);
}

TEST_F(HotImageTest, StretchedPictureIsHitInPictureCoordinates) {
    image.SetPicture(Filled({50, 50}, Grey));
    image.SetStretch(true);
    AddSpot(image, spEllipse, {0, 0, 50, 50});
    Move(image, {50, 50});
    EXPECT_EQ(image.HotSpotIndex(), 0);
    Move(image, {3, 3});
    EXPECT_EQ(image.HotSpotIndex(), -1);
}

TEST_F(HotImageTest, CursorSetOverASpotShowsOnlyAfterLeavingTheSpots) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    Move(image, {20, 20});
    image.SetCursor(QCursor(Qt::CrossCursor));
    EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);
    Move(image, {80, 80});
    EXPECT_EQ(image.cursor().shape(), Qt::CrossCursor);
}

TEST_F(HotImageTest, OwnerSeesTheLastHitBeforeThePressCounts) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    std::vector<std::pair<qsizetype, bool>> seen;
    QObject::connect(&image, &ClickablePicture::OnMouseDown,
                     [&](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
                         seen.emplace_back(image.HotSpotIndex(), image.Pressed());
                     });
    Move(image, {20, 20});
    Press(image, {20, 20});
    EXPECT_TRUE(image.Pressed());
    Release(image, {20, 20});
    Press(image, {80, 80});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(qsizetype(0), false));
    EXPECT_EQ(seen[1], std::make_pair(qsizetype(-1), false));
}

TEST_F(HotImageTest, PressedSpotKeepsThePointerOverAnEarlierOverlappingSpot) {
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
    EXPECT_FALSE(image.Pressed());
}

TEST_F(HotImageTest, ClicksAreFilteredToTheSpotsWhileHotAreasOnly) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    struct Case {
        bool hotAreasOnly;
        QPoint at;
        int clicks;
    };
    for (const Case& c : {Case{true, {20, 20}, 1}, Case{true, {80, 80}, 0}, Case{false, {80, 80}, 1},
                          Case{false, {20, 20}, 1}}) {
        SCOPED_TRACE(c.at.x());
        image.SetHotAreasOnly(c.hotAreasOnly);
        QSignalSpy clicks(&image, &ClickablePicture::OnClick);
        QSignalSpy downs(&image, &ClickablePicture::OnMouseDown);
        QSignalSpy ups(&image, &ClickablePicture::OnMouseUp);
        Move(image, c.at);
        Press(image, c.at);
        Release(image, c.at);
        EXPECT_EQ(clicks.size(), c.clicks);
        EXPECT_EQ(downs.size(), 1);
        EXPECT_EQ(ups.size(), 1);
    }
}

TEST_F(HotImageTest, ClickThroughTheWindowSystemFindsTheSpotAtThePress) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    qsizetype seen = -2;
    QObject::connect(&image, &ClickablePicture::OnMouseDown,
                     [&](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {
                         seen = image.HotSpotIndex();
                     });
    QSignalSpy clicks(&image, &ClickablePicture::OnClick);
    QTest::mouseClick(&image, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(HotImageTest, ReleaseOutsideTheControlIsNoClick) {
    image.SetHotAreasOnly(false);
    QSignalSpy clicks(&image, &ClickablePicture::OnClick);
    Press(image, {20, 20});
    Move(image, {150, 20}, Qt::LeftButton);
    Release(image, {150, 20});
    EXPECT_EQ(clicks.size(), 0);
}

TEST_F(HotImageTest, SecondPressOfADoubleClickIsAPressAsWell) {
    AddSpot(image, spRectangle, {10, 10, 40, 40});
    QSignalSpy downs(&image, &ClickablePicture::OnMouseDown);
    QSignalSpy doubles(&image, &ClickablePicture::OnDblClick);
    Move(image, {20, 20});
    Press(image, {20, 20});
    Release(image, {20, 20});
    Send(image, QEvent::MouseButtonDblClick, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    Release(image, {20, 20});
    EXPECT_EQ(downs.size(), 2);
    EXPECT_EQ(doubles.size(), 1);
}

TEST_F(HotImageTest, RemovingTheSpotUnderThePointerResetsTheControlFirst) {
    HotSpot* spot = AddSpot(image, spRectangle, {10, 10, 40, 40});
    Move(image, {20, 20});
    bool listedWhenReported = false;
    QObject::connect(&image, &ClickablePicture::OnSelectSpot, [&](HotSpot* now) {
        EXPECT_EQ(now, nullptr);
        listedWhenReported = image.hotSpots().IndexOf(spot) >= 0;
    });
    std::unique_ptr<HotSpot> removed(image.hotSpots().Remove(spot));
    EXPECT_TRUE(listedWhenReported);
    EXPECT_EQ(image.hotSpot(), nullptr);
    EXPECT_EQ(image.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(image.hotSpots().Count(), 0);
}

TEST_F(HotImageTest, SpotBeneathARemovedOneIsFoundWithoutMovingThePointer) {
    HotSpot* top = AddSpot(image, spRectangle, {10, 10, 40, 40});
    HotSpot* beneath = AddSpot(image, spEllipse, {0, 0, 50, 50});
    Move(image, {20, 20});
    ASSERT_EQ(image.hotSpot(), top);
    std::unique_ptr<HotSpot> removed(image.hotSpots().Remove(top));
    Move(image, {20, 20});
    EXPECT_EQ(image.hotSpot(), beneath);
    // Reloading the spots drops the hot spot as well.
    image.hotSpots().ReadSpots(QByteArray::fromHex("0000000000000000"));
    EXPECT_EQ(image.hotSpot(), nullptr);
}

TEST_F(HotImageTest, TooltipShowsTheSpotHintAsTheOwnerChangesIt) {
    AddSpot(image, spRectangle, {10, 10, 40, 40})->Hint = "Volume";
    image.SetHint("Remote");
    QObject::connect(&image, &ClickablePicture::OnGetHintText, [](HotSpot*, QString& text) { text += " +"; });
    image.show();
    auto tooltipAt = [&](QPoint p) {
        Move(image, p);
        QHelpEvent help(QEvent::ToolTip, p, image.mapToGlobal(p));
        QApplication::sendEvent(&image, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltipAt({20, 20}), "Volume +");
    EXPECT_EQ(tooltipAt({80, 80}), "Remote");
    QToolTip::hideText();
}

// Highlights: the mask picture holds a red hover image at 0, 0 and a blue pressed image at 30, 0.
class HighlightTest : public HotImageTest {
protected:
    void SetUp() override {
        HotImageTest::SetUp();
        QImage mask = Filled({60, 30}, Red);
        QPainter(&mask).fillRect(30, 0, 30, 30, Blue);
        image.SetMaskPicture(mask);
    }
    MaskItem Item(quint8 states) {
        MaskItem item;
        item.States = states;
        item.Origins = {QPoint(0, 0), QPoint(30, 0)};
        return item;
    }
};

TEST_F(HighlightTest, HoverAndPressedImagesAppearWhereTheMaskItemSays) {
    AddSpot(image, spRectangle, {10, 10, 40, 40})->SetMaskItem(Item(0x03));
    EXPECT_EQ(PixelAt({20, 20}), Grey);
    Move(image, {20, 20});
    EXPECT_EQ(PixelAt({20, 20}), Red);
    EXPECT_EQ(PixelAt({45, 20}), Grey);
    Press(image, {20, 20});
    EXPECT_EQ(PixelAt({20, 20}), Blue);
    // Dragged off the spot, the pressed image gives way to the hover image.
    Move(image, {80, 80}, Qt::LeftButton);
    EXPECT_EQ(PixelAt({20, 20}), Red);
    Move(image, {20, 20}, Qt::LeftButton);
    EXPECT_EQ(PixelAt({20, 20}), Blue);
    Release(image, {20, 20});
    EXPECT_EQ(PixelAt({20, 20}), Red);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&image, &leave);
    EXPECT_EQ(PixelAt({20, 20}), Grey);
    EXPECT_FALSE(image.HighlightShown());
}

TEST_F(HighlightTest, HoverImageStandsInForAMissingPressedImage) {
    AddSpot(image, spRectangle, {10, 10, 40, 40})->SetMaskItem(Item(0x01));
    Move(image, {20, 20});
    Press(image, {20, 20});
    EXPECT_EQ(PixelAt({20, 20}), Red);
    EXPECT_EQ(image.highlightState(), hsHover);
}

TEST_F(HighlightTest, EllipseHighlightLeavesThePictureInTheCornersOfItsBox) {
    AddSpot(image, spEllipse, {10, 10, 40, 40})->SetMaskItem(Item(0x01));
    Move(image, {25, 25});
    EXPECT_EQ(PixelAt({25, 25}), Red);
    EXPECT_EQ(PixelAt({11, 11}), Grey);
    EXPECT_EQ(PixelAt({38, 38}), Grey);
}

TEST_F(HighlightTest, HighlightScalesWithAStretchedPicture) {
    image.SetPicture(Filled({50, 50}, Grey));
    image.SetStretch(true);
    AddSpot(image, spRectangle, {10, 10, 40, 40})->SetMaskItem(Item(0x01));
    Move(image, {50, 50});
    EXPECT_EQ(PixelAt({50, 50}), Red);
    EXPECT_EQ(PixelAt({22, 22}), Red);
    EXPECT_EQ(PixelAt({77, 77}), Red);
    EXPECT_EQ(PixelAt({17, 50}), Grey);
    EXPECT_EQ(PixelAt({83, 50}), Grey);
}

TEST_F(HighlightTest, DisablingTheControlOrRemovingTheSpotDropsTheHighlight) {
    HotSpot* spot = AddSpot(image, spRectangle, {10, 10, 40, 40});
    spot->SetMaskItem(Item(0x01));
    Move(image, {20, 20});
    image.setEnabled(false);
    EXPECT_FALSE(image.HighlightShown());
    image.setEnabled(true);
    Move(image, {21, 21});
    EXPECT_TRUE(image.HighlightShown());
    std::unique_ptr<HotSpot> removed(image.hotSpots().Remove(spot));
    EXPECT_EQ(image.HighlightSpot(), nullptr);
    EXPECT_FALSE(image.HighlightShown());
    EXPECT_EQ(PixelAt({20, 20}), Grey);
}

TEST_F(HighlightTest, TransparentMaskShowsTheBackgroundThroughItsKeyColour) {
    // The picture has its own alpha channel and keeps it; the mask's bottom-left white is see-through.
    image.SetPicture(Filled({100, 100}, Grey).convertToFormat(QImage::Format_ARGB32));
    QImage mask = Filled({30, 30}, Qt::white);
    QPainter(&mask).fillRect(10, 10, 10, 10, Red);
    image.SetMaskPicture(mask);
    AddSpot(image, spRectangle, {10, 10, 40, 40})->SetMaskItem(Item(0x01));
    Move(image, {25, 25});
    EXPECT_EQ(PixelAt({12, 12}), QColor(Qt::white));
    EXPECT_EQ(PixelAt({25, 25}), Red);

    image.SetTransparent(true);
    Move(image, {80, 80});
    Move(image, {25, 25});
    EXPECT_EQ(PixelAt({12, 12}), image.palette().window().color());
    EXPECT_EQ(PixelAt({25, 25}), Red);
    EXPECT_EQ(PixelAt({5, 5}), Grey);
}

TEST_F(HighlightTest, OwnerPaintsOverPictureAndHighlight) {
    AddSpot(image, spRectangle, {10, 10, 40, 40})->SetMaskItem(Item(0x01));
    QObject::connect(&image, &ClickablePicture::OnPaint, [](QPainter* p) { p->fillRect(15, 15, 5, 5, Qt::green); });
    Move(image, {30, 30});
    EXPECT_EQ(PixelAt({17, 17}), QColor(Qt::green));
    EXPECT_EQ(PixelAt({30, 30}), Red);
}

} // namespace
} // namespace zappit
