#pragma once

// The D-Bus error names the automation objects answer with, one place for the server and its clients
// (zappitctl builds without the rest of the program, so this header stands on its own).

namespace zappit::automation_errors {

#define ZAPPIT_AUTOMATION_ERROR(name) "Zappit.SonyZappit.Error." name

// A refused SendIRCC, by the class of the UPnP error code the device answered with; the message
// reads "UPnP error <code>: <the device's text>".
inline constexpr const char* InvalidAction = ZAPPIT_AUTOMATION_ERROR("InvalidAction");         // 401-499
inline constexpr const char* ActionFailed = ZAPPIT_AUTOMATION_ERROR("ActionFailed");           // 500-599
inline constexpr const char* CommonActionError = ZAPPIT_AUTOMATION_ERROR("CommonActionError"); // 600-699
inline constexpr const char* ActionError = ZAPPIT_AUTOMATION_ERROR("ActionError");             // 700-799
// 800-899, the device maker's own: a Sony device's 800 is "Cannot accept the IRCC Code".
inline constexpr const char* DeviceRefused = ZAPPIT_AUTOMATION_ERROR("DeviceRefused");
// Any other code.
inline constexpr const char* DeviceError = ZAPPIT_AUTOMATION_ERROR("DeviceError");
// No UPnP answer at all: no connection, a time-out, an answer that is no SOAP response.
inline constexpr const char* DeviceUnreachable = ZAPPIT_AUTOMATION_ERROR("DeviceUnreachable");
// A failure of the program itself rather than of the device.
inline constexpr const char* Unexpected = ZAPPIT_AUTOMATION_ERROR("Unexpected");

// Calls the remote refused without reaching the device.
inline constexpr const char* ArgumentTooLong = ZAPPIT_AUTOMATION_ERROR("ArgumentTooLong");
// The call waited past the time its caller waits for an answer.
inline constexpr const char* Expired = ZAPPIT_AUTOMATION_ERROR("Expired");
// Too many calls of the same client, or of all clients, are waiting; or the client already holds as
// many objects as one may.
inline constexpr const char* Busy = ZAPPIT_AUTOMATION_ERROR("Busy");
// The caller runs as another Unix user, or releases an object another client created.
inline constexpr const char* AccessDenied = ZAPPIT_AUTOMATION_ERROR("AccessDenied");
// The device refused the command: this program is not paired with it (or no longer).
// The device could not be woken from standby and connected.
inline constexpr const char* WakeFailed = ZAPPIT_AUTOMATION_ERROR("WakeFailed");
inline constexpr const char* NotPaired = ZAPPIT_AUTOMATION_ERROR("NotPaired");
inline constexpr const char* notPairedText =
    "The device refused the command. Pair with it in Zappit once: start zappit and enter the PIN the "
    "device shows, or set its pre-shared key.";

// A REST call of the device refused, by its JSON-RPC code; the message says why in words.
inline constexpr const char* ScreenOff = ZAPPIT_AUTOMATION_ERROR("ScreenOff"); // 40005
inline constexpr const char* NoSuchChoice =
    ZAPPIT_AUTOMATION_ERROR("NoSuchChoice");                                     // 3: no such input or app
inline constexpr const char* NotOffered = ZAPPIT_AUTOMATION_ERROR("NotOffered"); // 12, 15
inline constexpr const char* NotPossibleNow = ZAPPIT_AUTOMATION_ERROR("NotPossibleNow"); // 7

inline constexpr const char* Prefix = ZAPPIT_AUTOMATION_ERROR("");

#undef ZAPPIT_AUTOMATION_ERROR

// The name for a failed send whose UPnP error code is upnpCode (0: the device gave none).
constexpr const char* forUpnpCode(int upnpCode) {
    if (upnpCode == 0)
        return DeviceUnreachable;
    if (upnpCode >= 401 && upnpCode <= 499)
        return InvalidAction;
    if (upnpCode >= 500 && upnpCode <= 599)
        return ActionFailed;
    if (upnpCode >= 600 && upnpCode <= 699)
        return CommonActionError;
    if (upnpCode >= 700 && upnpCode <= 799)
        return ActionError;
    if (upnpCode >= 800 && upnpCode <= 899)
        return DeviceRefused;
    return DeviceError;
}

// The name for a REST call the device refused with `restCode`.
constexpr const char* forRestCode(int restCode) {
    switch (restCode) {
    case 40005:
        return ScreenOff;
    case 3:
        return NoSuchChoice;
    case 12:
    case 15:
        return NotOffered;
    case 7:
        return NotPossibleNow;
    case 401:
    case 403:
        return NotPaired;
    default:
        return DeviceRefused;
    }
}

} // namespace zappit::automation_errors
