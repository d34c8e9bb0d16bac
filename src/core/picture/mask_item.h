#pragma once

#include <QPoint>
#include <QtGlobal>

#include <array>

namespace zappit {

// Highlight states of a spot; a state's value is its bit number in MaskItem::states.
enum HighlightState : quint8 { hsHover = 0, hsPressed = 1 };

constexpr quint8 highlightStateBit(HighlightState state) {
    return static_cast<quint8>(1u << state);
}

// Where a spot's highlight images lie in the control's mask picture.
struct MaskItem {
    // Only bits 0 (hover) and 1 (pressed) mean anything.
    quint8 states = 0;
    // Top-left corners in the mask picture, indexed by HighlightState.
    std::array<QPoint, 2> origins{};

    bool has(HighlightState state) const { return (states & highlightStateBit(state)) != 0; }
    friend bool operator==(const MaskItem&, const MaskItem&) = default;
};

} // namespace zappit
