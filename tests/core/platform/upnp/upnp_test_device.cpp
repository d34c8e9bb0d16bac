/*
 * Builds a UPnP device for tests from a captured TV description and a one-action service document,
 * writes both into a temporary folder, and serves them with GUPnP on the loopback interface. The
 * GUPnP objects are created, connected and released inside worker_.invoke, so the action handler
 * and held_ stay on the worker thread. Only codes_ is read from other threads, and only through
 * mutex_. The constructor writes both files before the root device is created, because the device
 * reads them from that folder. Each X_SendIRCC request is recorded first, then answered, refused
 * or left open depending on the code it carries.
 */
#include "upnp_test_device.h"

#include "core/platform/upnp/upnp_context.h"
#include "support/fixtures.h"

#include <QFile>

#include <stdexcept>

namespace {

// Service document with the single action X_SendIRCC and its one string argument IRCCCode; it is
// written as IRCCSCPD.xml, the name description() puts into SCPDURL.
constexpr const char* kScpd = R"(<?xml version="1.0"?>
<scpd xmlns="urn:schemas-upnp-org:service-1-0">
  <specVersion><major>1</major><minor>0</minor></specVersion>
  <actionList>
    <action>
      <name>X_SendIRCC</name>
      <argumentList>
        <argument>
          <name>IRCCCode</name>
          <direction>in</direction>
          <relatedStateVariable>X_A_ARG_TYPE_IRCCCode</relatedStateVariable>
        </argument>
      </argumentList>
    </action>
  </actionList>
  <serviceStateTable>
    <stateVariable sendEvents="no">
      <name>X_A_ARG_TYPE_IRCCCode</name>
      <dataType>string</dataType>
    </stateVariable>
  </serviceStateTable>
</scpd>
)";

// Throws if the file cannot be opened or if fewer bytes are written than the content holds, so the
// device never starts from a partial file.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

// Each replace swaps one exact text of the fixture, and QByteArray::replace leaves the data
// unchanged when that text is absent. The SCPD and control URL replacements must run before the
// last one, which removes every remaining absolute host prefix.
QByteArray UpnpTestDevice::description(const QString& udn, const QString& friendlyName) {
    QByteArray xml = zappit::test::fixtureContents(QStringLiteral("tv-kdl40cx520/dmr.xml"));
    // Swaps the fixture's placeholder identifier for the caller's udn, so several test devices can
    // be told apart.
    xml.replace("uuid:00000000-0000-XXXX-XXXX-XXXXXXXXXXXX", udn.toUtf8());
    xml.replace("<friendlyName>BRAVIA KDL-40CX520</friendlyName>",
                "<friendlyName>" + friendlyName.toUtf8() + "</friendlyName>");
    xml.replace("<SCPDURL>http://192.168.1.100:80/IRCC/IRCCSCPD.xml</SCPDURL>",
                "<SCPDURL>/IRCCSCPD.xml</SCPDURL>");
    // The control path comes from kControlPath, so tests can use the same constant for the path
    // actions are posted to.
    xml.replace("<controlURL>http://192.168.1.100:80/IRCC</controlURL>",
                "<controlURL>" + QByteArray(kControlPath) + "</controlURL>");
    // The captured description has an empty event URL; this gives it a path.
    xml.replace("<eventSubURL></eventSubURL>", "<eventSubURL>/upnp/event/IRCC</eventSubURL>");
    // Any absolute URL still left becomes relative, so it resolves against wherever the test
    // device is served.
    xml.replace("http://192.168.1.100:80", "");
    return xml;
}

