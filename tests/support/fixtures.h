#pragma once

#include "support/file_contents.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <stdexcept>

namespace zappit::test {

// The captured device documents in tests/fixtures, by their path below that folder.
inline QString fixturePath(const QString& name) {
    return QStringLiteral(ZAPPIT_SOURCE_DIR "/tests/fixtures/") + name;
}

// A missing capture is an error of the checkout, not an empty document a test could pass on.
inline QByteArray fixtureContents(const QString& name) {
    const QString path = fixturePath(name);
    if (!QFileInfo(path).isFile())
        throw std::runtime_error("missing fixture " + path.toStdString());
    return fileContents(path);
}

} // namespace zappit::test
