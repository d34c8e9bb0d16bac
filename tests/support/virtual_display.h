#pragma once

#include "support/child_tools.h"

#include <QProcess>
#include <QString>

namespace zappit::test {

// An X server of the test's own on a free display, killed when the object goes. Listening only on
// the abstract socket of this network namespace: the sockets under /tmp are shared with every X server
// of the machine, whatever namespace it runs in. It never resets: by default an X server resets when
// its last client leaves, and drops a client that connects meanwhile ("could not connect to display"),
// which is just what the program started after the check below would be.
class VirtualDisplay {
public:
    // Up to three servers, until one answers a client.
    VirtualDisplay() {
        for (int attempt = 0; attempt < 3 && name_.isEmpty(); ++attempt) {
            const QString name = start();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), name);
            if (!name.isEmpty() &&
                runTool(QStringLiteral("xdotool"), {"getdisplaygeometry"}, environment, 5000).exitCode == 0)
                name_ = name;
            else
                stop();
        }
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when no server came up.
    QString name() const { return name_; }

private:
    QString start() {
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-nolisten", "unix",
                                               "-noreset", "-screen", "0", "1280x1024x24"});
        if (!server_.waitForStarted(10000))
            return {};
        waitFor(
            [this] {
                server_.waitForReadyRead(100);
                return server_.canReadLine() || server_.state() != QProcess::Running;
            },
            15000);
        const QByteArray number = server_.readLine().trimmed();
        return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
    }
    void stop() {
        server_.kill();
        server_.waitForFinished(5000);
    }

    QProcess server_;
    QString name_;
};

} // namespace zappit::test
