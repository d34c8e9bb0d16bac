#pragma once

#include <QDateTime>
#include <QString>

namespace zappit {

// What the program remembers from one run to the next, in "zappit.ini", section "Settings".
struct Settings {
    static inline const QString fileName = QStringLiteral("zappit.ini");
    static inline const QString section = QStringLiteral("Settings");
    // Where the main window is designed to appear.
    static constexpr int designedLeft = 360;
    static constexpr int designedTop = 14;

    QString deviceUdn;
    QString localMac;
    QString deviceUrl;
    bool firstRun = true;
    bool prevChannel = true;
    bool widgets = true;
    int windowLeft = designedLeft;
    int windowTop = designedTop;
    // The device's credentials: kept after the eight keys above, and only once there is one.
    QString cookie;
    QDateTime cookieExpiry; // UTC
    QString preSharedKey;
    // Written only once they hold something, so a file that never needed them keeps its eight keys.
    QString deviceMac; // the device's own MAC, for waking it from standby
    QString broadcast; // one more address the wake-up packet goes to (a router's directed broadcast)
    QString location;  // description URL of the device, learned at a connection or entered by address
    // Whether `location` is the address the user typed (trusted for credentials) or one learned at a
    // connection. A file of an earlier version knew only typed ones.
    bool locationTyped = true;
    // Seconds of quiet after which a press first sends an empty code (0: never); written once it
    // differs from the default.
    static constexpr int defaultIdleWakeSeconds = 60;
    static constexpr int maxIdleWakeSeconds = 24 * 3600;
    int idleWakeSeconds = defaultIdleWakeSeconds;

    // The settings file beside the program (or where ProgramPaths keeps writable files).
    static QString defaultPath();
    // Missing file, missing keys and numbers that do not parse take the defaults above; so does a
    // file that cannot be read (a FIFO, a device, one too large), which is never read at all.
    static Settings load(const QString& path);
    // Writes every key into the file at once, keeping whatever else the file holds. False when the
    // file could not be written, or is there but could not be read; the previous file is then
    // unchanged, and *error says why. A file holding a credential is readable by its owner only.
    bool save(const QString& path, QString* error = nullptr) const;
};

} // namespace zappit
