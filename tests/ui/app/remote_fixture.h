#pragma once

#include "ui/picture/clickable_picture.h"
#include "ui/app/remote_window.h"

#include <QMap>
#include <QTest>
#include <QWindow>

#include <ostream>

// Codes in failure messages as text rather than as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zappit::testing {

// Where to click on each of the remote's buttons: for every spot, the point of its area nearest to
// the middle of that area, in the main window's coordinates. Found by asking the picture itself, so
// crescent-shaped buttons get a point that is really on them, and parts covered by a label are left
// out.
inline QMap<qsizetype, QPoint> buttonPoints(RemoteWindow& form) {
    QMap<qsizetype, QList<QPoint>> areas;
    ClickablePicture& image = *form.picture;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint onForm = image.mapTo(&form, QPoint(x, y));
            if (form.childAt(onForm) != &image)
                continue;
            if (HotSpot* spot = image.spotAtClient(QPoint(x, y)))
                areas[image.hotSpots().indexOf(spot)].append(QPoint(x, y));
        }
    }
    QMap<qsizetype, QPoint> points;
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        QPointF sum;
        for (const QPoint& p : *it)
            sum += p;
        const QPointF middle = sum / qreal(it->size());
        QPoint best = it->first();
        for (const QPoint& p : *it) {
            if (QLineF(p, middle).length() < QLineF(best, middle).length())
                best = p;
        }
        points[it.key()] = image.mapTo(&form, best);
    }
    return points;
}

} // namespace zappit::testing
