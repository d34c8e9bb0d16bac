// Which pixels each shape holds.
#include "core/picture/hot_spot.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace zappit {
namespace {

// Moves the coordinate list into a new spot of the given shape, so each test states shape and
// outline in one call.
std::unique_ptr<HotSpot> MakeSpot(SpotShape shape, QList<qint32> coords) {
    auto spot = std::make_unique<HotSpot>(shape);
    spot->coords = std::move(coords);
    return spot;
}

// Renders the shape over a small grid, one character a pixel, so a failure shows the whole picture.
std::string Raster(HotSpot& spot, int width, int height) {
    // Rows run top to bottom with x as the inner loop, and each row ends in a newline, so a 10 by
    // 8 grid gives 8 rows of 11 characters, 88 in all.
    std::string rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            rows += spot.containsPoint(QPoint(x, y)) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

struct PointCase {
    QPoint point;
    bool inside;
};

// Coordinates are left, top, right, bottom, and the right and bottom edges are left out: {10, 10,
// 20, 20} holds x and y from 10 to 19, so (20, 15) and (15, 20) miss.
TEST(SpotShape, RectangleHoldsLeftAndTopEdgesOnly) {
    auto spot = MakeSpot(spRectangle, {10, 10, 20, 20});
    for (const PointCase& c :
         {PointCase{{10, 10}, true}, PointCase{{19, 19}, true}, PointCase{{20, 15}, false},
          PointCase{{15, 20}, false}, PointCase{{9, 15}, false}, PointCase{{15, 9}, false}})
        EXPECT_EQ(spot->containsPoint(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

// A box whose right and bottom come before its left and top is not swapped round: it holds no
// pixel, unlike the reversed ellipse further down.
TEST(SpotShape, ReversedRectangleHoldsNothing) {
    auto spot = MakeSpot(spRectangle, {20, 20, 10, 10});
    EXPECT_FALSE(spot->containsPoint({15, 15}));
    EXPECT_FALSE(spot->containsPoint({10, 10}));
}

TEST(SpotShape, EllipseIsInscribedInItsBoxAndTouchesAllFourSides) {
    // A pixel is inside when its centre lies inside or on the ellipse->
    auto spot = MakeSpot(spEllipse, {1, 1, 9, 7});
    // The box gives centre (5, 4) and half-axes 4 and 3. In row 1 the pixel centres sit at y 1.5,
    // so x + 0.5 must lie within 4·√(1 − (2.5/3)²) ≈ 2.21 of 5, which leaves x 3 to 6.
    EXPECT_EQ(Raster(*spot, 10, 8), "..........\n"
                                    "...####...\n"
                                    "..######..\n"
                                    ".########.\n"
                                    ".########.\n"
                                    "..######..\n"
                                    "...####...\n"
                                    "..........\n");
}

TEST(SpotShape, RemoteConfirmEllipseEdges) {
    // The box 74..116 by 237..279 has centre (95, 258) and radius 21. Pixel (80, 243) has its
    // centre 14.5 off on both axes, and 2·(14.5/21)² ≈ 0.95 puts it inside; (78, 241) gives
    // 2·(16.5/21)² ≈ 1.23, which is outside.
    auto spot = MakeSpot(spEllipse, {74, 237, 116, 279});
    for (const PointCase& c :
         {PointCase{{95, 258}, true}, PointCase{{74, 258}, true}, PointCase{{115, 258}, true},
          PointCase{{95, 237}, true}, PointCase{{95, 278}, true}, PointCase{{73, 258}, false},
          PointCase{{116, 258}, false}, PointCase{{95, 279}, false}, PointCase{{74, 237}, false},
          PointCase{{115, 278}, false}, PointCase{{80, 243}, true}, PointCase{{78, 241}, false}})
        EXPECT_EQ(spot->containsPoint(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST(SpotShape, EllipseWithReversedOrFlatBox) {
    // The ellipse, unlike the rectangle, takes its corners in either order; a box of zero height
    // has no pixel centre inside it.
    auto reversed = MakeSpot(spEllipse, {9, 7, 1, 1});
    auto upright = MakeSpot(spEllipse, {1, 1, 9, 7});
    EXPECT_EQ(Raster(*reversed, 10, 8), Raster(*upright, 10, 8));
    auto flat = MakeSpot(spEllipse, {1, 4, 9, 4});
    EXPECT_EQ(Raster(*flat, 10, 8).find('#'), std::string::npos);
}

TEST(SpotShape, PolygonMatchesRectangleForTheSameCorners) {
    // Corners on whole coordinates fill the same pixels as the rectangle, so the polygon also
    // leaves out its right and bottom edges.
    auto polygon = MakeSpot(spPolygon, {2, 1, 7, 1, 7, 5, 2, 5});
    auto rectangle = MakeSpot(spRectangle, {2, 1, 7, 5});
    EXPECT_EQ(Raster(*polygon, 9, 7), Raster(*rectangle, 9, 7));
}

TEST(SpotShape, SelfCrossingPolygonLeavesAHoleWhereItOverlapsItself) {
    // A five-pointed star drawn in one stroke: its centre pentagon is covered twice and stays empty.
    auto star = MakeSpot(spPolygon, {50, 0, 79, 90, 2, 35, 98, 35, 21, 90});
    // (50, 50) lies in the centre pentagon, which is covered twice, as an odd-even fill gives;
    // (50, 95) lies below the lowest vertices at y 90.
    EXPECT_FALSE(star->containsPoint({50, 50}));
    EXPECT_TRUE(star->containsPoint({50, 10}));
    EXPECT_TRUE(star->containsPoint({10, 37}));
    EXPECT_TRUE(star->containsPoint({75, 80}));
    EXPECT_FALSE(star->containsPoint({50, 95}));
    // A square traced twice over covers everything twice: no pixel at all.
    auto twice = MakeSpot(spPolygon, {0, 0, 8, 0, 8, 8, 0, 8, 0, 0, 8, 0, 8, 8, 0, 8});
    EXPECT_EQ(Raster(*twice, 9, 9).find('#'), std::string::npos);
}

TEST(SpotShape, TriangleDiagonalEdge) {
    // The slanted edge is x + y = 6. Pixel centres lie on it where x + y = 5, so row 0 holds x 0
    // to 4 and row 5 holds nothing.
    auto triangle = MakeSpot(spPolygon, {0, 0, 6, 0, 0, 6});
    // Pixels whose centre lies on the slanted edge are outside.
    EXPECT_EQ(Raster(*triangle, 7, 7), "#####..\n"
                                       "####...\n"
                                       "###....\n"
                                       "##.....\n"
                                       "#......\n"
                                       ".......\n"
                                       ".......\n");
}

TEST(SpotShape, PolygonsThatEncloseNoAreaAreNeverHit) {
    // Outlines with no point, one point, two points and three collinear points; none of them
    // encloses any area, and the streamed size names the failing case.
    const QList<QList<qint32>> outlines = {{}, {3, 3}, {0, 0, 8, 8}, {0, 0, 4, 4, 8, 8}, {0, 4, 8, 4, 4, 4}};
    for (const QList<qint32>& coords : outlines) {
        auto spot = MakeSpot(spPolygon, coords);
        EXPECT_EQ(Raster(*spot, 10, 10).find('#'), std::string::npos) << coords.size();
    }
    // An odd count of coordinates leaves the last one out.
    auto odd = MakeSpot(spPolygon, {0, 0, 4, 0, 0, 4, 99});
    // Seven coordinates make three points. The trailing 99 is dropped, and the triangle (0,0),
    // (4,0), (0,4) still holds its corner.
    EXPECT_EQ(odd->pointCount(), 3);
    EXPECT_TRUE(odd->containsPoint({0, 0}));
}

TEST(SpotShape, ShapesWithMissingCoordinatesTreatThemAsZero) {
    for (SpotShape shape : {spRectangle, spEllipse}) {
        // With only two coordinates, right and bottom count as 0. The box runs from -10 to 0, so
        // it holds (-5, -5) but not (5, 5).
        auto spot = MakeSpot(shape, {-10, -10});
        EXPECT_TRUE(spot->containsPoint({-5, -5}));
        EXPECT_FALSE(spot->containsPoint({5, 5}));
    }
}

TEST(SpotShape, UnknownShapeHasNoRegionAndIsNeverHit) {
    // The value 7 is outside the named shapes, so no region is built and every point misses.
    auto spot = MakeSpot(static_cast<SpotShape>(7), {0, 0, 10, 10});
    EXPECT_FALSE(spot->createRegion().has_value());
    EXPECT_FALSE(spot->containsPoint({5, 5}));
}

TEST(SpotShape, ExtremeCoordinatesStayExact) {
    // The span from lo to hi is 2³² − 1, too wide for qint32. Even so, the left and top edges must
    // stay included and the right and bottom edges excluded.
    constexpr qint32 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    auto ellipse = MakeSpot(spEllipse, {lo, lo, hi, hi});
    EXPECT_TRUE(ellipse->containsPoint({0, 0}));
    EXPECT_FALSE(ellipse->containsPoint({lo, lo}));
    auto polygon = MakeSpot(spPolygon, {lo, lo, hi, lo, hi, hi, lo, hi});
    EXPECT_TRUE(polygon->containsPoint({0, 0}));
    EXPECT_TRUE(polygon->containsPoint({lo, lo}));
    EXPECT_FALSE(polygon->containsPoint({hi, hi}));
}

TEST(SpotShape, MissDropsTheCachedRegionAndHitKeepsIt) {
    // containsPoint builds the region on first use; a hit leaves it cached and a miss discards it.
    auto spot = MakeSpot(spPolygon, {0, 0, 10, 0, 10, 10, 0, 10});
    EXPECT_FALSE(spot->hasCachedRegion());
    EXPECT_TRUE(spot->containsPoint({5, 5}));
    EXPECT_TRUE(spot->hasCachedRegion());
    EXPECT_FALSE(spot->containsPoint({50, 5}));
    EXPECT_FALSE(spot->hasCachedRegion());
}

TEST(SpotShape, BoundingBoxOfEachShape) {
    // QRect takes x, y, width and height: {10, 20, 30, 60} is 20 wide and 40 high. The reversed
    // ellipse box gives the same rectangle. The polygon's x values 1..7 and y values 2..9 give
    // width 6 and height 7, and a rectangle of zero width is empty.
    EXPECT_EQ(MakeSpot(spRectangle, {10, 20, 30, 60})->createRegion()->boundingRect(), QRect(10, 20, 20, 40));
    EXPECT_EQ(MakeSpot(spEllipse, {30, 60, 10, 20})->createRegion()->boundingRect(), QRect(10, 20, 20, 40));
    EXPECT_EQ(MakeSpot(spPolygon, {5, 9, 1, 2, 7, 3})->createRegion()->boundingRect(), QRect(1, 2, 6, 7));
    EXPECT_TRUE(MakeSpot(spRectangle, {5, 5, 5, 9})->createRegion()->boundingRect().isEmpty());
}

} // namespace
} // namespace zappit
