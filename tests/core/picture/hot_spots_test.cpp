// The collection: ownership, priority of overlapping spots, the region cache, copying.
#include "core/picture/hot_spot_image.h"
#include "core/picture/hot_spots.h"
#include "core/platform/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zappit {
namespace {

HotSpot* AddSpot(HotSpots& spots, SpotShape shape, QList<qint32> coords, qint32 tag = 0) {
    HotSpot* spot = spots.Add(std::make_unique<HotSpot>(shape));
    spot->Coords = std::move(coords);
    spot->Tag = tag;
    return spot;
}

// Records what the collection tells its image, and what the collection looked like at that moment.
class RecordingImage : public IHotSpotImage {
public:
    void SpotLeaving(HotSpot* spot) override {
        tags.push_back(spot->Tag);
        stillListed.push_back(spots && spots->IndexOf(spot) >= 0);
    }
    HotSpots* spots = nullptr;
    std::vector<qint32> tags;
    std::vector<bool> stillListed;
};

TEST(HotSpots, NewSpotDefaults) {
    HotSpot rectangle(spRectangle);
    EXPECT_EQ(rectangle.Coords, QList<qint32>({0, 0, 0, 0}));
    EXPECT_TRUE(rectangle.Enabled);
    EXPECT_EQ(rectangle.Tag, 0);
    EXPECT_TRUE(rectangle.Hint.isEmpty());
    EXPECT_EQ(rectangle.maskItem(), nullptr);
    EXPECT_TRUE(HotSpot(spPolygon).Coords.isEmpty());
}

TEST(HotSpots, IndexAtPrefersLowerIndexAndSkipsDisabledSpots) {
    HotSpots spots;
    AddSpot(spots, spRectangle, {0, 0, 50, 50});
    AddSpot(spots, spEllipse, {20, 20, 80, 80});
    AddSpot(spots, spPolygon, {40, 40, 100, 40, 100, 100, 40, 100});
    EXPECT_EQ(spots.IndexAt({45, 45}), 0);
    EXPECT_EQ(spots.IndexAt({60, 60}), 1);
    EXPECT_EQ(spots.IndexAt({95, 95}), 2);
    EXPECT_EQ(spots.IndexAt({200, 200}), -1);
    EXPECT_EQ(spots.SpotAt({200, 200}), nullptr);
    spots.Items(0)->Enabled = false;
    EXPECT_EQ(spots.IndexAt({45, 45}), 1);
    EXPECT_EQ(spots.SpotAt({45, 45}), spots.Items(1));
}

TEST(HotSpots, SweepKeepsRegionsOnlyForSpotsThatHeldTheLastPoint) {
    HotSpots spots;
    AddSpot(spots, spPolygon, {0, 0, 10, 0, 10, 10, 0, 10});
    AddSpot(spots, spEllipse, {20, 0, 30, 10});
    AddSpot(spots, spPolygon, {40, 0, 50, 0, 50, 10, 40, 10});
    for (int x = 0; x < 50; ++x)
        spots.IndexAt({x, 5});
    EXPECT_FALSE(spots.Items(0)->HasCachedRegion());
    EXPECT_FALSE(spots.Items(1)->HasCachedRegion());
    EXPECT_TRUE(spots.Items(2)->HasCachedRegion());
    spots.IndexAt({5, 5});
    EXPECT_TRUE(spots.Items(0)->HasCachedRegion());
}

TEST(HotSpots, RemoveLetsTheImageForgetTheSpotFirstAndDoesNotFreeIt) {
    RecordingImage image;
    HotSpots spots(&image);
    image.spots = &spots;
    AddSpot(spots, spRectangle, {0, 0, 1, 1}, 1);
    HotSpot* second = AddSpot(spots, spRectangle, {0, 0, 1, 1}, 2);
    std::unique_ptr<HotSpot> removed(spots.Remove(second));
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(image.tags, std::vector<qint32>({2}));
    EXPECT_EQ(image.stillListed, std::vector<bool>({true}));
    EXPECT_EQ(spots.Count(), 1);
    EXPECT_EQ(removed->Owner(), nullptr);
}

TEST(HotSpots, ClearFreesFromTheEndAndDestroyedSpotsLeaveTheirCollection) {
    RecordingImage image;
    HotSpots spots(&image);
    for (qint32 tag = 1; tag <= 3; ++tag)
        AddSpot(spots, spRectangle, {}, tag);
    delete spots.Items(1);
    EXPECT_EQ(spots.Count(), 2);
    EXPECT_EQ(spots.Items(1)->Tag, 3);
    spots.Clear();
    EXPECT_EQ(spots.Count(), 0);
    EXPECT_EQ(image.tags, std::vector<qint32>({2, 3, 1}));
}

TEST(HotSpots, AddTakesTheSpotOverFromAnotherCollection) {
    HotSpots first, second;
    HotSpot* spot = AddSpot(first, spRectangle, {0, 0, 5, 5});
    std::unique_ptr<HotSpot> moving(first.Remove(spot));
    second.Add(std::move(moving));
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(second.Count(), 1);
    EXPECT_EQ(spot->Owner(), &second);
}

TEST(HotSpots, AssignCopiesEverySpotWithItsMaskItem) {
    HotSpots source;
    HotSpot* a = AddSpot(source, spEllipse, {1, 2, 3, 4}, 7);
    a->Hint = "volume";
    a->Enabled = false;
    MaskItem item;
    item.States = 0x03;
    item.Origins = {QPoint(5, 6), QPoint(-7, 8)};
    a->SetMaskItem(item);
    AddSpot(source, spPolygon, {0, 0, 9, 0, 0, 9}, -1);

    HotSpots copy;
    AddSpot(copy, spRectangle, {}, 99);
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const HotSpot& from = *source.Items(i);
        const HotSpot& to = *copy.Items(i);
        EXPECT_NE(&from, &to);
        EXPECT_EQ(to.Owner(), &copy);
        EXPECT_EQ(to.Shape, from.Shape);
        EXPECT_EQ(to.Coords, from.Coords);
        EXPECT_EQ(to.Hint, from.Hint);
        EXPECT_EQ(to.Tag, from.Tag);
        EXPECT_EQ(to.Enabled, from.Enabled);
    }
    ASSERT_NE(copy.Items(0)->maskItem(), nullptr);
    EXPECT_EQ(*copy.Items(0)->maskItem(), item);
    EXPECT_EQ(copy.Items(1)->maskItem(), nullptr);
}

TEST(HotSpots, AssignFromNothingFailsAndFromItselfKeepsTheSpots) {
    HotSpots spots;
    AddSpot(spots, spRectangle, {0, 0, 5, 5});
    try {
        spots.Assign(nullptr);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Cannot assign a nil to a THotSpots");
    }
    spots.Assign(&spots);
    EXPECT_EQ(spots.Count(), 1);
}

TEST(HotSpots, MaskItemWithoutStatesRemovesItAndCopyFromLeavesItAlone) {
    HotSpot spot(spRectangle);
    MaskItem item;
    item.States = 0x01;
    spot.SetMaskItem(item);
    ASSERT_NE(spot.maskItem(), nullptr);
    HotSpot other(spEllipse);
    spot.CopyFrom(other);
    EXPECT_NE(spot.maskItem(), nullptr);
    EXPECT_EQ(spot.Shape, spEllipse);
    spot.SetMaskItem(MaskItem{});
    EXPECT_EQ(spot.maskItem(), nullptr);
}

} // namespace
} // namespace zappit
