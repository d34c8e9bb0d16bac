#pragma once

#include <QString>

#include <atomic>
#include <string>
#include <thread>

// Answers SSDP searches on loopback for one root device (by "upnp:rootdevice" or its UDN), pointing
// at whatever description URL the test gives; the HTTP side is the test's to play.
class FakeSsdpResponder {
public:
    FakeSsdpResponder(const QString& udn, const QString& location);
    ~FakeSsdpResponder();
    FakeSsdpResponder(const FakeSsdpResponder&) = delete;
    FakeSsdpResponder& operator=(const FakeSsdpResponder&) = delete;

    bool ready() const { return ready_; }

private:
    void answerSearches();

    std::string udn_;
    std::string location_;
    int socket_ = -1;
    bool ready_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};
