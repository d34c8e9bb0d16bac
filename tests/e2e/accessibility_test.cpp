// The real program as a screen reader meets it: started on an X server of the test's own with Qt's
// accessibility bridge on, read through AT-SPI on the accessibility bus of the test's private session,
// and one of its buttons pressed through its AT-SPI action; the simulated device receives the code.
#include "support/child_tools.h"
#include "support/file_contents.h"
#include "support/sim_device.h"
#include "support/virtual_display.h"

#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace zappit::test {
namespace {

constexpr int kCallTimeoutMs = 5000;

QString pathOf(const QString& url) {
    return QUrl(url).path();
}

// AT-SPI's roles, as its protocol numbers them.
constexpr uint kRoleLabel = 29;
constexpr uint kRolePushButton = 43;

struct Node {
    QString service;
    QString path;
};

struct Element {
    Node node;
    uint role = 0;
    QString name;
    QString description;
};

// A client of the accessibility bus, asking what an assistive technology asks, each call bounded.
class AtSpiClient {
public:
    explicit AtSpiClient(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("zappit-test-a11y"))) {}
    ~AtSpiClient() { QDBusConnection::disconnectFromBus(QStringLiteral("zappit-test-a11y")); }

    bool connected() const { return bus_.isConnected(); }

    // The applications the registry knows.
    std::vector<Node> applications() const {
        return children(
            {QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")});
    }

    std::vector<Node> children(const Node& node) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"), {});
        std::vector<Node> result;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return result;
        const QDBusArgument array = reply.arguments().constFirst().value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString service;
            QDBusObjectPath path;
            array.beginStructure();
            array >> service >> path;
            array.endStructure();
            result.push_back({service, path.path()});
        }
        array.endArray();
        return result;
    }

    Element describe(const Node& node) const {
        Element element{node, 0, {}, {}};
        const QDBusMessage role =
            call(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"), {});
        if (role.type() == QDBusMessage::ReplyMessage && !role.arguments().isEmpty())
            element.role = role.arguments().constFirst().toUInt();
        element.name = property(node, QStringLiteral("Name"));
        element.description = property(node, QStringLiteral("Description"));
        return element;
    }

    // The names of the node's actions, in the order DoAction numbers them.
    QStringList actions(const Node& node) const {
        QStringList names;
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"), {});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return names;
        const QDBusArgument array = reply.arguments().constFirst().value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString name, description, keyBinding;
            array.beginStructure();
            array >> name >> description >> keyBinding;
            array.endStructure();
            names.append(name);
        }
        array.endArray();
        return names;
    }

    bool doAction(const Node& node, int index) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().constFirst().toBool();
    }

    // Every element below root, breadth first, at most `limit` of them.
    std::vector<Element> tree(const Node& root, size_t limit = 400) const {
        std::vector<Element> found;
        std::deque<Node> queue{root};
        while (!queue.empty() && found.size() < limit) {
            const Node node = queue.front();
            queue.pop_front();
            found.push_back(describe(node));
            for (const Node& child : children(node))
                queue.push_back(child);
        }
        return found;
    }

private:
    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments) const {
        QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, kCallTimeoutMs);
    }
    QString property(const Node& node, const QString& name) const {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Accessible"), name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
    }

    QDBusConnection bus_;
};

// Sets one variable of the environment the session bus starts services with.
void setActivationVariable(const QString& name, const QString& value) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage update = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
    update << QVariant::fromValue(QMap<QString, QString>{{name, value}});
    QDBusConnection::sessionBus().call(update, QDBus::Block, kCallTimeoutMs);
}

