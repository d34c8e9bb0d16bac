/*
 * Registers Wine's Tahoma font with Qt when it is installed.
 */
#include "ui/app/application_fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace zappit {

void loadApplicationFonts() {
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);
}

} // namespace zappit
