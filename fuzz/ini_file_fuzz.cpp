// Feeds arbitrary bytes to the settings file reader as the program meets them: from a file on disk,
// read, changed and turned back into the file's text.
#include "core/platform/files/ini_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zappit.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    zappit::IniFile ini = zappit::IniFile::load(path);
    const QString section = QStringLiteral("Settings");
    for (const QString key :
         {"Udn", "MAC", "Devurl", "Firstrun", "PrevChannel", "Widgets", "Wleft", "Wtop"}) {
        (void)ini.readString(section, key);
        (void)ini.readInteger(section, key, 0);
        (void)ini.readBool(section, key, false);
    }
    ini.writeString(section, QStringLiteral("Udn"), QStringLiteral("uuid:x"));
    ini.writeInteger(section, QStringLiteral("Wleft"), -1);
    ini.writeBool(section, QStringLiteral("NewKey"), true);
    // save() writes serialize() through the atomic writer; its flush to disk would cost a hundred
    // runs each.
    (void)ini.serialize();
    return 0;
}