// The address of the session's accessibility bus, started on demand by the bus of the session. Its
// socket goes into a folder of this session (kept for as long as the bus may run), not into the
// user's runtime folder that every session of the machine shares; the services the session starts
// afterwards get the environment they had.
QString accessibilityBusAddress() {
    const QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString folder = QDir::temp().filePath(
        QStringLiteral("zappit-a11y-") +
        QString::fromLatin1(QCryptographicHash::hash(session, QCryptographicHash::Sha1).toHex().left(16)));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setActivationVariable(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 10000);
    // An empty one is no folder, as when it was not set.
    setActivationVariable(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

TEST(ScreenReader, ReadsTheRemotesButtonsAndPressesOneThroughItsAction) {
    ASSERT_TRUE(SimulatedDevice::insidePrivateNetwork());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
    for (const char* tool : {"Xvfb", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing";

    const QString address = accessibilityBusAddress();
    ASSERT_FALSE(address.isEmpty()) << "no accessibility bus (package at-spi2-core)";
    AtSpiClient client(address);
    ASSERT_TRUE(client.connected()) << address.toStdString();

    SimulatedDevice tv;
    QTemporaryDir home;
    writeFileContents(home.filePath(QStringLiteral("zappit.ini")),
                      QStringLiteral("[Settings]\r\nFirstrun=0\r\nUdn=%1\r\n").arg(tv.udn()).toUtf8());
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ZAPPIT_HOME"), home.path());
    environment.insert(QStringLiteral("ZAPPIT_UPNP_INTERFACE"), QStringLiteral("lo"));
    QProcess zappit;
    zappit.setProcessEnvironment(environment);
    zappit.setProcessChannelMode(QProcess::ForwardedChannels);
    zappit.start(QStringLiteral(ZAPPIT_EXECUTABLE), {});
    struct Kill {
        QProcess& process;
        ~Kill() {
            process.kill();
            process.waitForFinished(5000);
        }
    } kill{zappit};
    ASSERT_TRUE(zappit.waitForStarted(10000));
    ASSERT_EQ(
        tv.waitForRequests(pathOf(tv.baseUrl()) + QStringLiteral("/"), 1, std::chrono::seconds(20)).size(),
        1u)
        << "the program did not connect";

    std::optional<Node> application;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Node& node : client.applications()) {
                if (client.describe(node).name == QStringLiteral("Zappit"))
                    application = node;
            }
            return application.has_value();
        },
        20000))
        << "the program did not appear on the accessibility bus";

    // The tree is read again until the window's widgets are in it: the bridge publishes them as
    // they are shown.
    std::vector<Element> elements;
    std::vector<Element> buttons;
    ASSERT_TRUE(waitFor(
        [&] {
            elements = client.tree(*application);
            buttons.clear();
            for (const Element& element : elements) {
                if (element.role == kRolePushButton)
                    buttons.push_back(element);
            }
            return buttons.size() >= 51;
        },
        20000))
        << "found " << buttons.size() << " push buttons";
    // The remote's 50 and "txt input".
    EXPECT_EQ(buttons.size(), 51u);

    const auto find = [&](const QString& name) -> const Element* {
        for (const Element& element : elements) {
            if (element.name == name)
                return &element;
        }
        return nullptr;
    };
    const struct {
        const char* name;
        const char* description;
    } expected[] = {{"Volume up", "VolumeUp"}, {"Channel down", "ChannelDown"}, {"1", "Num1"},
                    {"OK", "Confirm"},         {"Previous channel", "Jump"},    {"Close", ""},
                    {"txt input", ""}};
    for (const auto& row : expected) {
        const Element* button = find(QString::fromLatin1(row.name));
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->role, kRolePushButton) << row.name;
        EXPECT_EQ(button->description, QLatin1StringView(row.description)) << row.name;
    }
    // The labels over the picture are text: the device's name and the option's caption.
    for (const QString& text : {tv.friendlyName(), QStringLiteral("Prev.Chan")}) {
        const Element* label = find(text);
        ASSERT_NE(label, nullptr) << text.toStdString();
        EXPECT_EQ(label->role, kRoleLabel) << text.toStdString();
    }

    const Element* channelUp = find(QStringLiteral("Channel up"));
    ASSERT_NE(channelUp, nullptr);
    const QStringList actions = client.actions(channelUp->node);
    ASSERT_EQ(actions.size(), 1) << actions.join(u',').toStdString();
    EXPECT_EQ(actions.constFirst(), QStringLiteral("Press"));
    tv.clearRequests();
    ASSERT_TRUE(client.doAction(channelUp->node, 0));
    // The first code of the run goes after an empty one, which wakes a TV that would drop it.
    const std::vector<sim::LoggedRequest> sent =
        tv.waitForRequests(pathOf(tv.controlUrl()), 2, std::chrono::seconds(10));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].body.contains("<IRCCCode></IRCCCode>")) << sent[0].body.toStdString();
    EXPECT_TRUE(sent[1].body.contains("<IRCCCode>AAAAAQAAAAEAAAAQAw==</IRCCCode>"))
        << sent[1].body.toStdString();
}

} // namespace
} // namespace zappit::test
