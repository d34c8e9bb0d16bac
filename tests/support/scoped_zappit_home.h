#pragma once

#include "support/file_contents.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points ZAPPIT_HOME at a fresh folder for as long as it lives, so the commands files of a test
// never touch a real installation or another test's files.
class ScopedZappitHome {
public:
    ScopedZappitHome()
        : previous_(qgetenv("ZAPPIT_HOME")), hadPrevious_(qEnvironmentVariableIsSet("ZAPPIT_HOME")) {
        qputenv("ZAPPIT_HOME", QFile::encodeName(dir_.path()));
    }
    ~ScopedZappitHome() {
        if (hadPrevious_)
            qputenv("ZAPPIT_HOME", previous_);
        else
            qunsetenv("ZAPPIT_HOME");
    }
    ScopedZappitHome(const ScopedZappitHome&) = delete;
    ScopedZappitHome& operator=(const ScopedZappitHome&) = delete;

    QString path(const QString& name) const { return dir_.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        zappit::test::writeFileContents(path(name), bytes);
    }
    QByteArray read(const QString& name) const { return zappit::test::fileContents(path(name)); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};
