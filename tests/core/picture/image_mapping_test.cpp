// Control-to-picture arithmetic.
#include "core/picture/image_mapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace zappit {
namespace {

TEST(ImageMapping, MulDivRoundsHalvesAwayFromZeroAndReportsFailureAsMinusOne) {
    constexpr qint32 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    struct Case {
        qint32 a, b, c, expected;
    };
    for (const Case& t :
         {Case{93, 185, 186, 93}, Case{94, 185, 186, 93}, Case{185, 185, 186, 184}, Case{-93, 185, 186, -93},
          Case{93, -185, 186, -93}, Case{93, 185, -186, -93}, Case{-93, -185, -186, -93}, Case{1, 1, 2, 1},
          Case{-1, 1, 2, -1}, Case{1, 1, 3, 0}, Case{5, 7, 0, -1}, Case{hi, hi, 1, -1}, Case{lo, -1, 1, -1},
          Case{lo, 1, -1, -1}, Case{lo, 1, 1, lo}, Case{hi, hi, hi, hi}, Case{lo, lo, lo, lo}})
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
}

TEST(ImageMapping, StretchedRemoteMapsControlPixelsToPicturePixels) {
    const ImageMapping mapping = ImageMapping::Make({185, 655}, {186, 656}, true, true);
    EXPECT_EQ(mapping.Dest, QRect(0, 0, 186, 656));
    EXPECT_EQ(mapping.ControlToImage({93, 0}), QPoint(93, 0));
    EXPECT_EQ(mapping.ControlToImage({94, 0}), QPoint(93, 0));
    EXPECT_EQ(mapping.ControlToImage({185, 655}), QPoint(184, 654));
    EXPECT_EQ(mapping.ControlToImage({0, 0}), QPoint(0, 0));
}

TEST(ImageMapping, CentredAndPlainPlacement) {
    const ImageMapping centred = ImageMapping::Make({100, 100}, {151, 100}, false, true);
    EXPECT_EQ(centred.Dest, QRect(25, 0, 100, 100));
    EXPECT_EQ(centred.ControlToImage({25, 0}), QPoint(0, 0));
    EXPECT_EQ(centred.ControlToImage({24, 0}), QPoint(-1, 0));
    // A picture larger than its control: the halves truncate towards zero.
    EXPECT_EQ(ImageMapping::Make({151, 151}, {100, 100}, false, true).Dest.topLeft(), QPoint(-25, -25));
    EXPECT_EQ(ImageMapping::Make({100, 100}, {151, 100}, false, false).Dest, QRect(0, 0, 100, 100));
}

TEST(ImageMapping, ZeroWidthControlMapsEveryXToMinusOne) {
    const ImageMapping mapping = ImageMapping::Make({185, 655}, {0, 656}, true, false);
    for (int x : {-5, 0, 1, 93, 500})
        EXPECT_EQ(mapping.ControlToImage({x, 10}).x(), -1);
    EXPECT_EQ(mapping.ControlToImage({0, 10}).y(), 10);
}

TEST(ImageMapping, ImageRectangleCoversItsScaledPixels) {
    const ImageMapping mapping = ImageMapping::Make({50, 50}, {100, 100}, true, false);
    EXPECT_EQ(mapping.ImageToControl(QRect(10, 10, 30, 30)), QRect(20, 20, 60, 60));
    const ImageMapping odd = ImageMapping::Make({185, 655}, {186, 656}, true, false);
    const QRect r = odd.ImageToControl(QRect(74, 237, 42, 42));
    EXPECT_LE(r.left(), 74);
    EXPECT_GE(r.right(), 116);
}

} // namespace
} // namespace zappit
