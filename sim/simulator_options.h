#pragma once

#include "device_profile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace zappit::sim {

// Ways a device can misbehave; several may be active at once.
enum class SimulatorFault {
    NoIrccService,    // the description lists no IRCC service, and its control URL is gone
    NoActionList,     // the description has no av:X_CERS_ActionList_URL, and the list's URL answers 404
    RegisterMissing,  // the action list has no "register" action; register answers 404
    RegisterNotFirst, // the "register" action stands last in the action list
    RegisterFails,    // register answers its headers, then drops the connection before the body
    MalformedXml,     // action list, command list, system information and getText answer cut-off XML
    NeverAnswer,      // HTTP connections are accepted and never answered until the simulator stops
    NoSsdp,           // answers no search and announces nothing, like a device behind a router
};
using SimulatorFaults = std::set<SimulatorFault>;

QString faultName(SimulatorFault fault);
std::optional<SimulatorFault> faultNamed(const QString& name);
QStringList allFaultNames();

struct SimulatorOptions {
    DeviceKind kind = DeviceKind::Tv;
    QString friendlyName;             // empty: the kind's own
    QString udn;                      // empty: the kind's own
    quint16 port = 0;                 // 0: any free port
    int delayMs = 0;                  // before every HTTP answer
    QString logPath;                  // empty: the log is kept in memory only
    std::optional<QString> textField; // set: an input field is open on the screen, holding this text
    SimulatorFaults faults;
    std::optional<AuthMode> auth; // unset: the kind's own (PIN for the kinds from 2013 on)
    QString pin;                  // empty: a random one each time the device shows a PIN
    QString psk;                  // the key AuthMode::Psk wants in X-Auth-PSK
    int cookieSeconds = 1209600;  // the REST cookie's max-age
    // Where to listen and join the SSDP group. Anything but loopback must be asked for explicitly,
    // so that a simulator started by mistake outside a private namespace stays off the LAN.
    QString interfaceAddress = "127.0.0.1";
    bool interfaceExplicit = false;
    // In standby: neither HTTP nor SSDP until a Wake-on-LAN packet for mac arrives on wolPort (0: any
    // free port), then up after wakeDelayMs.
    bool off = false;
    quint16 wolPort = 9;
    int wakeDelayMs = 0;
    QString mac; // empty: the one the kind's system information carries, else a fixed one
    // Nagle left on, so that an answer's headers and body leave as two segments and the second waits
    // for the client's acknowledgement of the first, as some small embedded servers make it.
    bool splitWrites = false;
    // Set: every search is answered after this long, instead of a random delay within the MX.
    std::optional<int> searchReplyDelayMs;
    // In network standby: HTTP answers, the screen is off (IRCC codes other than power ones are taken
    // and ignored; REST avContent and appControl answer 40005) until it is switched on.
    bool standby = false;
    // The first X_SendIRCC after this many quiet seconds is answered 200 and not carried out; 0: never.
    int idleDropSeconds = 0;
    // Every avContent and appControl call answers this JSON-RPC error code (401 and 403 with that
    // HTTP status); unset: they answer as the TV would.
    std::optional<int> restError;
};

} // namespace zappit::sim
