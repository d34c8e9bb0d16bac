#pragma once

#include "core/platform/upnp/glib_worker.h"

#include <libgupnp/gupnp.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

// A device with an IRCC service, served by GUPnP's own root device on loopback from a worker thread of
// its own, so the finder under test can block the test's thread while it answers. X_SendIRCC accepts
// kKnownCode, never answers kSilentCode, and refuses anything else with UPnP error 800.
class UpnpTestDevice {
public:
    static constexpr const char* kKnownCode = "AAAAAQAAAAEAAAAVAw==";
    static constexpr const char* kSilentCode = "AAAAAQAAAAEAAAAAAA==";

    static constexpr const char* kControlPath = "/upnp/control/IRCC";

    UpnpTestDevice(const QString& udn, const QString& friendlyName);
    ~UpnpTestDevice();

    QStringList receivedCodes() const;

    // The captured TV description with this identity, its URLs made relative to where it is served.
    static QByteArray description(const QString& udn, const QString& friendlyName);

private:
    static void onSendIrcc(GUPnPService*, GUPnPServiceAction* action, gpointer self);

    QTemporaryDir dir_;
    zappit::GlibWorker worker_;
    GUPnPContext* context_ = nullptr;
    GUPnPRootDevice* root_ = nullptr;
    GUPnPServiceInfo* ircc_ = nullptr;
    std::vector<GUPnPServiceAction*> held_; // worker thread only
    mutable std::mutex mutex_;
    QStringList codes_;
};
