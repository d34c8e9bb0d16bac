// The remote's picture on screens of any scale: drawn afresh for the screen's pixels, not a 1x bitmap
// stretched, with the logical size and the spots where they were.
#include "ui/picture/clickable_picture.h"
#include "assets/remote_assets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace zappit {
namespace {

// The remote as the main window shows it: the 185 x 655 picture stretched over 186 x 656.
class ClickablePictureScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.resize(186, 656);
        image.setStretch(true);
        image.setCenter(true);
        image.setPicture(RemoteAssets::picture());
        image.setPictureRenderer(&RemoteAssets::pictureAt);
    }

    // The control painted into an image of this device pixel ratio, as a screen of that scale shows it.
    QImage Rendered(qreal ratio) {
        QImage target((QSizeF(image.size()) * ratio).toSize(), QImage::Format_RGB32);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::magenta);
        image.render(&target);
        return target;
    }

    ClickablePicture image;
};

// The squared differences between neighbouring pixels, summed over the number pad (its keys' edges
// and digits), in the picture painted at this ratio. Where edges are as sharp in device pixels as at
// 1x, twice the pixels across a picture give twice the sum: every edge is crossed by twice as many
// rows, each with the same steep steps. A 1x picture stretched to 2x gives less: twice the rows, but
// each step spread over two pixels of about half the height.
double EdgeEnergy(const QImage& painted, qreal ratio) {
    const QRect pad = QRectF(QPointF(10, 380) * ratio, QPointF(178, 525) * ratio).toRect();
    double sum = 0;
    for (int y = pad.top(); y < pad.bottom(); ++y) {
        for (int x = pad.left(); x < pad.right(); ++x) {
            const int here = qGray(painted.pixel(x, y));
            const int right = qGray(painted.pixel(x + 1, y));
            const int below = qGray(painted.pixel(x, y + 1));
            sum += double(right - here) * (right - here) + double(below - here) * (below - here);
        }
    }
    return sum;
}

TEST_F(ClickablePictureScaleTest, EachScaleGetsAPictureDrawnForItsPixelsThatKeepsItsLogicalSize) {
    const struct {
        qreal ratio;
        QSize pixels;
    } rows[] = {{1.25, {233, 820}}, {1.5, {279, 984}}, {2.0, {372, 1312}}, {3.0, {558, 1968}}};
    for (const auto& row : rows) {
        const QImage picture = image.pictureFor(row.ratio);
        EXPECT_EQ(picture.size(), row.pixels) << row.ratio;
        EXPECT_EQ(picture.devicePixelRatio(), row.ratio);
        EXPECT_NEAR(picture.deviceIndependentSize().width(), 186, 0.5) << row.ratio;
        EXPECT_NEAR(picture.deviceIndependentSize().height(), 656, 0.5) << row.ratio;
    }
    // At 1x the stored picture is shown, as ever; the spots stay in its coordinates at every scale.
    EXPECT_EQ(image.pictureFor(1.0).size(), QSize(185, 655));
    EXPECT_EQ(image.picture().size(), QSize(185, 655));
    EXPECT_EQ(image.imageMapping().dest, QRect(0, 0, 186, 656));
}

TEST_F(ClickablePictureScaleTest, At2xTheControlPaintsTwiceThePixelsAndAButtonEdgeIsAsSharpAsAt1x) {
    const QImage one = Rendered(1.0);
    const QImage two = Rendered(2.0);
    ASSERT_EQ(one.size(), QSize(186, 656));
    ASSERT_EQ(two.size(), QSize(372, 1312));
    // What is painted at 2x is the picture drawn for 2x, pixel for pixel (smooth drawing may round a
    // channel by a unit or two).
    const QImage drawn = image.pictureFor(2.0);
    int largest = 0;
    for (int y = 0; y < two.height(); y += 7) {
        for (int x = 0; x < two.width(); x += 5) {
            const QRgb a = two.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(largest, 3);

    // Button edges at 2x are as sharp in device pixels as at 1x.
    const double energy1 = EdgeEnergy(one, 1.0);
    const double energy2 = EdgeEnergy(two, 2.0);
    EXPECT_GE(energy2, 2.0 * energy1) << "1x: " << energy1 << ", 2x: " << energy2;

    // The fault this guards against: the 1x picture stretched to 2x, as Qt shows it without the
    // renderer, fails that measure.
    image.setPictureRenderer({});
    const double stretched = EdgeEnergy(Rendered(2.0), 2.0);
    EXPECT_LT(stretched, 2.0 * energy1) << "1x: " << energy1 << ", 2x stretched: " << stretched;
}

// Run with two screens of 1x and 2x (the test clickable_picture_two_screens_test); skipped with one.
TEST(ClickablePictureTwoScreens, MovedToAScreenOfTwiceTheScaleTheRemoteIsDrawnAgainForIt) {
    QScreen* plain = nullptr;
    QScreen* fine = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == 1.0)
            plain = screen;
        else if (screen->devicePixelRatio() == 2.0)
            fine = screen;
    }
    if (!plain || !fine)
        GTEST_SKIP() << "needs a screen at 1x and one at 2x";

    ClickablePicture image;
    image.setStretch(true);
    image.setCenter(true);
    image.setPicture(RemoteAssets::picture());
    image.setPictureRenderer(&RemoteAssets::pictureAt);
    image.setGeometry(QRect(plain->geometry().topLeft() + QPoint(20, 20), QSize(186, 656)));
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    EXPECT_EQ(image.devicePixelRatioF(), 1.0);
    const QImage one = image.grab().toImage();
    ASSERT_EQ(one.size(), QSize(186, 656));

    QSignalSpy painted(&image, &ClickablePicture::painted);
    image.move(fine->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return image.screen() == fine; }, 5000));
    // The window is painted again on its new screen, without being asked to.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !painted.isEmpty(); }, 5000));
    EXPECT_EQ(image.devicePixelRatioF(), 2.0);
    const QImage two = image.grab().toImage();
    ASSERT_EQ(two.size(), QSize(372, 1312));
    EXPECT_GE(EdgeEnergy(two, 2.0), 2.0 * EdgeEnergy(one, 1.0));
}

} // namespace
} // namespace zappit
