#include "core/platform/files/ini_file.h"

#include "core/platform/files/atomic_file.h"
#include "core/platform/files/regular_file.h"

#include <QCoreApplication>

#include <cstring>

namespace zappit {

namespace {

// Names match as the Windows profile functions match them: without regard to case.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// "[name]" with blanks around it is a section header; the name is what lies up to the first ']'.
bool parseHeader(const QByteArray& content, QString* name) {
    qsizetype start = 0;
    while (start < content.size() && isBlank(content[start]))
        ++start;
    if (start == content.size() || content[start] != '[')
        return false;
    const qsizetype close = content.indexOf(']', start);
    if (close < 0)
        return false;
    *name = QString::fromUtf8(content.constData() + start + 1, close - start - 1).trimmed();
    return true;
}

} // namespace

IniFile IniFile::load(const QString& path) {
    IniFile ini;
    ini.path_ = path;
    QFile file;
    switch (openRegularFile(path, file)) {
    case RegularFileOpen::Missing:
        return ini;
    case RegularFileOpen::NotRegular:
        ini.source_ = Source::Unreadable;
        ini.problem_ = QStringLiteral("%1 is not a regular file").arg(path);
        return ini;
    case RegularFileOpen::Failed:
        ini.source_ = Source::Unreadable;
        ini.problem_ = QStringLiteral("%1 cannot be opened").arg(path);
        return ini;
    case RegularFileOpen::Opened:
        break;
    }
    // The size is checked again on the bytes read: the file may grow while it is being read.
    QByteArray bytes = file.size() > kMaxFileBytes ? QByteArray() : file.read(kMaxFileBytes + 1);
    if (file.size() > kMaxFileBytes || bytes.size() > kMaxFileBytes) {
        ini.source_ = Source::Unreadable;
        ini.problem_ = QCoreApplication::translate("zappit::IniFile", "%1 is larger than %2 bytes")
                           .arg(path, QString::number(kMaxFileBytes));
        return ini;
    }
    if (file.error() != QFileDevice::NoError) {
        ini.source_ = Source::Unreadable;
        ini.problem_ = QCoreApplication::translate("zappit::IniFile", "%1 cannot be read: %2")
                           .arg(path, file.errorString());
        return ini;
    }
    ini.source_ = Source::Read;
    ini.bytes_ = std::move(bytes);
    ini.parse();
    return ini;
}

void IniFile::parse() {
    // Lines before any section header belong to a nameless section, kept only to be written back.
    sections_.emplace_back();
    sectionIndex_.insert(QString(), 0);
    const char* data = bytes_.constData();
    const qsizetype total = bytes_.size();
    qsizetype pos = 0;
    while (pos < total) {
        const auto* found = static_cast<const char*>(std::memchr(data + pos, '\n', size_t(total - pos)));
        const qsizetype end = found ? found - data : total;
        const qsizetype next = found ? end + 1 : total;
        const qsizetype contentEnd = end > pos && data[end - 1] == '\r' ? end - 1 : end;
        const Line line{pos, contentEnd - pos, -1, qint8(next - contentEnd)};
        QString name;
        if (parseHeader(contentOf(line), &name)) {
            Section section;
            section.name = name;
            section.hasHeader = true;
            section.header = line;
            // Of two sections of the same name the first is the one read and written.
            const QString key = folded(name);
            if (!sectionIndex_.contains(key))
                sectionIndex_.insert(key, qsizetype(sections_.size()));
            sections_.push_back(std::move(section));
        } else {
            sections_.back().lines.push_back(line);
        }
        pos = next;
    }
}

QByteArray IniFile::contentOf(const Line& line) const {
    if (line.written >= 0)
        return written_[size_t(line.written)];
    qsizetype offset = line.offset;
    qsizetype size = line.size;
    // A file saved by a text editor may start with a byte order mark; it stays in the file.
    if (offset == 0 && bytes_.startsWith("\xEF\xBB\xBF")) {
        offset += 3;
        size -= 3;
    }
    return QByteArray::fromRawData(bytes_.constData() + offset, size);
}

bool IniFile::parseKey(const QByteArray& content, Key* key) {
    const QString line = QString::fromUtf8(content);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    key->name = line.left(eq).trimmed();
    key->value = line.mid(eq + 1).trimmed();
    return true;
}

void IniFile::index(Section& section) const {
    if (section.indexed)
        return;
    Key key;
    for (qsizetype i = 0; i < qsizetype(section.lines.size()); ++i) {
        if (!parseKey(contentOf(section.lines[size_t(i)]), &key))
            continue;
        // As with the Windows profile functions, the first of several equal keys wins.
        const QString name = folded(key.name);
        if (!section.keys.contains(name))
            section.keys.insert(name, i);
    }
    section.indexed = true;
}

IniFile::Section* IniFile::findSection(const QString& name) const {
    const qsizetype found = sectionIndex_.value(folded(name), -1);
    if (found < 0)
        return nullptr;
    Section& section = sections_[size_t(found)];
    index(section);
    return &section;
}

IniFile::Section& IniFile::sectionFor(const QString& name) {
    if (Section* found = findSection(name))
        return *found;
    if (sections_.empty()) {
        sections_.emplace_back();
        sectionIndex_.insert(QString(), 0);
        if (name.isEmpty())
            return sections_.back();
    }
    Section section;
    section.name = name;
    section.hasHeader = true;
    section.header = writtenLine((QLatin1Char('[') + name + QLatin1Char(']')).toUtf8());
    section.indexed = true;
    sectionIndex_.insert(folded(name), qsizetype(sections_.size()));
    sections_.push_back(std::move(section));
    return sections_.back();
}

bool IniFile::findKey(const QString& section, const QString& key, Key* found) const {
    const Section* where = findSection(section);
    if (!where)
        return false;
    const qsizetype line = where->keys.value(folded(key), -1);
    return line >= 0 && parseKey(contentOf(where->lines[size_t(line)]), found);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    Key found;
    return findKey(section, key, &found) ? found.value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    Key found;
    if (!findKey(section, key, &found))
        return defaultValue;
    bool ok = false;
    const int value = found.value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

IniFile::Line IniFile::writtenLine(const QByteArray& content) {
    written_.push_back(content);
    return Line{0, content.size(), qsizetype(written_.size() - 1), 0};
}

void IniFile::writeString(const QString& section, const QString& key, const QString& text) {
    // A value comes from a device at times; a line break in it would end the line early and make the
    // rest a line of its own, so the value read back would be cut short and the file gain a stray line.
    QString value = text;
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section& target = sectionFor(section);
    const qsizetype existing = target.keys.value(folded(key), -1);
    if (existing >= 0) {
        Key found;
        parseKey(contentOf(target.lines[size_t(existing)]), &found);
        // An unchanged value keeps its line as it was, spacing and all.
        if (found.value != value)
            target.lines[size_t(existing)] = writtenLine((found.name + QLatin1Char('=') + value).toUtf8());
        return;
    }
    // A new key follows the section's last line that holds anything, ahead of the blank lines that
    // part it from the next section; only blank lines move, so the key index stays true.
    qsizetype at = qsizetype(target.lines.size());
    while (at > 0 && contentOf(target.lines[size_t(at - 1)]).trimmed().isEmpty())
        --at;
    target.lines.insert(target.lines.begin() + at, writtenLine((key + QLatin1Char('=') + value).toUtf8()));
    target.keys.insert(folded(key), at);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeInteger(section, key, value ? 1 : 0);
}

QByteArray IniFile::serialize() const {
    QByteArray out;
    out.reserve(bytes_.size() + 1024);
    // A last line read without a line end gets one when the program writes a line after it.
    bool lineOpen = false;
    const auto append = [&](const Line& line) {
        if (lineOpen)
            out += "\r\n";
        if (line.written >= 0) {
            out += written_[size_t(line.written)];
            out += "\r\n";
            lineOpen = false;
        } else {
            out.append(bytes_.constData() + line.offset, line.size + line.lineEnd);
            lineOpen = line.lineEnd == 0;
        }
    };
    for (const Section& section : sections_) {
        if (section.hasHeader)
            append(section.header);
        for (const Line& line : section.lines)
            append(line);
    }
    return out;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    Key found;
    return findKey(section, key, &found);
}

bool IniFile::save(int mode, QString* error) const {
    return writeFileAtomically(path_, serialize(), error, mode);
}

} // namespace zappit
