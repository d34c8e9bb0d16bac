#pragma once

#include <QFont>
#include <QString>

namespace zappit {

// The small windows are laid out in pixels, so their fonts are sized in pixels too; a point size
// would grow the text past its box on a screen set to another DPI.
inline QFont pixelFont(const QString& family, int pixelSize, bool underline = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

} // namespace zappit
