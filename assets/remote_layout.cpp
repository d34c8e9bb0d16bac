/*
 * Holds the remote's 50 button spots as one fixed table and turns it into the stored spots block.
 * The table's order is the contract: spotsBlock tags each button with its position plus one, and
 * RemotePainter finds keys by the same positions, so moving an entry changes both the tags and
 * what is drawn where.
 */
#include "remote_layout.h"

#include <QtEndian>

namespace zappit {
namespace {

using Shape = RemoteLayout::Shape;
using Button = RemoteLayout::Button;

// Right and bottom are exclusive, as the header states; a rectangle carries no points.
Button rect(int l, int t, int r, int b) {
    return {Shape::rectangle, l, t, r, b, {}};
}
// Polygons leave the four bounds at zero; only the points are written for them.
Button poly(std::vector<QPoint> points) {
    return {Shape::polygon, 0, 0, 0, 0, std::move(points)};
}

// Always little-endian, whatever the host's byte order, so the block is the same on every machine.
void putI32(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

// Built once on first call and then shared by reference. Index 0 is the top sector of the outer
// ring, index 20 the round confirm key, and 46 to 49 the colour keys, in the positions the painter
// reads them from.
const std::vector<Button>& RemoteLayout::buttons() {
    static const std::vector<Button> table = {
        poly({{132, 194}, {124, 208}, {96, 202}, {67, 207}, {60, 194}, {77, 184}, {96, 182}, {116, 185}}),
        rect(128, 18, 173, 34),   // close
        rect(48, 543, 81, 577),   // volume up
        rect(51, 578, 79, 610),   // volume down
        rect(108, 545, 134, 575), // channel up
        rect(107, 580, 135, 612), // channel down
        rect(15, 559, 38, 589),   // mute
        rect(150, 560, 171, 587), // audio
        rect(15, 496, 62, 519),   // teletext
        rect(69, 495, 117, 519),  // 0
        rect(124, 496, 170, 519), // subtitle
        rect(17, 461, 63, 484),   // 7
        rect(70, 460, 117, 482),  // 8
        rect(126, 460, 171, 484), // 9
        rect(16, 424, 62, 448),   // 4
        rect(72, 424, 118, 448),  // 5
        rect(126, 424, 172, 448), // 6
        rect(17, 388, 63, 411),   // 1
        rect(71, 388, 118, 411),  // 2
        rect(126, 388, 172, 411), // 3
        {Shape::ellipse, 74, 237, 116, 279, {}},
        poly({{73, 303}, {82, 282}, {110, 282}, {117, 303}, {96, 307}}),                // down
        poly({{95, 211}, {119, 219}, {109, 239}, {95, 234}, {83, 240}, {72, 218}}),     // up
        poly({{75, 246}, {54, 236}, {48, 261}, {56, 287}, {74, 270}, {71, 259}}),       // left
        poly({{134, 235}, {142, 261}, {131, 289}, {115, 270}, {117, 259}, {115, 248}}), // right
        poly({{67, 313}, {95, 319}, {122, 313}, {131, 327}, {95, 337}, {58, 328}}),     // home
        poly({{36, 263}, {41, 288}, {59, 308}, {49, 323}, {26, 296}, {17, 261}}),       // return
        poly({{154, 264}, {148, 288}, {130, 306}, {140, 323}, {163, 298}, {174, 266}}), // options
        poly({{19, 255}, {25, 220}, {50, 198}, {59, 210}, {44, 230}, {36, 255}}),       // EPG
        poly({{131, 212}, {146, 231}, {153, 257}, {172, 256}, {167, 225}, {143, 195}}), // display
        rect(18, 151, 53, 167),                                                         // analog
        rect(59, 153, 93, 168),                                                         // exit
        rect(99, 154, 133, 169),                                                        // scene select
        rect(141, 155, 174, 170), // applications / internet video
        rect(59, 120, 93, 135),   // wide
        rect(100, 121, 132, 135), // stop
        rect(142, 122, 174, 136), // record
        rect(19, 84, 53, 102),    // i-manual
        rect(59, 88, 93, 102),    // rewind
        rect(100, 89, 133, 103),  // play
        rect(140, 89, 175, 103),  // forward
        rect(19, 50, 53, 68),     // track id
        rect(60, 55, 94, 70),     // previous
        rect(101, 55, 133, 71),   // pause
        rect(139, 56, 175, 71),   // next
        rect(20, 13, 68, 33),     // input
        rect(17, 356, 50, 369),   // red
        rect(58, 356, 90, 370),   // green
        rect(99, 356, 131, 370),  // yellow
        rect(139, 356, 173, 370), // blue
    };
    return table;
}

QByteArray RemoteLayout::spotsBlock() {
    QByteArray out;
    // Then the count taken from the table itself, so the header's buttonCount is not consulted
    // here.
    putI32(out, 0); // marker of the layout with shape bytes
    putI32(out, qint32(buttons().size()));
    qint32 tag = 1;
    for (const Button& b : buttons()) {
        // The enum values 0, 1 and 2 fit in one byte.
        out.append(char(b.shape));
        putI32(out, tag++);
        out.append(char(1)); // enabled
        putI32(out, 0);      // no hint
        // A polygon entry is 14 bytes plus 8 per vertex: button 0 with its 8 vertices takes 78.
        // Every rectangle and the ellipse take 26 (shape byte, tag, enabled byte, hint, four
        // bounds). With 10 polygons of 61 vertices in all and 40 other spots, plus the 8-byte
        // header, the block is 1676 bytes.
        if (b.shape == Shape::polygon) {
            putI32(out, qint32(b.points.size()));
            for (const QPoint& p : b.points) {
                putI32(out, p.x());
                putI32(out, p.y());
            }
        } else {
            for (const int v : {b.left, b.top, b.right, b.bottom})
                putI32(out, v);
        }
    }
    return out;
}

} // namespace zappit
