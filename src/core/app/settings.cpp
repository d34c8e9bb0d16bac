/*
 * Reads and writes the Settings fields in the Settings section of an INI file through IniFile,
 * leaving the file's other content in place. load() always returns a value: an unreadable file is
 * logged and every field keeps its default. save() loads the file again first so that other keys
 * survive, gives up on a file it could not read, and writes the optional keys only once they hold
 * something or are already in the file.
 */
#include "core/app/settings.h"

#include "core/platform/files/ini_file.h"
#include "core/app/program_paths.h"

#include <QDebug>

namespace zappit {

namespace {

// A key the file does not have is left out while empty; one it has is kept up to date.
void writeUnlessNeverUsed(IniFile& ini, const QString& key, const QString& value) {
    // A key the file already has is rewritten even when empty, so clearing a credential blanks it
    // in the file instead of leaving the old value there.
    if (!value.isEmpty() || ini.contains(Settings::section, key))
        ini.writeString(Settings::section, key, value);
}

} // namespace

QString Settings::defaultPath() {
    return ProgramPaths::dataFile(fileName);
}

Settings Settings::load(const QString& path) {
    const IniFile ini = IniFile::load(path);
    if (ini.source() == IniFile::Source::Unreadable)
        qWarning().noquote() << QStringLiteral("Settings not read, the defaults apply:") << ini.problem();
    const Settings defaults;
    Settings s;
    s.deviceUdn = ini.readString(section, QStringLiteral("Udn"));
    s.localMac = ini.readString(section, QStringLiteral("MAC"));
    s.deviceUrl = ini.readString(section, QStringLiteral("Devurl"));
    s.firstRun = ini.readBool(section, QStringLiteral("Firstrun"), defaults.firstRun);
    s.prevChannel = ini.readBool(section, QStringLiteral("PrevChannel"), defaults.prevChannel);
    s.widgets = ini.readBool(section, QStringLiteral("Widgets"), defaults.widgets);
    s.windowLeft = ini.readInteger(section, QStringLiteral("Wleft"), defaults.windowLeft);
    s.windowTop = ini.readInteger(section, QStringLiteral("Wtop"), defaults.windowTop);
    s.cookie = ini.readString(section, QStringLiteral("Cookie"));
    // A missing or unparsable expiry gives an invalid QDateTime, which stays invalid; a valid one
    // is turned into UTC, the form save() writes.
    s.cookieExpiry =
        QDateTime::fromString(ini.readString(section, QStringLiteral("CookieExpiry")), Qt::ISODate);
    if (s.cookieExpiry.isValid())
        s.cookieExpiry = s.cookieExpiry.toUTC();
    s.preSharedKey = ini.readString(section, QStringLiteral("Psk"));
    s.deviceMac = ini.readString(section, QStringLiteral("Wolmac"));
    s.broadcast = ini.readString(section, QStringLiteral("Broadcast"));
    s.location = ini.readString(section, QStringLiteral("Location"));
    // A file without the key reads as a typed location, which matches save() leaving the key out
    // for typed ones.
    s.locationTyped = ini.readBool(section, QStringLiteral("LocationTyped"), true);
    const int idle = ini.readInteger(section, QStringLiteral("IdleWakeSeconds"), defaults.idleWakeSeconds);
    // Values out of range fall back to the default instead of being clamped: -5 and 90000 (above
    // 86400) both give 60.
    s.idleWakeSeconds = idle < 0 || idle > maxIdleWakeSeconds ? defaults.idleWakeSeconds : idle;
    return s;
}

bool Settings::save(const QString& path, QString* error) const {
    IniFile ini = IniFile::load(path);
    // Whatever is there and could not be read stays as it is rather than being replaced by our keys.
    if (ini.source() == IniFile::Source::Unreadable) {
        if (error)
            *error = ini.problem();
        return false;
    }
    ini.writeString(section, QStringLiteral("Udn"), deviceUdn);
    ini.writeString(section, QStringLiteral("Devurl"), deviceUrl);
    ini.writeBool(section, QStringLiteral("PrevChannel"), prevChannel);
    ini.writeBool(section, QStringLiteral("Widgets"), widgets);
    ini.writeBool(section, QStringLiteral("Firstrun"), firstRun);
    ini.writeInteger(section, QStringLiteral("Wleft"), windowLeft);
    ini.writeInteger(section, QStringLiteral("Wtop"), windowTop);
    ini.writeString(section, QStringLiteral("MAC"), localMac);
    writeUnlessNeverUsed(ini, QStringLiteral("Cookie"), cookie);
    // The expiry is written only together with a cookie; with no cookie or an invalid expiry the
    // value is empty, so a missing key stays missing and an existing one is blanked.
    writeUnlessNeverUsed(
        ini, QStringLiteral("CookieExpiry"),
        cookie.isEmpty() || !cookieExpiry.isValid() ? QString() : cookieExpiry.toUTC().toString(Qt::ISODate));
    writeUnlessNeverUsed(ini, QStringLiteral("Psk"), preSharedKey);
    writeUnlessNeverUsed(ini, QStringLiteral("Wolmac"), deviceMac);
    writeUnlessNeverUsed(ini, QStringLiteral("Broadcast"), broadcast);
    writeUnlessNeverUsed(ini, QStringLiteral("Location"), location);
    // Only a learned address needs saying so: without the key a location counts as typed, as it did.
    const bool typed = locationTyped || location.isEmpty();
    if (!typed || ini.contains(section, QStringLiteral("LocationTyped")))
        ini.writeBool(section, QStringLiteral("LocationTyped"), typed);
    if (idleWakeSeconds != defaultIdleWakeSeconds || ini.contains(section, QStringLiteral("IdleWakeSeconds")))
        ini.writeInteger(section, QStringLiteral("IdleWakeSeconds"), idleWakeSeconds);
    // Readable by its owner alone once it holds a credential; it keeps that after the credential goes.
    const bool holdsCredential = !cookie.isEmpty() || !preSharedKey.isEmpty();
    return ini.save(holdsCredential ? 0600 : -1, error);
}

} // namespace zappit
