#pragma once

#include <QPoint>

#include <optional>

namespace zappit {

// Moving a borderless window by dragging its picture. The first three movements after a release
// leave the window in place, so a slightly shaky click on a button does not nudge it; there is no
// distance threshold.
class WindowDrag {
public:
    // A left-button press: where the pointer and the window are, in screen coordinates. A press does
    // not reset the movement count; only a release does.
    void press(QPoint pointer, QPoint window);
    // A movement with the left button held; where the window goes, or nothing while it stays.
    std::optional<QPoint> move(QPoint pointer);
    void release() { moveCount_ = 0; }

    QPoint dragOrigin() const { return dragOrigin_; }
    QPoint windowOrigin() const { return windowOrigin_; }
    qint32 moveCount() const { return moveCount_; }

private:
    static constexpr qint32 kStillMoves = 3;

    QPoint dragOrigin_;
    QPoint windowOrigin_;
    qint32 moveCount_ = 0;
};

} // namespace zappit
