#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zappit::test {

// A FIFO at a path for as long as it lives. Code that wrongly opens it to read would wait for a
// writer for ever, so runsWithin() lets it go after the limit and reports that it had to.
class FifoGuard {
public:
    explicit FifoGuard(const QString& path) : path_(path) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            throw std::runtime_error("cannot make a FIFO at " + path.toStdString());
    }

    // True when call returned within the limit without the FIFO having to be opened for it.
    bool runsWithin(const std::function<void()>& call, std::chrono::milliseconds limit) const {
        auto done = std::async(std::launch::async, call);
        if (done.wait_for(limit) == std::future_status::ready) {
            done.get();
            return true;
        }
        // Opening the writing end and closing it again ends a reader's wait with an empty read.
        for (int attempt = 0;
             attempt < 50 && done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
             ++attempt) {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        done.get();
        return false;
    }

private:
    QString path_;
};

} // namespace zappit::test
