#pragma once

// An input or an app as the automation interface hands it out: the name a person reads, and the URI
// the device knows it by (D-Bus signature "(ss)"). Header only: zappitctl reads it as well.

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace zappit {

struct NamedUri {
    QString name;
    QString uri;
};
using NamedUris = QList<NamedUri>;

inline QDBusArgument& operator<<(QDBusArgument& argument, const NamedUri& entry) {
    argument.beginStructure();
    argument << entry.name << entry.uri;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, NamedUri& entry) {
    argument.beginStructure();
    argument >> entry.name >> entry.uri;
    argument.endStructure();
    return argument;
}

} // namespace zappit

Q_DECLARE_METATYPE(zappit::NamedUri)
Q_DECLARE_METATYPE(zappit::NamedUris)
