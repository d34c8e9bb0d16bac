/*
 * Checks whether text is an acceptable remote name and builds the names that tell a named remote
 * apart from the default one: bus name, window title, desktop file name and command-line
 * arguments. parse() accepts text only when problemWith() returns an empty message, so both follow
 * one set of rules. Each derived name is its bare base when the name is empty, which is how the
 * default remote is held.
 */
#include "core/app/remote_name.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace zappit {

namespace {

// Only the 52 ASCII letters count; QChar::isLetter would also accept letters outside ASCII.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameCharacter(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace

std::optional<RemoteName> RemoteName::parse(const QString& text) {
    if (!problemWith(text).isEmpty())
        return std::nullopt;
    return RemoteName(text);
}

QString RemoteName::problemWith(const QString& text) {
    if (text.isEmpty())
        return QCoreApplication::translate("RemoteName", "A remote's name cannot be empty.");
    if (text.size() > maxLength)
        return QCoreApplication::translate("RemoteName", "A remote's name has at most %1 characters.")
            .arg(maxLength);
    // text.front() relies on the empty check above having returned first; "2tv" fails on its first
    // character, "tv-2" on the hyphen.
    if (!isAsciiLetter(text.front()) || !std::all_of(text.cbegin(), text.cend(), isNameCharacter))
        return QCoreApplication::translate(
            "RemoteName",
            "A remote's name starts with a letter and holds only letters, digits and underscores.");
    return QString();
}

QString RemoteName::busName() const {
    const QString base = QStringLiteral("Zappit.SonyZappit");
    return isDefault() ? base : base + QLatin1Char('.') + name_;
}

QString RemoteName::windowTitle() const {
    const QString base = QStringLiteral("Zappit");
    return isDefault() ? base : base + QStringLiteral(" - ") + name_;
}

QString RemoteName::desktopFileName() const {
    const QString base = QStringLiteral("zappit");
    return isDefault() ? base : base + QLatin1Char('-') + name_;
}

QStringList RemoteName::arguments() const {
    return isDefault() ? QStringList() : QStringList{QStringLiteral("--remote"), name_};
}

} // namespace zappit
