#pragma once

#include <QString>

#include <atomic>
#include <string>
#include <thread>

// Answers SSDP searches on loopback for one root device (by "upnp:rootdevice" or its UDN), pointing
// at whatever description URL the test gives; the HTTP side is the test's to play. With a count above
// one it floods instead: each search for root devices gets an answer from that many made-up devices
// (UDN and location suffixed with their number).
class FakeSsdpResponder {
public:
    FakeSsdpResponder(const QString& udn, const QString& location, int count = 1);
    ~FakeSsdpResponder();
    FakeSsdpResponder(const FakeSsdpResponder&) = delete;
    FakeSsdpResponder& operator=(const FakeSsdpResponder&) = delete;

    bool ready() const { return ready_; }

private:
    void answerSearches();
    void answer(const std::string& st, const std::string& usn, const std::string& location, const void* to,
                unsigned length);

    std::string udn_;
    std::string location_;
    int count_ = 1;
    int socket_ = -1;
    bool ready_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};
