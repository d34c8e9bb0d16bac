/*
 * Describes the remote picture's buttons as a table of shapes and coordinate lists, which
 * AddRemoteSpots turns into spots. The table is walked in order. Each entry becomes a new TSpot of
 * its shape, handed to the THotSpots, with the entry's numbers copied into Coords and the next tag
 * counting up from 1. So the entry at index i always carries tag i + 1.
 */
#pragma once

// The 50 buttons of the remote picture (185 x 655): 39 rectangles, 10 polygons and 1 ellipse, each enabled,
// without a hint and tagged with its index plus one. Shared by the tests and the hit-test benchmark.

#include "HotImage/hot_spots.h"

#include <initializer_list>
#include <memory>

namespace zappit::testing {

struct TRemoteSpot {
    TSpotShape shape;
    std::initializer_list<qint32> coords;
};

// Order matters because it sets each tag: the first polygon is tag 1, the rectangle after it is
// tag 2, and the ellipse, the twenty-first entry, is tag 21.
inline const std::initializer_list<TRemoteSpot> RemoteSpots = {
    {spPolygon, {132, 194, 124, 208, 96, 202, 67, 207, 60, 194, 77, 184, 96, 182, 116, 185}},
    {spRectangle, {128, 18, 173, 34}},
    {spRectangle, {48, 543, 81, 577}},
    {spRectangle, {51, 578, 79, 610}},
    {spRectangle, {108, 545, 134, 575}},
    {spRectangle, {107, 580, 135, 612}},
    {spRectangle, {15, 559, 38, 589}},
    {spRectangle, {150, 560, 171, 587}},
    {spRectangle, {15, 496, 62, 519}},
    {spRectangle, {69, 495, 117, 519}},
    {spRectangle, {124, 496, 170, 519}},
    {spRectangle, {17, 461, 63, 484}},
    {spRectangle, {70, 460, 117, 482}},
    {spRectangle, {126, 460, 171, 484}},
    {spRectangle, {16, 424, 62, 448}},
    {spRectangle, {72, 424, 118, 448}},
    {spRectangle, {126, 424, 172, 448}},
    {spRectangle, {17, 388, 63, 411}},
    {spRectangle, {71, 388, 118, 411}},
    {spRectangle, {126, 388, 172, 411}},
    {spEllipse, {74, 237, 116, 279}},
    {spPolygon, {73, 303, 82, 282, 110, 282, 117, 303, 96, 307}},
    {spPolygon, {95, 211, 119, 219, 109, 239, 95, 234, 83, 240, 72, 218}},
    {spPolygon, {75, 246, 54, 236, 48, 261, 56, 287, 74, 270, 71, 259}},
    {spPolygon, {134, 235, 142, 261, 131, 289, 115, 270, 117, 259, 115, 248}},
    {spPolygon, {67, 313, 95, 319, 122, 313, 131, 327, 95, 337, 58, 328}},
    {spPolygon, {36, 263, 41, 288, 59, 308, 49, 323, 26, 296, 17, 261}},
    {spPolygon, {154, 264, 148, 288, 130, 306, 140, 323, 163, 298, 174, 266}},
    {spPolygon, {19, 255, 25, 220, 50, 198, 59, 210, 44, 230, 36, 255}},
    {spPolygon, {131, 212, 146, 231, 153, 257, 172, 256, 167, 225, 143, 195}},
    {spRectangle, {18, 151, 53, 167}},
    {spRectangle, {59, 153, 93, 168}},
    {spRectangle, {99, 154, 133, 169}},
    {spRectangle, {141, 155, 174, 170}},
    {spRectangle, {59, 120, 93, 135}},
    {spRectangle, {100, 121, 132, 135}},
    {spRectangle, {142, 122, 174, 136}},
    {spRectangle, {19, 84, 53, 102}},
    {spRectangle, {59, 88, 93, 102}},
    {spRectangle, {100, 89, 133, 103}},
    {spRectangle, {140, 89, 175, 103}},
    {spRectangle, {19, 50, 53, 68}},
    {spRectangle, {60, 55, 94, 70}},
    {spRectangle, {101, 55, 133, 71}},
    {spRectangle, {139, 56, 175, 71}},
    {spRectangle, {20, 13, 68, 33}},
    {spRectangle, {17, 356, 50, 369}},
    {spRectangle, {58, 356, 90, 370}},
    {spRectangle, {99, 356, 131, 370}},
    {spRectangle, {139, 356, 173, 370}},
};

// Appends without clearing, and tags restart at 1 on every call, so calling it twice on one
// THotSpots gives each tag to two spots.
inline void AddRemoteSpots(THotSpots& spots) {
    qint32 tag = 1;
    for (const TRemoteSpot& entry : RemoteSpots) {
        // The unique_ptr moves into spots, which owns the spot from here; the returned pointer is
        // used only to fill it in.
        TSpot* spot = spots.Add(std::make_unique<TSpot>(entry.shape));
        spot->Coords = QList<qint32>(entry.coords);
        spot->Tag = tag++;
    }
}

} // namespace zappit::testing
