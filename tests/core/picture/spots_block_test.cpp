// The "Spots" and "MaskItems" blocks, byte for byte, and what reading does with damaged ones.
#include "core/picture/hot_spots.h"
#include "core/platform/error.h"
#include "support/remote_button_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace zappit {
namespace {

// Builds a block by hand, independently of the writer under test.
class Bytes {
public:
    Bytes& i32(qint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((quint32(v) >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes& u8(quint8 v) {
        data.append(char(v));
        return *this;
    }
    Bytes& text(const char* s) {
        data.append(s);
        return *this;
    }
    QByteArray data;
};

// Reads and expects "Stream read error".
template <typename Read> void ExpectReadError(Read read) {
    try {
        read();
        ADD_FAILURE() << "the block was read without an error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Stream read error");
    }
}

MaskItem Item(quint8 states, QPoint hover, QPoint pressed) {
    MaskItem item;
    item.States = states;
    item.Origins = {hover, pressed};
    return item;
}

void ExpectSameSpots(const HotSpots& a, const HotSpots& b) {
    ASSERT_EQ(a.Count(), b.Count());
    for (qsizetype i = 0; i < a.Count(); ++i) {
        const HotSpot& x = *a.Items(i);
        const HotSpot& y = *b.Items(i);
        EXPECT_EQ(x.Shape, y.Shape) << i;
        EXPECT_EQ(x.Coords, y.Coords) << i;
        EXPECT_EQ(x.Hint, y.Hint) << i;
        EXPECT_EQ(x.Tag, y.Tag) << i;
        EXPECT_EQ(x.Enabled, y.Enabled) << i;
        ASSERT_EQ(x.maskItem() != nullptr, y.maskItem() != nullptr) << i;
        if (x.maskItem()) {
            EXPECT_EQ(*x.maskItem(), *y.maskItem()) << i;
        }
    }
}

// A small collection with one of everything a block can carry.
void FillMixed(HotSpots& spots) {
    HotSpot* rectangle = spots.Add(std::make_unique<HotSpot>(spRectangle));
    rectangle->Coords = {-5, 10, 2147483647, -2147483647 - 1};
    rectangle->Tag = -42;
    rectangle->Hint = QByteArray("Lautst\xe4rke +", 12);
    rectangle->SetMaskItem(Item(0x01, {3, 4}, {0, 0}));
    HotSpot* ellipse = spots.Add(std::make_unique<HotSpot>(spEllipse));
    ellipse->Coords = {1, 2, 30, 40};
    ellipse->Enabled = false;
    HotSpot* polygon = spots.Add(std::make_unique<HotSpot>(spPolygon));
    polygon->Coords = {0, 0, 10, 0, 5, 8};
    polygon->Tag = 3;
    polygon->SetMaskItem(Item(0x03, {-1, 2}, {100, 200}));
}

TEST(SpotsBlock, RemoteLayoutBlockMatchesTheStoredLayout) {
    HotSpots spots;
    testing::AddRemoteSpots(spots);
    const QByteArray block = spots.WriteSpots();
    EXPECT_EQ(block.size(), 1676);
    EXPECT_EQ(block.first(30).toHex(' '), "00 00 00 00 32 00 00 00 00 01 00 00 00 01 00 00 00 00 08 00 00 00 "
                                          "84 00 00 00 c2 00 00 00");
}

TEST(SpotsBlock, RoundTripKeepsEverySpotAndMaskItemByteForByte) {
    HotSpots original;
    FillMixed(original);
    const QByteArray spotsBlock = original.WriteSpots();
    const QByteArray maskBlock = original.WriteMaskItems();

    HotSpots read;
    read.ReadSpots(spotsBlock);
    read.ReadMaskItems(maskBlock);
    ExpectSameSpots(original, read);
    EXPECT_EQ(read.WriteSpots(), spotsBlock);
    EXPECT_EQ(read.WriteMaskItems(), maskBlock);
    EXPECT_EQ(maskBlock.first(8).toHex(' '), "10 00 00 00 02 00 00 00");
}

TEST(SpotsBlock, ReadingClearsTheOldSpots) {
    HotSpots spots;
    FillMixed(spots);
    spots.ReadSpots(Bytes().i32(0).i32(0).data);
    EXPECT_EQ(spots.Count(), 0);
}

TEST(SpotsBlock, OldLayoutHasNoShapeBytesAndHoldsOnlyPolygons) {
    Bytes block;
    block.i32(3);
    for (qint32 tag = 1; tag <= 3; ++tag)
        block.i32(tag).u8(1).i32(0).i32(3).i32(0).i32(0).i32(tag).i32(0).i32(0).i32(tag);
    HotSpots spots;
    spots.ReadSpots(block.data);
    ASSERT_EQ(spots.Count(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        EXPECT_EQ(spots.Items(i)->Shape, spPolygon);
        EXPECT_EQ(spots.Items(i)->Tag, i + 1);
        EXPECT_EQ(spots.Items(i)->Coords, QList<qint32>({0, 0, i + 1, 0, 0, i + 1}));
    }
    // A negative count in the old layout means no spots.
    spots.ReadSpots(Bytes().i32(-4).data);
    EXPECT_EQ(spots.Count(), 0);
}

TEST(SpotsBlock, UnknownShapeIsReadLikeARectangleAndWrittenBackUnchanged) {
    const QByteArray block =
        Bytes().i32(0).i32(1).u8(9).i32(5).u8(0).i32(2).text("hi").i32(0).i32(0).i32(10).i32(10).data;
    HotSpots spots;
    spots.ReadSpots(block);
    ASSERT_EQ(spots.Count(), 1);
    EXPECT_EQ(spots.Items(0)->Shape, 9);
    EXPECT_EQ(spots.Items(0)->Hint, "hi");
    EXPECT_FALSE(spots.Items(0)->Enabled);
    EXPECT_EQ(spots.IndexAt({5, 5}), -1);
    EXPECT_EQ(spots.WriteSpots(), block);
}

struct MaskCase {
    const char* name;
    QByteArray block;
    quint8 expectedStates; // 0: the spot ends without a mask item
    QPoint hover, pressed;
};

TEST(MaskItemsBlock, OriginSizeStatesAndIndices) {
    const QList<MaskCase> cases = {
        {"surplus origin bytes are skipped",
         Bytes()
             .i32(24)
             .i32(2)
             .i32(0)
             .u8(1)
             .i32(1)
             .i32(2)
             .i32(3)
             .i32(4)
             .i32(-1)
             .i32(-1)
             .i32(1)
             .u8(2)
             .i32(5)
             .i32(6)
             .i32(7)
             .i32(8)
             .i32(0)
             .i32(0)
             .data,
         1,
         {1, 2},
         {3, 4}},
        {"short origin data leaves the pressed origin at zero",
         Bytes().i32(8).i32(1).i32(0).u8(1).i32(9).i32(10).data,
         1,
         {9, 10},
         {0, 0}},
        {"states are masked to the two known bits",
         Bytes().i32(16).i32(1).i32(0).u8(0xff).i32(1).i32(1).i32(2).i32(2).data,
         3,
         {1, 1},
         {2, 2}},
        {"states without a known bit remove the mask item",
         Bytes().i32(16).i32(1).i32(0).u8(0x04).i32(1).i32(1).i32(2).i32(2).data,
         0,
         {},
         {}},
        {"a negative index ends its item at once",
         Bytes().i32(16).i32(2).i32(-1).i32(0).u8(2).i32(1).i32(1).i32(2).i32(2).data,
         2,
         {1, 1},
         {2, 2}},
        {"an index at or past the count is ignored",
         Bytes().i32(16).i32(1).i32(2).u8(1).i32(1).i32(1).i32(2).i32(2).data,
         3,
         {7, 7},
         {8, 8}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        HotSpots spots;
        spots.Add(std::make_unique<HotSpot>(spRectangle))->SetMaskItem(Item(3, {7, 7}, {8, 8}));
        spots.Add(std::make_unique<HotSpot>(spRectangle));
        spots.ReadMaskItems(c.block);
        const MaskItem* item = spots.Items(0)->maskItem();
        if (c.expectedStates == 0) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(*item, Item(c.expectedStates, c.hover, c.pressed));
    }
}

TEST(SpotsBlock, ShortBlockFailsAndKeepsTheSpotsReadSoFar) {
    HotSpots original;
    FillMixed(original);
    const QByteArray block = original.WriteSpots();
    // Record starts: header 8, rectangle 8 + 26 + 12 hint bytes, ellipse 26.
    const qsizetype secondRecord = 8 + 26 + 12, thirdRecord = secondRecord + 26;
    for (qsizetype length = 0; length < block.size(); ++length) {
        SCOPED_TRACE(length);
        HotSpots spots;
        ExpectReadError([&] { spots.ReadSpots(block.first(length)); });
        const qsizetype started = length <= 8              ? 0
                                  : length <= secondRecord ? 1
                                  : length <= thirdRecord  ? 2
                                                           : 3;
        EXPECT_EQ(spots.Count(), started);
        if (started >= 2) {
            EXPECT_EQ(spots.Items(0)->Hint, original.Items(0)->Hint);
        }
    }
}

TEST(MaskItemsBlock, ShortBlockFailsAndKeepsTheItemsReadSoFar) {
    HotSpots spots;
    FillMixed(spots);
    const QByteArray block = spots.WriteMaskItems();
    for (qsizetype length = 0; length < block.size(); ++length) {
        SCOPED_TRACE(length);
        HotSpots target;
        FillMixed(target);
        target.Items(0)->SetMaskItem({});
        ExpectReadError([&] { target.ReadMaskItems(block.first(length)); });
        EXPECT_EQ(target.Items(0)->maskItem() != nullptr, length >= 8 + 21);
    }
}

TEST(SpotsBlock, HostileCountsFailWithoutClaimingTheAnnouncedMemory) {
    constexpr qint32 huge = std::numeric_limits<qint32>::max();
    const QList<QByteArray> spotBlocks = {
        Bytes().i32(0).i32(huge).data,
        Bytes().i32(huge).i32(1).u8(1).data,
        Bytes().i32(0).i32(1).u8(1).i32(1).u8(1).i32(huge).text("abc").data,
        Bytes().i32(0).i32(1).u8(1).i32(1).u8(1).i32(-1).data,
        Bytes().i32(0).i32(1).u8(0).i32(1).u8(1).i32(0).i32(huge).i32(1).i32(2).data,
        Bytes().i32(0).i32(1).u8(0).i32(1).u8(1).i32(0).i32(-1).data,
        Bytes().i32(0).i32(1).u8(0).i32(1).u8(1).i32(0).i32(1 << 29).data,
    };
    for (const QByteArray& block : spotBlocks) {
        SCOPED_TRACE(block.toHex(' ').toStdString());
        HotSpots spots;
        ExpectReadError([&] { spots.ReadSpots(block); });
        EXPECT_LE(spots.Count(), 1);
    }
    const QList<QByteArray> maskBlocks = {
        Bytes().i32(huge).i32(1).i32(0).u8(1).i32(1).data,
        Bytes().i32(-8).i32(1).i32(0).u8(1).data,
        Bytes().i32(16).i32(huge).i32(0).u8(1).data,
    };
    for (const QByteArray& block : maskBlocks) {
        SCOPED_TRACE(block.toHex(' ').toStdString());
        HotSpots spots;
        FillMixed(spots);
        ExpectReadError([&] { spots.ReadMaskItems(block); });
    }
}

} // namespace
} // namespace zappit
