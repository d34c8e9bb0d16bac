/*
 * Holds a profile file in memory as a list of sections, each a list of entries that are either key
 * lines or other lines kept as text. load() reads the file line by line into that list, the read
 * methods look entries up by section and key without regard to case, and the write methods change
 * a value in place or append a new key. serialize() turns the list back into text in the same
 * order, and save() writes that text in one go. sectionFor() pushes onto sections_, so pointers
 * and references it returned earlier are valid only until it adds a new section.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"

#include <QFile>

namespace zappit {

namespace {

// Both section and key lookups go through this, so "[Device]" and "[device]" are one section.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The returned profile keeps path even when the file cannot be opened, so a later save() creates
// the file there.
IniFile IniFile::load(const QString& path) {
    IniFile ini;
    ini.path_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    // The whole file is decoded as UTF-8 before splitting, so a line break never falls inside a
    // multibyte character.
    QString text = QString::fromUtf8(file.readAll());
    // A file saved by a text editor may start with a byte order mark.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines before any section header belong to a nameless section, kept only to be written back.
    Section* current = nullptr;
    // Splitting on LF alone and chopping a trailing CR handles both CR LF and LF files.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A line such as "[Main] ; note" counts as a header: the name is what lies between "[" and
        // the first "]", trimmed, giving "Main".
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            // Reassigning current here also drops any pointer left stale by the push_back inside
            // sectionFor().
            current = &ini.sectionFor(name);
            continue;
        }
        if (!current)
            current = &ini.sectionFor(QString());
        // The "=" is searched in the untrimmed line, so "  =x" gives eq 2 and an empty key after
        // trimming.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq 0 is a line starting with "=", and -1 a line with no "=": both, like ";" comments,
        // are kept as text, while blank lines are dropped.
        if (eq <= 0 || trimmed.startsWith(QLatin1Char(';'))) {
            if (!trimmed.isEmpty())
                current->entries.push_back({false, {}, {}, line});
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A later duplicate key is discarded, not kept as a text line.
        bool replaced = false;
        for (Entry& entry : current->entries) {
            // As with the Windows profile functions, the first of several equal keys wins.
            if (entry.isKey && sameName(entry.key, key)) {
                replaced = true;
                break;
            }
        }
        if (!replaced)
            current->entries.push_back({true, key, value, {}});
    }
    return ini;
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    for (const Section& section : sections_) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

// Returns the existing section of that name, else appends one; the reference lasts only until the
// next section is appended.
IniFile::Section& IniFile::sectionFor(const QString& name) {
    for (Section& section : sections_) {
        if (sameName(section.name, name))
            return section;
    }
    sections_.push_back({name, {}});
    return sections_.back();
}

const IniFile::Entry* IniFile::findEntry(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    for (const Entry& entry : found->entries) {
        if (entry.isKey && sameName(entry.key, key))
            return &entry;
    }
    return nullptr;
}

// An empty string is returned as the value when the key exists with nothing after "=".
QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Entry* entry = findEntry(section, key);
    return entry ? entry->value : defaultValue;
}

// toInt needs the whole value to be a decimal number: "42" gives 42, while "42 s" or "0x2A" give
// defaultValue.
int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const Entry* entry = findEntry(section, key);
    if (!entry)
        return defaultValue;
    bool ok = false;
    const int value = entry->value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// Any nonzero integer reads as true; a value that is not an integer, such as "yes", gives
// defaultValue.
bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& text) {
    // A value comes from a device at times; a line break in it would end the line early and make the
    // rest a line of its own, so the value read back would be cut short and the file gain a stray line.
    QString value = text;
    // For example "a\r\nb" is stored as "a  b", one space for each of the two characters.
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Writing to a section that does not exist yet appends it after all the others.
    Section& target = sectionFor(section);
    for (Entry& entry : target.entries) {
        if (entry.isKey && sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    // A new key goes after the section's text lines too, including any trailing comment.
    target.entries.push_back({true, key, value, {}});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeInteger(section, key, value ? 1 : 0);
}

QByteArray IniFile::serialize() const {
    QString text;
    for (const Section& section : sections_) {
        // An empty nameless section is skipped entirely, so a file with no lines before its first
        // header is written back without a leading blank part.
        if (section.name.isEmpty() && section.entries.empty())
            continue;
        // The nameless section gets no header only when it comes first; elsewhere, a section whose
        // name is empty is written as "[]".
        if (!section.name.isEmpty() || &section != &sections_.front())
            text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Entry& entry : section.entries)
            text += (entry.isKey ? entry.key + QLatin1Char('=') + entry.value : entry.text) +
                    QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

// Same test as hasKey().
bool IniFile::contains(const QString& section, const QString& key) const {
    return findEntry(section, key) != nullptr;
}

// A private save restricts the new file to owner read and write; otherwise no permissions are
// passed to writeFileAtomically.
bool IniFile::save(bool privateFile) const {
    return writeFileAtomically(path_, serialize(), nullptr,
                               privateFile ? std::optional(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                           : std::nullopt);
}

} // namespace zappit
