/*
 * Paints the remote picture and the program icon into fresh QImages with QPainter, entirely from
 * code. picture() lays down the body and the grooves, then each section draws its keys on the
 * spots of RemoteLayout::buttons(), reaching them by index, so the table's order and this file
 * must change together. Keys share one look through fillKeyShape: a shadow, a vertical gradient
 * fill and a gradient edge. Symbols are paths built around the origin and moved to a key's centre.
 * Everything is drawn in 185 x 655 design coordinates and scaled, so other sizes are redrawn
 * rather than resampled.
 */
#include "remote_painter.h"

#include "remote_layout.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>
#include <numbers>

namespace zappit {
namespace {

// The one centre shared by the well, both rings, every sector and polar(), so the navigation keys
// stay concentric.
const QPointF ringCentre(95.5, 258.5);

const QColor labelColour(228, 230, 234);
const QColor dimLabelColour(150, 156, 165);

// If the file cannot be registered or yields no family, the fallback name is returned and left for
// the font database to match.
QString loadFamily(const char* file, const char* fallback) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.isEmpty() ? QString::fromLatin1(fallback) : families.first();
}

QFont labelFont(qreal pixels, bool narrow = true) {
    static const QString narrowFamily = loadFamily(
        "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf", "Liberation Sans Narrow");
    static const QString wideFamily =
        loadFamily("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans");
    QFont font(narrow ? narrowFamily : wideFamily);
    font.setPixelSize(int(std::lround(pixels)));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A spot's rectangle (right and bottom exclusive) as the area a key is drawn in.
QRectF keyArea(const RemoteLayout::Button& b) {
    // The half-pixel inset puts a one-pixel outline on pixel centres. The close spot 128..173 by
    // 18..34 becomes QRectF(128.5, 18.5, 44, 15).
    return QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top).adjusted(0.5, 0.5, -0.5, -0.5);
}

struct KeyColours {
    QColor top, bottom, edge;
};

// Each palette is top and bottom of the fill gradient, then the top colour of the edge.
const KeyColours greyKey{QColor(74, 79, 88), QColor(44, 47, 53), QColor(104, 110, 120)};
const KeyColours darkKey{QColor(56, 60, 67), QColor(33, 35, 40), QColor(88, 93, 102)};
const KeyColours powerKey{QColor(150, 36, 36), QColor(96, 18, 20), QColor(196, 82, 80)};

// The shadow goes first, moved 1.2 down, so the key covers it except for a lip at the bottom. Both
// gradients span bounds rather than the path's own box, which lets sector keys pass their bounding
// rect. save and restore leave the caller's pen and brush untouched.
void fillKeyShape(QPainter& p, const QPainterPath& shape, const QRectF& bounds, const KeyColours& c) {
    p.save();
    // Drop shadow below the key, so it stands off the body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawPath(shape.translated(0, 1.2));
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, c.top);
    fill.setColorAt(1, c.bottom);
    p.setBrush(fill);
    QLinearGradient edge(bounds.topLeft(), bounds.bottomLeft());
    edge.setColorAt(0, c.edge);
    edge.setColorAt(1, c.bottom.darker(130));
    p.setPen(QPen(QBrush(edge), 0.9));
    p.drawPath(shape);
    p.restore();
}

// The default radius of 4 gives ordinary keys slightly rounded corners.
void drawKey(QPainter& p, const QRectF& r, const KeyColours& c, qreal radius = 4) {
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    fillKeyShape(p, shape, r, c);
}

