#include "ui/app/quit_signals.h"

#include "core/platform/error.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zappit {

namespace {

constexpr std::array<int, 2> kCaught{SIGTERM, SIGINT};

// A signal handler may do next to nothing; it writes the signal's number into a socket that the
// event loop watches (the self-pipe pattern).
int writeEnd = -1;
int readEnd = -1;
std::array<struct sigaction, kCaught.size()> previous{};

extern "C" void onQuitSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket means a quit is already on its way; nothing more to say.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

void closeEnds() {
    for (int* end : {&writeEnd, &readEnd}) {
        if (*end >= 0)
            ::close(*end);
        *end = -1;
    }
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (readEnd >= 0)
        throw Error(QStringLiteral("Quit signals are already being caught"));
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        throw Error(
            QStringLiteral("Cannot catch quit signals: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    writeEnd = ends[0];
    readEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Blocking system calls elsewhere (a network wait) carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kCaught.size(); ++i)
        ::sigaction(kCaught[i], &action, &previous[i]);

    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < kCaught.size(); ++i)
        ::sigaction(kCaught[i], &previous[i], nullptr);
    delete notifier_;
    closeEnds();
}

void QuitSignals::drain() {
    unsigned char byte = 0;
    while (::read(readEnd, &byte, 1) == 1)
        Q_EMIT quitRequested(byte);
}

} // namespace zappit
