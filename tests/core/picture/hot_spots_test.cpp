// The collection: ownership, priority of overlapping spots, the region cache, copying.
#include "core/picture/hot_spot_image.h"
#include "core/picture/hot_spots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zappit {
namespace {

// add takes ownership and returns the raw pointer, so coords and tag are set on the spot after it
// is already listed.
HotSpot* AddSpot(HotSpots& spots, SpotShape shape, QList<qint32> coords, qint32 tag = 0) {
    HotSpot* spot = spots.add(std::make_unique<HotSpot>(shape));
    spot->coords = std::move(coords);
    spot->tag = tag;
    return spot;
}

// Records what the collection tells its image, and what the collection looked like at that moment.
class RecordingImage : public IHotSpotImage {
public:
    // Records the tag, and whether the spot was still in the collection when the image was told,
    // which shows the order of notifying and unlisting.
    void spotLeaving(HotSpot* spot) override {
        tags.push_back(spot->tag);
        stillListed.push_back(spots && spots->indexOf(spot) >= 0);
    }
    HotSpots* spots = nullptr;
    std::vector<qint32> tags;
    std::vector<bool> stillListed;
};

TEST(HotSpots, NewSpotDefaults) {
    HotSpot rectangle(spRectangle);
    EXPECT_EQ(rectangle.coords, QList<qint32>({0, 0, 0, 0}));
    EXPECT_TRUE(rectangle.enabled);
    EXPECT_EQ(rectangle.tag, 0);
    EXPECT_TRUE(rectangle.hint.isEmpty());
    EXPECT_EQ(rectangle.maskItem(), nullptr);
    EXPECT_TRUE(HotSpot(spPolygon).coords.isEmpty());
}

// (45,45) lies in all three spots, and the lowest index wins. (60,60) is outside the rectangle but
// about 14 from the ellipse's centre (50,50), within its radius of 30. (95,95) lies only in the
// polygon.
TEST(HotSpots, IndexAtPrefersLowerIndexAndSkipsDisabledSpots) {
    HotSpots spots;
    AddSpot(spots, spRectangle, {0, 0, 50, 50});
    AddSpot(spots, spEllipse, {20, 20, 80, 80});
    AddSpot(spots, spPolygon, {40, 40, 100, 40, 100, 100, 40, 100});
    EXPECT_EQ(spots.indexAt({45, 45}), 0);
    EXPECT_EQ(spots.indexAt({60, 60}), 1);
    EXPECT_EQ(spots.indexAt({95, 95}), 2);
    EXPECT_EQ(spots.indexAt({200, 200}), -1);
    EXPECT_EQ(spots.spotAt({200, 200}), nullptr);
    spots.items(0)->enabled = false;
    EXPECT_EQ(spots.indexAt({45, 45}), 1);
    EXPECT_EQ(spots.spotAt({45, 45}), spots.items(1));
}

// The sweep ends at x = 49, inside the third spot only, so only that spot keeps a cached region;
// testing (5,5) afterwards builds one for the first spot again.
TEST(HotSpots, SweepKeepsRegionsOnlyForSpotsThatHeldTheLastPoint) {
    HotSpots spots;
    AddSpot(spots, spPolygon, {0, 0, 10, 0, 10, 10, 0, 10});
    AddSpot(spots, spEllipse, {20, 0, 30, 10});
    AddSpot(spots, spPolygon, {40, 0, 50, 0, 50, 10, 40, 10});
    for (int x = 0; x < 50; ++x)
        spots.indexAt({x, 5});
    EXPECT_FALSE(spots.items(0)->hasCachedRegion());
    EXPECT_FALSE(spots.items(1)->hasCachedRegion());
    EXPECT_TRUE(spots.items(2)->hasCachedRegion());
    spots.indexAt({5, 5});
    EXPECT_TRUE(spots.items(0)->hasCachedRegion());
}

// The image hears of the spot while it is still listed. remove hands back the pointer without
// freeing it and clears its owner.
TEST(HotSpots, RemoveLetsTheImageForgetTheSpotFirstAndDoesNotFreeIt) {
    RecordingImage image;
    HotSpots spots(&image);
    image.spots = &spots;
    AddSpot(spots, spRectangle, {0, 0, 1, 1}, 1);
    HotSpot* second = AddSpot(spots, spRectangle, {0, 0, 1, 1}, 2);
    std::unique_ptr<HotSpot> removed(spots.remove(second));
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(image.tags, std::vector<qint32>({2}));
    EXPECT_EQ(image.stillListed, std::vector<bool>({true}));
    EXPECT_EQ(spots.count(), 1);
    EXPECT_EQ(removed->owner(), nullptr);
}

TEST(HotSpots, ClearFreesFromTheEndAndDestroyedSpotsLeaveTheirCollection) {
    RecordingImage image;
    HotSpots spots(&image);
    for (qint32 tag = 1; tag <= 3; ++tag)
        AddSpot(spots, spRectangle, {}, tag);
    // Deleting a listed spot directly notifies the image (tag 2) and unlists it, so the later spot
    // moves down to index 1.
    delete spots.items(1);
    EXPECT_EQ(spots.count(), 2);
    EXPECT_EQ(spots.items(1)->tag, 3);
    // clear then frees from the end, tag 3 before tag 1.
    spots.clear();
    EXPECT_EQ(spots.count(), 0);
    EXPECT_EQ(image.tags, std::vector<qint32>({2, 3, 1}));
}

TEST(HotSpots, AddTakesTheSpotOverFromAnotherCollection) {
    HotSpots first, second;
    HotSpot* spot = AddSpot(first, spRectangle, {0, 0, 5, 5});
    // remove clears the owner, and add on the second collection sets it to that collection.
    std::unique_ptr<HotSpot> moving(first.remove(spot));
    second.add(std::move(moving));
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(spot->owner(), &second);
}

TEST(HotSpots, MaskItemWithoutStatesRemovesIt) {
    HotSpot spot(spRectangle);
    MaskItem item;
    item.states = 0x01;
    spot.setMaskItem(item);
    ASSERT_NE(spot.maskItem(), nullptr);
    // A MaskItem whose states are zero removes the item rather than being stored.
    spot.setMaskItem(MaskItem{});
    EXPECT_EQ(spot.maskItem(), nullptr);
}

} // namespace
} // namespace zappit
