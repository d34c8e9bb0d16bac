// Control-to-picture arithmetic.
#include "core/picture/image_mapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace zappit {
namespace {

// Worked case: 93 * 185 = 17205, and 17205 / 186 = 92.5, which rounds away from zero to 93; 94
// gives 93.49, so also 93. A zero divisor or a result outside qint32 gives -1. hi * hi / hi still
// comes out exact, so the product does not overflow before the division.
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
        EXPECT_EQ(mulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
}

TEST(ImageMapping, StretchedRemoteMapsControlPixelsToPicturePixels) {
    // Stretched, dest is the whole control. x maps as x * 185 / 186, so 185 gives 184.005, which
    // rounds to 184.
    const ImageMapping mapping = ImageMapping::make({185, 655}, {186, 656}, true, true);
    EXPECT_EQ(mapping.dest, QRect(0, 0, 186, 656));
    EXPECT_EQ(mapping.controlToImage({93, 0}), QPoint(93, 0));
    EXPECT_EQ(mapping.controlToImage({94, 0}), QPoint(93, 0));
    EXPECT_EQ(mapping.controlToImage({185, 655}), QPoint(184, 654));
    EXPECT_EQ(mapping.controlToImage({0, 0}), QPoint(0, 0));
}

TEST(ImageMapping, CentredAndPlainPlacement) {
    // Not stretched but centred: (151 - 100) / 2 = 25.5 truncates to 25, and points left of dest
    // map to negative picture coordinates.
    const ImageMapping centred = ImageMapping::make({100, 100}, {151, 100}, false, true);
    EXPECT_EQ(centred.dest, QRect(25, 0, 100, 100));
    EXPECT_EQ(centred.controlToImage({25, 0}), QPoint(0, 0));
    EXPECT_EQ(centred.controlToImage({24, 0}), QPoint(-1, 0));
    // A picture larger than its control: the halves truncate towards zero.
    EXPECT_EQ(ImageMapping::make({151, 151}, {100, 100}, false, true).dest.topLeft(), QPoint(-25, -25));
    // Neither stretched nor centred, the picture sits at the origin at its own size.
    EXPECT_EQ(ImageMapping::make({100, 100}, {151, 100}, false, false).dest, QRect(0, 0, 100, 100));
}

TEST(ImageMapping, ZeroWidthControlMapsEveryXToMinusOne) {
    // A control width of zero makes the x division fail, giving -1. y still maps, with 10 * 655 /
    // 656 rounding to 10.
    const ImageMapping mapping = ImageMapping::make({185, 655}, {0, 656}, true, false);
    for (int x : {-5, 0, 1, 93, 500})
        EXPECT_EQ(mapping.controlToImage({x, 10}).x(), -1);
    EXPECT_EQ(mapping.controlToImage({0, 10}).y(), 10);
}

TEST(ImageMapping, ImageRectangleCoversItsScaledPixels) {
    const ImageMapping mapping = ImageMapping::make({50, 50}, {100, 100}, true, false);
    EXPECT_EQ(mapping.imageToControl(QRect(10, 10, 30, 30)), QRect(20, 20, 60, 60));
    const ImageMapping odd = ImageMapping::make({185, 655}, {186, 656}, true, false);
    // At this uneven ratio the result must cover every picture pixel, reaching at least the scaled
    // edges.
    const QRect r = odd.imageToControl(QRect(74, 237, 42, 42));
    EXPECT_LE(r.left(), 74);
    EXPECT_GE(r.right(), 116);
}

} // namespace
} // namespace zappit
