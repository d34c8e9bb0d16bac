#pragma once

#include "core/picture/hot_spot.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace zappit {

class IHotSpotImage;

// The ordered spots of a picture. A spot's index is its identity for callers, and the lower index wins
// where spots overlap. The collection owns its spots.
class HotSpots : public HotSpotOwner {
public:
    explicit HotSpots(IHotSpotImage* image = nullptr) : image_(image) {}
    ~HotSpots();
    HotSpots(const HotSpots&) = delete;
    HotSpots& operator=(const HotSpots&) = delete;

    IHotSpotImage* image() const { return image_; }
    qsizetype count() const { return qsizetype(items_.size()); }
    HotSpot* items(qsizetype i) const { return items_.at(size_t(i)).get(); }
    qsizetype indexOf(const HotSpot* spot) const;

    // Frees the spots from the last to the first.
    void clear();
    // Takes the spot over from any collection that held it.
    HotSpot* add(std::unique_ptr<HotSpot> spot);
    // Lets the image forget the spot first, then takes it out and hands it to the caller (nothing when
    // the spot was not here).
    [[nodiscard]] std::unique_ptr<HotSpot> remove(HotSpot* spot);

    // The first enabled spot, from index 0 up, that holds the image point; -1 for none.
    qsizetype indexAt(QPoint p) const;
    HotSpot* spotAt(QPoint p) const;


    QByteArray writeSpots() const;
    // Clears the collection and reads the spots of the block. A block that ends early fails with
    // "Stream read error" and keeps the spots read so far, the last one possibly incomplete.
    void readSpots(const QByteArray& block);
    QByteArray writeMaskItems() const;
    // Gives the spots that the block names their mask items; read after readSpots.
    void readMaskItems(const QByteArray& block);

private:
    void releaseSpot(HotSpot* spot) override;

    IHotSpotImage* image_;
    std::vector<std::unique_ptr<HotSpot>> items_;
};

} // namespace zappit
