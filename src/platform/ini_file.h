#pragma once

#include <QString>

#include <vector>

namespace zappit {

// A Windows-style profile file held in memory: section and key names match without regard to case,
// values are kept as written, each on its one line. Writing a key keeps the order of the keys already
// in the file and appends new ones in the order they are written; save() replaces the file as a
// whole, so a failed save leaves the previous file untouched.
class IniFile {
public:
    // A file that is missing or unreadable gives an empty profile.
    static IniFile load(const QString& path);

    QString path() const { return path_; }

    // The value as written, or defaultValue when the key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The value as a decimal integer, or defaultValue when the key is missing or its value is not an
    // integer.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const {
        return findEntry(section, key) != nullptr;
    }

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // The whole profile in the file's text form (CR LF line ends, UTF-8).
    QByteArray serialize() const;
    // Writes the whole file at once; false when that failed, the old file then being unchanged.
    bool save() const;

private:
    // A key line, or any other line (a comment, say) kept verbatim in text so a save loses nothing.
    struct Entry {
        bool isKey = true;
        QString key;
        QString value;
        QString text;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    const Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    const Entry* findEntry(const QString& section, const QString& key) const;

    QString path_;
    std::vector<Section> sections_;
};

} // namespace zappit
