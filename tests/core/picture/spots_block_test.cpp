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
    // Writes the value low byte first. The cast to quint32 keeps the shifts defined for negative
    // values, so -1 becomes ff ff ff ff.
    Bytes& i32(qint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((quint32(v) >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes& u8(quint8 v) {
        data.append(char(v));
        return *this;
    }
    // Appends the characters with no length and no terminator; a hint's length goes in first
    // through i32, as in the unknown-shape block.
    Bytes& text(const char* s) {
        data.append(s);
        return *this;
    }
    QByteArray data;
};

// Reads and expects "Stream read error".
template <typename Read> void ExpectReadError(Read read) {
    // Only Error is caught. A read that returns normally fails through ADD_FAILURE, and an Error
    // with any other text fails the comparison.
    try {
        read();
        ADD_FAILURE() << "the block was read without an error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Stream read error");
    }
}

// The origins hold the hover point first and the pressed point second.
MaskItem Item(quint8 states, QPoint hover, QPoint pressed) {
    MaskItem item;
    item.states = states;
    item.origins = {hover, pressed};
    return item;
}

void ExpectSameSpots(const HotSpots& a, const HotSpots& b) {
    // The count is asserted first so the loop never indexes past the shorter collection; mask
    // items are compared only after both spots are seen to have one or neither.
    ASSERT_EQ(a.count(), b.count());
    for (qsizetype i = 0; i < a.count(); ++i) {
        const HotSpot& x = *a.items(i);
        const HotSpot& y = *b.items(i);
        EXPECT_EQ(x.shape, y.shape) << i;
        EXPECT_EQ(x.coords, y.coords) << i;
        EXPECT_EQ(x.hint, y.hint) << i;
        EXPECT_EQ(x.tag, y.tag) << i;
        EXPECT_EQ(x.enabled, y.enabled) << i;
        ASSERT_EQ(x.maskItem() != nullptr, y.maskItem() != nullptr) << i;
        if (x.maskItem()) {
            EXPECT_EQ(*x.maskItem(), *y.maskItem()) << i;
        }
    }
}

// A small collection with one of everything a block can carry.
void FillMixed(HotSpots& spots) {
    // Extreme coordinates, a negative tag, a 12-byte hint with a non-ASCII byte, a disabled spot
    // without a mask item, and two mask items with different state bits.
    HotSpot* rectangle = spots.add(std::make_unique<HotSpot>(spRectangle));
    rectangle->coords = {-5, 10, 2147483647, -2147483647 - 1};
    rectangle->tag = -42;
    rectangle->hint = QByteArray("Lautst\xe4rke +", 12);
    rectangle->setMaskItem(Item(0x01, {3, 4}, {0, 0}));
    HotSpot* ellipse = spots.add(std::make_unique<HotSpot>(spEllipse));
    ellipse->coords = {1, 2, 30, 40};
    ellipse->enabled = false;
    HotSpot* polygon = spots.add(std::make_unique<HotSpot>(spPolygon));
    polygon->coords = {0, 0, 10, 0, 5, 8};
    polygon->tag = 3;
    polygon->setMaskItem(Item(0x03, {-1, 2}, {100, 200}));
}

TEST(SpotsBlock, RemoteLayoutBlockMatchesTheStoredLayout) {
    HotSpots spots;
    testing::AddRemoteSpots(spots);
    const QByteArray block = spots.writeSpots();
    // The size and the first 30 bytes fix the written layout for the spots that AddRemoteSpots
    // adds.
    EXPECT_EQ(block.size(), 1676);
    EXPECT_EQ(block.first(30).toHex(' '), "00 00 00 00 32 00 00 00 00 01 00 00 00 01 00 00 00 00 08 00 00 00 "
                                          "84 00 00 00 c2 00 00 00");
}

TEST(SpotsBlock, RoundTripKeepsEverySpotAndMaskItemByteForByte) {
    HotSpots original;
    FillMixed(original);
    const QByteArray spotsBlock = original.writeSpots();
    const QByteArray maskBlock = original.writeMaskItems();

    // Reading the written blocks and writing them again must give the same bytes, so nothing is
    // lost or reordered on the way through.
    HotSpots read;
    read.readSpots(spotsBlock);
    read.readMaskItems(maskBlock);
    ExpectSameSpots(original, read);
    EXPECT_EQ(read.writeSpots(), spotsBlock);
    EXPECT_EQ(read.writeMaskItems(), maskBlock);
    EXPECT_EQ(maskBlock.first(8).toHex(' '), "10 00 00 00 02 00 00 00");
}

TEST(SpotsBlock, ReadingClearsTheOldSpots) {
    HotSpots spots;
    FillMixed(spots);
    // A zero first word followed by a zero count reads as no spots, and the three spots filled in
    // before are gone.
    spots.readSpots(Bytes().i32(0).i32(0).data);
    EXPECT_EQ(spots.count(), 0);
}

TEST(SpotsBlock, OldLayoutHasNoShapeBytesAndHoldsOnlyPolygons) {
    Bytes block;
    // A first word other than zero is the spot count of the old layout. Each record is tag,
    // enabled byte, hint length, point count and then x, y pairs, here the triangle (0,0),
    // (tag,0), (0,tag).
    block.i32(3);
    for (qint32 tag = 1; tag <= 3; ++tag)
        block.i32(tag).u8(1).i32(0).i32(3).i32(0).i32(0).i32(tag).i32(0).i32(0).i32(tag);
    HotSpots spots;
    spots.readSpots(block.data);
    ASSERT_EQ(spots.count(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        EXPECT_EQ(spots.items(i)->shape, spPolygon);
        EXPECT_EQ(spots.items(i)->tag, i + 1);
        EXPECT_EQ(spots.items(i)->coords, QList<qint32>({0, 0, i + 1, 0, 0, i + 1}));
    }
    // A negative count in the old layout means no spots.
    spots.readSpots(Bytes().i32(-4).data);
    EXPECT_EQ(spots.count(), 0);
}

TEST(SpotsBlock, UnknownShapeIsReadLikeARectangleAndWrittenBackUnchanged) {
    // First word 0, count 1, shape byte 9, tag 5, enabled byte 0, a two-byte hint, then four
    // coordinates with no count before them, as a rectangle record has.
    const QByteArray block =
        Bytes().i32(0).i32(1).u8(9).i32(5).u8(0).i32(2).text("hi").i32(0).i32(0).i32(10).i32(10).data;
    HotSpots spots;
    spots.readSpots(block);
    ASSERT_EQ(spots.count(), 1);
    EXPECT_EQ(spots.items(0)->shape, 9);
    EXPECT_EQ(spots.items(0)->hint, "hi");
    EXPECT_FALSE(spots.items(0)->enabled);
    // indexAt finds no spot at (5, 5), even though the point lies inside the four coordinates.
    EXPECT_EQ(spots.indexAt({5, 5}), -1);
    EXPECT_EQ(spots.writeSpots(), block);
}

// A mask block, and the item that spot 0 should carry after it is read.
struct MaskCase {
    const char* name;
    QByteArray block;
    quint8 expectedStates; // 0: the spot ends without a mask item
    QPoint hover, pressed;
};

TEST(MaskItemsBlock, OriginSizeStatesAndIndices) {
    // Each block is an origin size in bytes and an entry count, then per entry an index, a state
    // byte and that many origin bytes. Size 24 leaves 8 surplus bytes after the two points, and
    // size 8 covers only the hover point.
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
        // Spot 0 starts with an item of states 3 at (7, 7) and (8, 8), so a case that never
        // reaches it leaves that item. Spot 1 makes index 2 the first index past the count.
        spots.add(std::make_unique<HotSpot>(spRectangle))->setMaskItem(Item(3, {7, 7}, {8, 8}));
        spots.add(std::make_unique<HotSpot>(spRectangle));
        spots.readMaskItems(c.block);
        const MaskItem* item = spots.items(0)->maskItem();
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
    const QByteArray block = original.writeSpots();
    // Record starts: header 8, rectangle 8 + 26 + 12 hint bytes, ellipse 26.
    const qsizetype secondRecord = 8 + 26 + 12, thirdRecord = secondRecord + 26;
    // A rectangle record is shape byte, tag, enabled byte, hint length and four coordinates: 1 + 4
    // + 1 + 4 + 16 = 26 bytes, plus its hint. A spot counts as soon as the first byte of its
    // record is read, so 9 bytes already give one spot, and every cut short of the whole block
    // must throw.
    for (qsizetype length = 0; length < block.size(); ++length) {
        SCOPED_TRACE(length);
        HotSpots spots;
        ExpectReadError([&] { spots.readSpots(block.first(length)); });
        const qsizetype started = length <= 8              ? 0
                                  : length <= secondRecord ? 1
                                  : length <= thirdRecord  ? 2
                                                           : 3;
        EXPECT_EQ(spots.count(), started);
        // Once the second record has begun, the first record is whole and its hint must match.
        if (started >= 2) {
            EXPECT_EQ(spots.items(0)->hint, original.items(0)->hint);
        }
    }
}

TEST(MaskItemsBlock, ShortBlockFailsAndKeepsTheItemsReadSoFar) {
    HotSpots spots;
    FillMixed(spots);
    const QByteArray block = spots.writeMaskItems();
    for (qsizetype length = 0; length < block.size(); ++length) {
        SCOPED_TRACE(length);
        HotSpots target;
        FillMixed(target);
        // Spot 0's item is removed first, so its presence afterwards shows whether the entry was
        // applied.
        target.items(0)->setMaskItem({});
        ExpectReadError([&] { target.readMaskItems(block.first(length)); });
        // The first entry needs 21 bytes after the 8 header bytes: a 4-byte index, the state byte
        // and two 8-byte points. The item appears only once all of them have been read.
        EXPECT_EQ(target.items(0)->maskItem() != nullptr, length >= 8 + 21);
    }
}

TEST(SpotsBlock, HostileCountsFailWithoutClaimingTheAnnouncedMemory) {
    constexpr qint32 huge = std::numeric_limits<qint32>::max();
    // Counts and lengths larger than the bytes present: a huge count in either layout, a huge or
    // negative hint length or point count, and 1 << 29 points, which would need 4 GiB of
    // coordinates.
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
        ExpectReadError([&] { spots.readSpots(block); });
        // At most the one spot whose record had begun is kept when the error comes.
        EXPECT_LE(spots.count(), 1);
    }
    // A huge or negative origin size and a huge entry count in the mask block.
    const QList<QByteArray> maskBlocks = {
        Bytes().i32(huge).i32(1).i32(0).u8(1).i32(1).data,
        Bytes().i32(-8).i32(1).i32(0).u8(1).data,
        Bytes().i32(16).i32(huge).i32(0).u8(1).data,
    };
    for (const QByteArray& block : maskBlocks) {
        SCOPED_TRACE(block.toHex(' ').toStdString());
        HotSpots spots;
        FillMixed(spots);
        ExpectReadError([&] { spots.readMaskItems(block); });
    }
}

} // namespace
} // namespace zappit
