#pragma once

namespace zappit {

class HotSpot;

// What a hot-spot collection needs from the image control that shows it, so that the collection itself
// stays free of widgets.
class IHotSpotImage {
public:
    // Called before a spot leaves the collection. The image must stop referring to it; when the spot is
    // its hot spot, it resets the hot spot (cursor, tooltip, selection event) first.
    virtual void spotLeaving(HotSpot* spot) = 0;

protected:
    virtual ~IHotSpotImage() = default;
};

} // namespace zappit
