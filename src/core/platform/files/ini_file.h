#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace zappit {

// A Windows-style profile file held in memory: section and key names match without regard to case,
// values are kept as written, each on its one line. Writing a key keeps the order of the keys already
// in the file and appends new ones in the order they are written; save() replaces the file as a
// whole, so a failed save leaves the previous file untouched. Every line the program did not change
// is written back byte for byte, whatever its encoding or line end: the file may hold sections of
// other programs and hand edits.
class IniFile {
public:
    enum class Source {
        Missing,
        Read,
        // There is something at the path that was not read (not a regular file, too large, no
        // permission): the profile is empty, and saving over it would lose what is there.
        Unreadable,
    };

    // Larger files are not read: no profile of this program comes near it.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // A file that is missing or unreadable gives an empty profile; source() tells which.
    static IniFile load(const QString& path);

    QString path() const { return path_; }
    Source source() const { return source_; }
    // Why the file was not read, for a message; empty when it was read or is missing.
    QString problem() const { return problem_; }

    // The value as written, or defaultValue when the key is missing.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The value as a decimal integer, or defaultValue when the key is missing or its value is not an
    // integer.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool contains(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // The whole profile in the file's form: lines as read, the program's own in UTF-8 ended by CR LF.
    QByteArray serialize() const;
    // Writes the whole file at once; false when that failed, the old file then being unchanged, with
    // the reason in *error. mode as writeFileAtomically takes it: -1 keeps the permissions the file has.
    bool save(int mode = -1, QString* error = nullptr) const;

private:
    // One line: a slice of the bytes read, or a line the program wrote.
    struct Line {
        qsizetype offset = 0;
        qsizetype size = 0;
        qsizetype written = -1; // index into written_ for a line the program wrote
        qint8 lineEnd = 0;      // bytes of line end after the slice
    };
    struct Key {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        bool hasHeader = false;
        Line header;
        std::vector<Line> lines;
        // Folded key name -> index in lines; built at the first look into the section, so the
        // sections of other programs cost no more than their lines.
        QHash<QString, qsizetype> keys;
        bool indexed = false;
    };

    void parse();
    // The line's bytes without its line end (and without the file's byte order mark).
    QByteArray contentOf(const Line& line) const;
    static bool parseKey(const QByteArray& content, Key* key);
    // The first section of that name, its keys indexed.
    Section* findSection(const QString& name) const;
    Section& sectionFor(const QString& name);
    void index(Section& section) const;
    bool findKey(const QString& section, const QString& key, Key* found) const;
    Line writtenLine(const QByteArray& content);

    QString path_;
    Source source_ = Source::Missing;
    QString problem_;
    QByteArray bytes_;
    std::vector<QByteArray> written_;
    // mutable: the key index is built on the first read.
    mutable std::vector<Section> sections_;
    QHash<QString, qsizetype> sectionIndex_;
};

} // namespace zappit