UpnpTestDevice::UpnpTestDevice(const QString& udn, const QString& friendlyName) {
    writeFile(dir_.filePath("description.xml"), description(udn, friendlyName));
    writeFile(dir_.filePath("IRCCSCPD.xml"), kScpd);
    // The folder is converted to the file system's byte encoding, which gupnp_root_device_new
    // takes as a C string.
    const QByteArray folder = QFile::encodeName(dir_.path());
    worker_.invoke([&] {
        // Loopback only, so the device is reachable from this machine alone; the context is opened
        // on the "lo" interface.
        GInetAddress* loopback = g_inet_address_new_from_string("127.0.0.1");
        GError* error = nullptr;
        context_ = zappit::openUpnpContext("lo", loopback, &error);
        g_object_unref(loopback);
        if (!context_)
            throw std::runtime_error(std::string("test device context: ") + error->message);
        // The root device reads description.xml from folder; the relative SCPDURL then finds
        // IRCCSCPD.xml in the same folder.
        root_ = gupnp_root_device_new(context_, "description.xml", folder.constData(), &error);
        if (!root_)
            throw std::runtime_error(std::string("test device: ") + error->message);
        // Looks up the service by its type; without it no action handler could be connected.
        ircc_ =
            gupnp_device_info_get_service(GUPNP_DEVICE_INFO(root_), "urn:schemas-sony-com:service:IRCC:1");
        if (!ircc_)
            throw std::runtime_error("test device without IRCC service");
        // The detail after "::" limits the handler to X_SendIRCC. this is passed as user data so
        // the static handler can find the device, and the destructor disconnects by that same
        // data.
        g_signal_connect(ircc_, "action-invoked::X_SendIRCC", G_CALLBACK(onSendIrcc), this);
        // The device is announced only after the handler is connected, so no action arrives
        // unhandled.
        gupnp_root_device_set_available(root_, TRUE);
    });
}

UpnpTestDevice::~UpnpTestDevice() {
    // Teardown runs on the worker thread, the same thread on which the objects were created.
    worker_.invoke([this] {
        // Each action held for kSilentCode gets error 501 here, so a client still waiting for it
        // receives a reply before the service goes away.
        for (GUPnPServiceAction* action : held_)
            gupnp_service_action_return_error(action, 501, "Action Failed");
        held_.clear();
        if (ircc_) {
            // Disconnects before releasing, so the handler cannot run with a stale this.
            g_signal_handlers_disconnect_by_data(ircc_, this);
            g_object_unref(ircc_);
        }
        if (root_) {
            // Marked unavailable before it is released.
            gupnp_root_device_set_available(root_, FALSE);
            g_object_unref(root_);
        }
        // Released last, after the device and service that were created on it.
        if (context_)
            g_object_unref(context_);
    });
}

// Returns a copy under the lock, because the handler appends to codes_ on the worker thread.
QStringList UpnpTestDevice::receivedCodes() const {
    std::lock_guard lock(mutex_);
    return codes_;
}

// Runs on the worker thread. gupnp_service_action_get hands over a newly allocated string, which
// is freed once it is copied into text. Example: kKnownCode gets success, kSilentCode stays open
// until the destructor, and any other code, even an empty one, gets error 800.
void UpnpTestDevice::onSendIrcc(GUPnPService*, GUPnPServiceAction* action, gpointer self) {
    auto* device = static_cast<UpnpTestDevice*>(self);
    char* code = nullptr;
    gupnp_service_action_get(action, "IRCCCode", G_TYPE_STRING, &code, nullptr);
    const QString text = QString::fromUtf8(code);
    g_free(code);
    {
        // The lock covers only the append, so answering the action never happens while holding
        // mutex_; the code is recorded before any answer, so the silent code is recorded too.
        std::lock_guard lock(device->mutex_);
        device->codes_.append(text);
    }
    // held_ needs no lock: it is touched only here and in the destructor's invoke, both on the
    // worker thread.
    if (text == kSilentCode)
        device->held_.push_back(action); // answered only when the device goes away
    else if (text == kKnownCode)
        gupnp_service_action_return_success(action);
    else
        gupnp_service_action_return_error(action, 800, "Cannot accept the IRCC Code");
}
