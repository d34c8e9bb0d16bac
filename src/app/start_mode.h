#pragma once

#include <QStringList>

namespace zappit {

// How the program was started, from the switches on its command line: REGSERVER, UNREGSERVER,
// AUTOMATION or EMBEDDING, each written after "-" or "/" in any case, anywhere among the arguments.
class StartMode {
public:
    enum class Kind {
        Normal,
        // Started by an automation client: the main window stays hidden and connection messages are
        // silent.
        Automation,
        RegisterServer,
        UnregisterServer,
    };

    StartMode() = default;
    explicit StartMode(Kind kind) : kind_(kind) {}
    // arguments as QCoreApplication::arguments() gives them, the program's own path first.
    static StartMode fromArguments(const QStringList& arguments);

    Kind kind() const { return kind_; }
    bool isAutomation() const { return kind_ == Kind::Automation; }
    // Registration switches do their work and end the program before any window exists.
    bool endsAtOnce() const { return kind_ == Kind::RegisterServer || kind_ == Kind::UnregisterServer; }

private:
    Kind kind_ = Kind::Normal;
};

} // namespace zappit
