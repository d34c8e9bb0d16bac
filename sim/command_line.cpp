/*
 * Turns the simulator's argument list into a CommandLine. QCommandLineParser declares every option
 * with its help text and default, then parse validates each value and copies it into
 * SimulatorOptions, throwing std::runtime_error through reject on the first bad one. Numeric
 * options go through number, which checks an inclusive range. The authorisation options are
 * checked together in readAuthorisation, because --auth psk depends on --psk. A --help request
 * returns before any value is checked, and options left empty here, such as the name, UDN and MAC,
 * are filled in later by the simulator from the device kind.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <stdexcept>

namespace zappit::sim {

namespace {

// Every validation failure ends here, and the caller sees the text as the exception's what().
[[noreturn]] void reject(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// Reads an option and accepts it only within min..max inclusive; text that is not a whole number
// fails toInt and is refused too, so both --port abc and --port 70000 fail against 0..65535.
// Options declared with a default always have a value here, and the others are only passed in
// after an isSet check.
int number(const QCommandLineParser& parser, const QString& name, int min, int max) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < min || value > max)
        reject(QString("--%1 wants a whole number from %2 to %3").arg(name).arg(min).arg(max));
    return value;
}

void readAuthorisation(const QCommandLineParser& parser, SimulatorOptions& o) {
    // Without --auth, o.auth is left as it was, so the device kind's default mode applies later.
    if (parser.isSet("auth")) {
        const QString mode = parser.value("auth");
        if (mode == "none")
            o.auth = AuthMode::None;
        else if (mode == "pin")
            o.auth = AuthMode::Pin;
        else if (mode == "psk")
            o.auth = AuthMode::Psk;
        else
            reject("--auth wants none, pin or psk, not " + mode);
    }
    // An unset --pin stays empty, which leaves the PIN to be chosen when it is shown.
    o.pin = parser.value("pin");
    static const QRegularExpression fourDigits("^[0-9]{4}$");
    // Checked only when given: exactly four ASCII digits, so 0042 passes while 42 and 12345 fail.
    if (parser.isSet("pin") && !fourDigits.match(o.pin).hasMatch())
        reject("--pin wants four digits");
    o.psk = parser.value("psk");
    // Only an explicit --auth psk can trip this check, because an unset o.auth never equals Psk.
    if (o.auth == AuthMode::Psk && o.psk.isEmpty())
        reject("--auth psk wants --psk");
    // This option has a default, so it is always validated; the upper bound 10 * 365 * 24 * 3600
    // is 315,360,000 seconds, about ten years.
    o.cookieSeconds = number(parser, "cookie-seconds", 1, 10 * 365 * 24 * 3600);
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("A simulated Sony IRCC device for tests and demos. Run it inside "
                                     "scripts/netns-run: it listens on loopback only unless --interface says "
                                     "otherwise.");
    parser.addHelpOption();
    // Entries with a fourth field have a default that parser.value returns when the option is
    // absent. Three-field entries take a value but default to empty, and two-field entries are
    // plain flags read with isSet.
    parser.addOptions({
        {"kind", "Device kind: " + DeviceProfile::kindNames().join(", ") + " (default tv).", "kind", "tv"},
        {"name", "Friendly name (default: the kind's own).", "name"},
        {"udn", "UDN, with or without \"uuid:\" (default: the kind's own).", "udn"},
        {"port", "HTTP port; 0 picks a free one (default 0).", "port", "0"},
        {"delay-ms", "Wait this long before every HTTP answer (default 0).", "ms", "0"},
        {"split-writes", "Send an answer's headers and body as two TCP segments, Nagle on."},
        {"search-delay-ms", "Answer every search after this long (default: a random delay up to 0.2 s).",
         "ms"},
        {"log", "Write every request as a JSON line to this file.", "file"},
        {"text-field", "Open an input field on the screen, holding this text.", "text"},
        {"fault", "Misbehave: " + allFaultNames().join(", ") + ". May be repeated.", "fault"},
        {"max-seconds", "Stop after this many seconds (default: run until stopped).", "seconds", "0"},
        {"interface", "IPv4 address to listen and announce on (default 127.0.0.1).", "address"},
        {"auth", "Authorisation: none, pin or psk (default: pin for tv2014, tv2017, bd2013; none otherwise).",
         "mode"},
        {"pin", "The four-digit PIN shown for pairing (default: a random one each time).", "pin"},
        {"psk", "The pre-shared key --auth psk wants in X-Auth-PSK.", "key"},
        {"cookie-seconds", "Life of the pairing cookie (default 1209600, 14 days).", "seconds", "1209600"},
        {"off", "Start in standby: no HTTP, no SSDP until a Wake-on-LAN packet for the MAC arrives."},
        {"wol-port", "UDP port for Wake-on-LAN packets; 0 picks a free one (default 9).", "port", "9"},
        {"wake-delay-ms", "After the packet, come up this much later (default 0).", "ms", "0"},
        {"standby", "Start in network standby: HTTP answers, the screen is off until switched on."},
        {"idle-drop-s",
         "Answer the first X_SendIRCC after this many quiet seconds with 200 and do "
         "nothing (default 0: never).",
         "seconds", "0"},
        {"rest-error", "Answer every avContent and appControl call with this JSON-RPC error code.", "code"},
        {"mac", "The device's MAC address (default: its system information's, else 02-00-00-00-00-01).",
         "mac"},
    });
    // Unknown options and missing values fail here, before --help is looked at.
    if (!parser.parse(arguments))
        reject(parser.errorText());
    // The simulator takes no positional arguments, so the first stray one is named in the error.
    if (!parser.positionalArguments().isEmpty())
        reject("unexpected argument: " + parser.positionalArguments().first());

    CommandLine line;
    // Help wins over everything else: no value is validated and the options keep their defaults.
    if (parser.isSet("help")) {
        line.help = true;
        line.helpText = parser.helpText();
        return line;
    }
    auto& o = line.options;
    // The kind is looked up by its exact name, and the default tv always resolves.
    const auto kind = DeviceProfile::kindNamed(parser.value("kind"));
    if (!kind)
        reject("--kind wants " + DeviceProfile::kindNames().join(", ") + ", not " + parser.value("kind"));
    o.kind = *kind;
    o.friendlyName = parser.value("name");
    o.udn = parser.value("udn");
    // Port 0 is kept as is and later means a port chosen by the system.
    o.port = quint16(number(parser, "port", 0, 65535));
    o.delayMs = number(parser, "delay-ms", 0, 600000);
    o.splitWrites = parser.isSet("split-writes");
    // When the option is not given, searchReplyDelayMs stays empty and no fixed delay is set.
    if (parser.isSet("search-delay-ms"))
        o.searchReplyDelayMs = number(parser, "search-delay-ms", 0, 600000);
    o.logPath = parser.value("log");
    if (parser.isSet("text-field"))
        o.textField = parser.value("text-field");
    // --fault may be repeated, and each value may list several names split by commas, so --fault
    // a,b --fault c gives three names. Empty pieces such as a trailing comma are skipped, and each
    // name is trimmed before lookup.
    for (const auto& name : parser.values("fault")) {
        for (const auto& part : name.split(',', Qt::SkipEmptyParts)) {
            const auto fault = faultNamed(part.trimmed());
            if (!fault)
                reject("unknown --fault " + part + "; known: " + allFaultNames().join(", "));
            o.faults.insert(*fault);
        }
    }
    // readAuthorisation rejects its own bad values with its own messages.
    readAuthorisation(parser, o);
    o.off = parser.isSet("off");
    o.wolPort = quint16(number(parser, "wol-port", 0, 65535));
    o.wakeDelayMs = number(parser, "wake-delay-ms", 0, 600000);
    o.mac = parser.value("mac");
    o.standby = parser.isSet("standby");
    // 0 keeps idle drop off; the upper bound is one day.
    o.idleDropSeconds = number(parser, "idle-drop-s", 0, 24 * 3600);
    // Set only when given; 0 and negative codes are refused.
    if (parser.isSet("rest-error"))
        o.restError = number(parser, "rest-error", 1, 99999);
    // At most one week; 0 means run until stopped.
    line.maxSeconds = number(parser, "max-seconds", 0, 7 * 24 * 3600);
    if (parser.isSet("interface")) {
        o.interfaceAddress = parser.value("interface");
        o.interfaceExplicit = true;
    }
    return line;
}

} // namespace zappit::sim
