#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace zappit {

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with halves away from zero;
// -1 when c is 0 or the result does not fit in 32 bits.
qint32 mulDiv(qint32 a, qint32 b, qint32 c);

// How a picture lies in its control: the picture's size and the destination rectangle it is drawn into.
struct ImageMapping {
    QSize picture;
    QRect dest;

    // The whole control when stretched; else the picture's size, centred (halves truncated) or at 0, 0.
    static ImageMapping make(QSize picture, QSize control, bool stretch, bool center);

    QPoint controlToImage(QPoint p) const;
    // The control rectangle that an image rectangle is drawn into, rounded outwards.
    QRect imageToControl(const QRect& r) const;
};

} // namespace zappit
