#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zappit {

// Which remote a copy of the program is: the default one, or one of the named remotes that each keep
// their own settings, command files and automation name, so that every device of a household has a
// remote of its own. A name is a letter, then letters, digits or underscores, at most 32 in all: it
// becomes a folder name and the last element of a bus name, and both accept exactly that.
class RemoteName {
public:
    static constexpr qsizetype maxLength = 32;

    // The default remote.
    RemoteName() = default;
    // The named remote, or nothing when text is not a valid name.
    static std::optional<RemoteName> parse(const QString& text);
    // Why text is not a valid name, for the user; empty when it is one.
    static QString problemWith(const QString& text);

    bool isDefault() const { return name_.isEmpty(); }
    // Empty for the default remote.
    const QString& text() const { return name_; }

    // "Zappit.SonyZappit", or "Zappit.SonyZappit.NAME".
    QString busName() const;
    // "Zappit", or "Zappit - NAME".
    QString windowTitle() const;
    // The desktop entry and window class the task list knows the remote by: "zappit", or
    // "zappit-NAME".
    QString desktopFileName() const;
    // The arguments that start this remote: none, or "--remote NAME".
    QStringList arguments() const;

    friend bool operator==(const RemoteName&, const RemoteName&) = default;

private:
    explicit RemoteName(QString name) : name_(std::move(name)) {}
    QString name_;
};

} // namespace zappit