void drawText(QPainter& p, const QRectF& r, const QString& text, qreal pixels,
              const QColor& colour = labelColour, bool narrow = true) {
    p.save();
    p.setFont(labelFont(pixels, narrow));
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

void drawTextKey(QPainter& p, const RemoteLayout::Button& b, const QString& text, qreal pixels,
                 const KeyColours& c = greyKey) {
    const QRectF r = keyArea(b);
    drawKey(p, r, c);
    drawText(p, r, text, pixels);
}

// Symbols are drawn as paths, centred in their key.
void fillSymbol(QPainter& p, const QPainterPath& symbol, const QColor& colour = labelColour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(symbol);
    p.restore();
}

// y is negated because screen y grows downward, so 90 points up. Traced for the play symbol (tip
// (3.6, 0), size 7, angle 0): dir (1, 0), side (0, 1), base (-3.4, 0), corners (-3.4, ±4.34).
QPainterPath triangle(QPointF tip, qreal size, qreal angleDegrees) {
    // An isosceles triangle pointing along angleDegrees (0 = right, 90 = up), tip at `tip`.
    const qreal a = angleDegrees * std::numbers::pi / 180;
    const QPointF dir(std::cos(a), -std::sin(a));
    const QPointF side(-dir.y(), dir.x());
    const QPointF base = tip - dir * size;
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(base + side * (size * 0.62));
    path.lineTo(base - side * (size * 0.62));
    path.closeSubpath();
    return path;
}

// A radius of height / 2.2 is more than half the height, which makes the ends fully round.
void drawTransportKey(QPainter& p, const RemoteLayout::Button& b, const QPainterPath& symbol,
                      const QColor& colour = labelColour) {
    const QRectF r = keyArea(b);
    drawKey(p, r, darkKey, r.height() / 2.2);
    fillSymbol(p, symbol.translated(r.center()), colour);
}

// Two 2.2-wide bars spanning -3.2 to 3.2 with a gap from -1 to 1, centred on the origin.
QPainterPath bars(qreal h) {
    QPainterPath path;
    path.addRect(QRectF(-3.2, -h / 2, 2.2, h));
    path.addRect(QRectF(1.0, -h / 2, 2.2, h));
    return path;
}

QPainterPath skip(bool forward) {
    QPainterPath path;
    const qreal s = forward ? 1 : -1;
    path.addPath(triangle(QPointF(s * 2.5, 0), 4.6, forward ? 0 : 180));
    path.addRect(QRectF(forward ? 2.5 : -3.9, -2.9, 1.4, 5.8));
    path.addPath(triangle(QPointF(s * -2.0, 0), 4.6, forward ? 0 : 180));
    return path.simplified();
}

// The tips sit 5.4 apart, less than the size of 5.6, so the two triangles overlap before
// simplified() joins them.
QPainterPath doubleTriangle(bool forward) {
    QPainterPath path;
    const qreal s = forward ? 1 : -1;
    path.addPath(triangle(QPointF(s * 5.6, 0), 5.6, forward ? 0 : 180));
    path.addPath(triangle(QPointF(s * 0.2, 0), 5.6, forward ? 0 : 180));
    return path.simplified();
}

// An annular sector around the navigation centre; angles in degrees, counter-clockwise from the right.
QPainterPath sector(qreal inner, qreal outer, qreal from, qreal to) {
    QPainterPath path;
    const QRectF outerBox(ringCentre.x() - outer, ringCentre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(ringCentre.x() - inner, ringCentre.y() - inner, 2 * inner, 2 * inner);
    path.arcMoveTo(outerBox, from);
    path.arcTo(outerBox, from, to - from);
    path.arcTo(innerBox, to, from - to);
    path.closeSubpath();
    return path;
}

// polar(41, 90) gives (95.5, 217.5), 41 pixels straight above the centre.
QPointF polar(qreal radius, qreal degrees) {
    const qreal a = degrees * std::numbers::pi / 180;
    return ringCentre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// The body runs from x 2.5 to 182.5 in the 185-wide picture; the half pixels put its one-pixel
// outline on pixel centres.
void drawBody(QPainter& p) {
    // Drawn first, since every later step paints over it.
    const QRectF body(2.5, 1.5, 180, 652);
    QPainterPath outline;
    outline.addRoundedRect(body, 22, 22);
    // A horizontal gradient gives the body its rounded sides.
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0.0, QColor(22, 24, 27));
    shade.setColorAt(0.12, QColor(41, 44, 49));
    shade.setColorAt(0.5, QColor(46, 49, 55));
    shade.setColorAt(0.88, QColor(38, 41, 46));
    shade.setColorAt(1.0, QColor(20, 22, 25));
    p.setPen(QPen(QColor(84, 89, 97), 1.0));
    p.setBrush(shade);
    p.drawPath(outline);
    // A faint sheen along the top half.
    QLinearGradient sheen(body.topLeft(), QPointF(body.left(), body.top() + 300));
    sheen.setColorAt(0, QColor(255, 255, 255, 16));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPath(outline);
}

// A dark line with a light one a pixel below reads as a cut into the body.
void drawGroove(QPainter& p, qreal y) {
    p.setPen(QPen(QColor(16, 17, 20), 1));
    p.drawLine(QPointF(16, y), QPointF(170, y));
    p.setPen(QPen(QColor(70, 74, 82), 1));
    p.drawLine(QPointF(16, y + 1), QPointF(170, y + 1));
}

// The indices are positions in RemoteLayout's table: b[45] is input and b[1] the close key.
void drawTopSection(QPainter& p, const std::vector<RemoteLayout::Button>& b) {
    drawTextKey(p, b[45], QStringLiteral("INPUT"), 9);
    // The close key ends the program: a red key with the standby symbol.
    const QRectF close = keyArea(b[1]);
    drawKey(p, close, powerKey);
    p.save();
    p.setPen(QPen(labelColour, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF c = close.center() + QPointF(0, 0.6);
    // Angles are in sixteenths of a degree: the arc starts at 125° and sweeps 290° to 55°, leaving
    // a 70° gap at the top for the stroke of the standby symbol.
    p.drawArc(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9), 125 * 16, 290 * 16);
    p.drawLine(c + QPointF(0, -5.6), c + QPointF(0, -1.2));
    p.restore();

    drawTextKey(p, b[41], QStringLiteral("TRACK ID"), 7, darkKey);
    drawTransportKey(p, b[42], skip(false));
    drawTransportKey(p, b[43], bars(6));
    drawTransportKey(p, b[44], skip(true));

    drawTextKey(p, b[37], QStringLiteral("i-MANUAL"), 7, darkKey);
    drawTransportKey(p, b[38], doubleTriangle(false));
    // The tip at 3.6 with size 7 spans -3.4 to 3.6, so the triangle sits near the key's centre.
    drawTransportKey(p, b[39], triangle(QPointF(3.6, 0), 7, 0), QColor(120, 214, 120));
    drawTransportKey(p, b[40], doubleTriangle(true));

    drawTextKey(p, b[34], QStringLiteral("WIDE"), 8, darkKey);
    QPainterPath square;
    square.addRect(QRectF(-2.8, -2.8, 5.6, 5.6));
    drawTransportKey(p, b[35], square);
    QPainterPath dot;
    dot.addEllipse(QPointF(0, 0), 3.3, 3.3);
    drawTransportKey(p, b[36], dot, QColor(232, 62, 56));

    drawTextKey(p, b[30], QStringLiteral("ANALOG"), 7.5);
    drawTextKey(p, b[31], QStringLiteral("EXIT"), 8);
    drawTextKey(p, b[32], QStringLiteral("SCENE"), 7.5);
    drawTextKey(p, b[33], QStringLiteral("NET"), 8);
}

// The gradient runs over the sector's own bounding rect, so each sector shades from its top to its
// bottom.
void drawSectorKey(QPainter& p, const QPainterPath& shape, const KeyColours& c) {
    fillKeyShape(p, shape, shape.boundingRect(), c);
}

// Built around the origin, spanning -5.5 to 5.5 across and -5 to 4.2 down, and moved into place by
// the caller.
QPainterPath house() {
    QPainterPath path;
    path.moveTo(0, -5);
    path.lineTo(5.5, 0);
    path.lineTo(3.8, 0);
    path.lineTo(3.8, 4.2);
    path.lineTo(1.1, 4.2);
    path.lineTo(1.1, 1.4);
    path.lineTo(-1.1, 1.4);
    path.lineTo(-1.1, 4.2);
    path.lineTo(-3.8, 4.2);
    path.lineTo(-3.8, 0);
    path.lineTo(-5.5, 0);
    path.closeSubpath();
    return path;
}

// The hook is stroked and the head filled after restore. The arc's box has centre (c.x + 2, c.y +
// 0.5) and radius 3, so it starts at (c.x + 2, c.y - 2.5), where the line ends, and turns
// clockwise down to (c.x + 2, c.y + 3.5).
void drawReturnArrow(QPainter& p, QPointF c) {
    p.save();
    p.setPen(QPen(labelColour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(c + QPointF(-3, -2.5));
    hook.lineTo(c + QPointF(2, -2.5));
    hook.arcTo(QRectF(c.x() - 1, c.y() - 2.5, 6, 6), 90, -180);
    hook.lineTo(c + QPointF(-2, 3.5));
    p.drawPath(hook);
    p.restore();
    // The head points left, its tip at x - 5.4 on the hook's top line.
    fillSymbol(p, triangle(c + QPointF(-5.4, -2.5), 3.6, 180));
}

void drawNavigation(QPainter& p, const std::vector<RemoteLayout::Button>& b) {
    // The recessed well the two rings sit in.
    QRadialGradient well(ringCentre, 81);
    well.setColorAt(0.85, QColor(18, 19, 22));
    well.setColorAt(0.97, QColor(26, 28, 32));
    well.setColorAt(1.0, QColor(70, 74, 82));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawEllipse(ringCentre, 81, 81);

    // Outer ring: six keys, each on the angles its spot covers.
    const QPainterPath top = sector(57, 77, 61, 119); // button 0: its caption lies over the picture
    // The sectors leave gaps of 5 to 7 degrees between them, which read as seams between the keys.
    const QPainterPath display = sector(60, 77, 0, 55);
    const QPainterPath epg = sector(60, 77, 125, 181);
    const QPainterPath ret = sector(60, 77, 186, 236);
    const QPainterPath home = sector(60, 78, 242, 298);
    const QPainterPath options = sector(60, 77, 304, 357);
    for (const QPainterPath* key : {&top, &display, &epg, &ret, &home, &options})
        drawSectorKey(p, *key, greyKey);
    // Radius 68.5 lies midway between the inner 60 and outer 77, so labels sit in the middle of
    // their sector.
    auto textAt = [&](qreal degrees, const QString& text, qreal pixels) {
        const QPointF c = polar(68.5, degrees);
        drawText(p, QRectF(c.x() - 20, c.y() - 6, 40, 12), text, pixels);
    };
    textAt(153, QStringLiteral("EPG"), 8);
    // 28° lies inside the 0–55° sector drawn as the display key.
    textAt(28, QStringLiteral("INFO"), 8);
    textAt(330, QStringLiteral("OPTIONS"), 6.5);
    drawReturnArrow(p, polar(68.5, 211));
    fillSymbol(p, house().translated(polar(69, 270)));

    // Inner ring: a silver dial with the four cursor keys.
    QRadialGradient silver(ringCentre - QPointF(10, 14), 70);
    silver.setColorAt(0, QColor(214, 218, 224));
    silver.setColorAt(0.6, QColor(150, 155, 163));
    silver.setColorAt(1, QColor(96, 100, 108));
    QPainterPath ring;
    ring.addEllipse(ringCentre, 48, 48);
    // The default odd-even fill of QPainterPath leaves the inner circle unfilled, so the ring
    // spans radii 24.5 to 48. Its shadow is the same path moved 1.5 down.
    ring.addEllipse(ringCentre, 24.5, 24.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 130));
    p.drawPath(ring.translated(0, 1.5));
    p.setBrush(silver);
    p.setPen(QPen(QColor(228, 231, 236), 0.8));
    p.drawPath(ring);
    p.setPen(QPen(QColor(88, 92, 100), 1));
    // The separators run on the diagonals, between the four arrows.
    for (const qreal a : {45.0, 135.0, 225.0, 315.0})
        p.drawLine(polar(25.5, a), polar(47.5, a));
    const QColor arrow(40, 42, 47);
    // Each arrow points outward at radius 41, one per cursor direction.
    fillSymbol(p, triangle(polar(41, 90), 6, 90), arrow);
    fillSymbol(p, triangle(polar(41, 270), 6, 270), arrow);
    fillSymbol(p, triangle(polar(41, 180), 6, 180), arrow);
    fillSymbol(p, triangle(polar(41, 0), 6, 0), arrow);

    // Confirm: the round key in the middle.
    const RemoteLayout::Button& ok = b[20];
    // Inset by a whole pixel, one more than keyArea: the spot 74..116 by 237..279 becomes the
    // circle QRectF(75, 238, 40, 40), inside the silver ring's hole of radius 24.5.
    const QRectF okArea =
        QRectF(ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top).adjusted(1, 1, -1, -1);
    QPainterPath okShape;
    okShape.addEllipse(okArea);
    fillKeyShape(p, okShape, okArea, greyKey);
    drawText(p, okArea, QStringLiteral("OK"), 10, labelColour, false);
}

// b[46] to b[49] are taken in table order, so the colours run red, green, yellow, blue.
void drawColourKeys(QPainter& p, const std::vector<RemoteLayout::Button>& b) {
    const QColor colours[] = {QColor(214, 44, 44), QColor(46, 170, 70), QColor(232, 198, 40),
                              QColor(44, 104, 216)};
    for (int i = 0; i < 4; ++i) {
        const QColor c = colours[i];
        drawKey(p, keyArea(b[46 + i]), KeyColours{c.lighter(118), c.darker(135), c.lighter(150)}, 6);
    }
}

void drawNumberPad(QPainter& p, const std::vector<RemoteLayout::Button>& b) {
    // Position d holds the table index of digit d: 0 is b[9], 1 is b[17], 9 is b[13].
    const int digitKeys[] = {9, 17, 18, 19, 14, 15, 16, 11, 12, 13}; // the keys of 0 to 9
    for (int digit = 0; digit < 10; ++digit)
        drawTextKey(p, b[digitKeys[digit]], QString::number(digit), 13);
    drawTextKey(p, b[8], QStringLiteral("TELETEXT"), 8, darkKey);
    drawTextKey(p, b[10], QStringLiteral("SUBTITLE"), 8, darkKey);
}

QPainterPath speaker() {
    QPainterPath path;
    path.moveTo(-5, -2);
    path.lineTo(-2.5, -2);
    path.lineTo(1, -5.2);
    path.lineTo(1, 5.2);
    path.lineTo(-2.5, 2);
    path.lineTo(-5, 2);
    path.closeSubpath();
    return path;
}

// The key spans both spots with the usual half-pixel inset. For VOL, spots 48..81 and 51..79 by
// 543..610 give QRectF(48.5, 543.5, 32, 66), with radius 16 for round ends. Its split is at 578:
// the + fills 543 to 572, the dash 584 to 610, and the name box 573 to 583.
void drawRocker(QPainter& p, const RemoteLayout::Button& up, const RemoteLayout::Button& down,
                const QString& name) {
    // One long key, split in two by where the spots meet, as on a real remote.
    const QRectF r(std::min(up.left, down.left) + 0.5, up.top + 0.5,
                   std::max(up.right, down.right) - std::min(up.left, down.left) - 1,
                   down.bottom - up.top - 1);
    drawKey(p, r, greyKey, r.width() / 2);
    const qreal split = down.top;
    drawText(p, QRectF(r.left(), up.top, r.width(), split - up.top - 6), QStringLiteral("+"), 16, labelColour,
             false);
    drawText(p, QRectF(r.left(), split + 6, r.width(), down.bottom - split - 6), QStringLiteral("\u2013"), 16,
             labelColour, false);
    drawText(p, QRectF(r.left(), split - 5, r.width(), 10), name, 7, dimLabelColour);
}

void drawVolumeSection(QPainter& p, const std::vector<RemoteLayout::Button>& b) {
    drawRocker(p, b[2], b[3], QStringLiteral("VOL"));
    drawRocker(p, b[4], b[5], QStringLiteral("CH"));
    // The speaker is moved 1.5 left so the red cross to its right fits in the key.
    const QRectF mute = keyArea(b[6]);
    drawKey(p, mute, darkKey, 6);
    const QPointF m = mute.center() + QPointF(-1.5, 0);
    fillSymbol(p, speaker().translated(m));
    p.save();
    p.setPen(QPen(QColor(232, 62, 56), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(m + QPointF(3, -2.5), m + QPointF(8, 2.5));
    p.drawLine(m + QPointF(3, 2.5), m + QPointF(8, -2.5));
    p.restore();
    const QRectF audio = keyArea(b[7]);
    drawKey(p, audio, darkKey, 6);
    // Two lines in one key: I/II is centred in the top part and AUDIO is centred below it in a box
    // widened 4 pixels each side.
    drawText(p, audio.adjusted(0, 0, 0, -6), QStringLiteral("I/II"), 8);
    drawText(p, audio.adjusted(-4, 10, 4, 0), QStringLiteral("AUDIO"), 5.5, dimLabelColour);
}

void drawFooter(QPainter& p) {
    // The status window drawn here is left empty.
    drawText(p, QRectF(40, 614, 105, 16), QStringLiteral("Z A P P I T"), 9, QColor(170, 176, 186), false);
    // The status line: a black window the program writes the device's name into.
    QPainterPath screen;
    screen.addRoundedRect(QRectF(14.5, 632.5, 156, 19), 4, 4);
    p.setPen(QPen(QColor(78, 82, 90), 1));
    p.setBrush(Qt::black);
    p.drawPath(screen);
}

} // namespace

QImage RemotePainter::picture() {
    return picture(QSize(RemoteLayout::pictureWidth, RemoteLayout::pictureHeight));
}

// Filling comes before the null check, and a null image is returned unpainted. At any other size
// the painter is scaled so the design coordinates still apply: 370 x 1310 gives a factor of 2 on
// both axes, and unequal factors stretch the drawing. The sections are drawn in this order because
// each paints over what came before.
QImage RemotePainter::picture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (image.isNull())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (size != QSize(RemoteLayout::pictureWidth, RemoteLayout::pictureHeight))
        p.scale(qreal(size.width()) / RemoteLayout::pictureWidth,
                qreal(size.height()) / RemoteLayout::pictureHeight);
    const auto& buttons = RemoteLayout::buttons();
    drawBody(p);
    drawGroove(p, 44);
    drawGroove(p, 345);
    drawGroove(p, 529);
    drawTopSection(p, buttons);
    drawNavigation(p, buttons);
    drawColourKeys(p, buttons);
    drawNumberPad(p, buttons);
    drawVolumeSection(p, buttons);
    drawFooter(p);
    // end() finishes the painting before the image is returned.
    p.end();
    return image;
}

// Drawn on a 64-unit grid: size 16 scales by 0.25 and size 512 by 8. The origin is moved to the
// middle and turned 18° counter-clockwise, so the body's coordinates, 24 x 58 units, are centred
// on the icon.
QImage RemotePainter::icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Designed on a 64 x 64 grid and scaled, so every size shows the same drawing.
    p.scale(size / 64.0, size / 64.0);
    // A small remote, tilted as if held, with the silver ring and the four colour keys.
    p.translate(32, 32);
    p.rotate(-18);
    const QRectF body(-12, -29, 24, 58);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, QColor(26, 28, 32));
    shade.setColorAt(0.5, QColor(58, 62, 69));
    shade.setColorAt(1, QColor(24, 26, 30));
    p.setPen(QPen(QColor(120, 126, 136), 1.2));
    p.setBrush(shade);
    p.drawRoundedRect(body, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 44, 44));
    p.drawEllipse(QPointF(6, -23), 2.4, 2.4);
    QRadialGradient silver(QPointF(-3, -9), 14);
    silver.setColorAt(0, QColor(226, 229, 234));
    silver.setColorAt(1, QColor(120, 125, 134));
    QPainterPath ring;
    ring.addEllipse(QPointF(0, -6), 9, 9);
    ring.addEllipse(QPointF(0, -6), 4, 4);
    p.setBrush(silver);
    p.drawPath(ring);
    const QColor colours[] = {QColor(214, 44, 44), QColor(46, 170, 70), QColor(232, 198, 40),
                              QColor(44, 104, 216)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(-9.5 + i * 5, 7, 4, 3), 1, 1);
    }
    p.setBrush(QColor(150, 156, 166));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(-8 + col * 6, 14 + row * 4.5, 4, 2.8), 1, 1);
    p.end();
    return image;
}

} // namespace zappit
