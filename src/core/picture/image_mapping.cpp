/*
 * Converts positions between a control and the picture it shows, with the picture either stretched
 * over the whole control, centred, or placed at the origin. Control points go to image points
 * through mulDiv's rounded integer scaling. Image rectangles go to control rectangles with
 * floating-point scaling rounded outwards.
 */
#include "core/picture/image_mapping.h"

#include <cmath>
#include <limits>

namespace zappit {

qint32 mulDiv(qint32 a, qint32 b, qint32 c) {
    if (c == 0)
        return -1;
    const qint64 product = qint64(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // Rounding works on magnitudes, so halves go away from zero for both signs. For example,
    // mulDiv(5, 3, 2) gives (30 + 2) / 4 = 8, and mulDiv(-5, 3, 2) gives -8.
    const quint64 num = product < 0 ? quint64(0) - quint64(product) : quint64(product);
    const quint64 den = c < 0 ? quint64(0) - quint64(qint64(c)) : quint64(c);
    // num <= 2^62 and den <= 2^31, so 2 * num + den cannot overflow.
    const quint64 magnitude = (2 * num + den) / (2 * den);
    const qint64 result = negative ? -qint64(magnitude) : qint64(magnitude);
    if (result < std::numeric_limits<qint32>::min() || result > std::numeric_limits<qint32>::max())
        return -1;
    return qint32(result);
}

ImageMapping ImageMapping::make(QSize picture, QSize control, bool stretch, bool center) {
    if (stretch)
        return {picture, QRect(QPoint(0, 0), control)};
    if (center) {
        // A picture wider than the control gets a negative offset, for example (50 - 101) / 2 =
        // -25.
        const QPoint topLeft((control.width() - picture.width()) / 2,
                             (control.height() - picture.height()) / 2);
        return {picture, QRect(topLeft, picture)};
    }
    return {picture, QRect(QPoint(0, 0), picture)};
}

QPoint ImageMapping::controlToImage(QPoint p) const {
    // Example: with the destination 200 wide at 0 and the picture 100 wide, control x 51 maps to
    // mulDiv(51, 100, 200) = 25.5, which rounds to 26.
    return QPoint(mulDiv(p.x() - dest.left(), picture.width(), dest.width()),
                  mulDiv(p.y() - dest.top(), picture.height(), dest.height()));
}

QRect ImageMapping::imageToControl(const QRect& r) const {
    // An empty picture returns an empty rectangle before the scale divides by its width or height.
    if (picture.isEmpty())
        return {};
    const double sx = double(dest.width()) / picture.width();
    const double sy = double(dest.height()) / picture.height();
    // Left and top are floored and right and bottom ceiled, so every control pixel the image
    // rectangle touches is covered. Example: with a scale of 1.5, image x 1 with width 1 spans 1.5
    // to 3.0, giving control columns 1 to 2.
    const int left = int(std::floor(dest.left() + r.left() * sx));
    const int top = int(std::floor(dest.top() + r.top() * sy));
    const int right = int(std::ceil(dest.left() + (r.left() + r.width()) * sx));
    const int bottom = int(std::ceil(dest.top() + (r.top() + r.height()) * sy));
    // QRect's right and bottom are inclusive, hence the minus one on the exclusive edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace zappit
