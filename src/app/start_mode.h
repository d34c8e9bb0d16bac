#pragma once

#include <QStringList>

namespace zappit {

// How the program was started, from the switches on its command line: REGSERVER, UNREGSERVER,
// AUTOMATION or EMBEDDING, each written after "-" or "/" in any case, anywhere among the arguments;
// and --help (-h) and --version, as every Linux program answers them.
class StartMode {
public:
    enum class Kind {
        Normal,
        // Started by an automation client: the main window stays hidden and connection messages are
        // silent.
        Automation,
        RegisterServer,
        UnregisterServer,
        // --help and --version: print and end, whatever else the command line holds.
        ShowHelp,
        ShowVersion,
    };

    StartMode() = default;
    explicit StartMode(Kind kind) : kind_(kind) {}
    // arguments as QCoreApplication::arguments() gives them, the program's own path first.
    static StartMode fromArguments(const QStringList& arguments);

    Kind kind() const { return kind_; }
    bool isAutomation() const { return kind_ == Kind::Automation; }
    // Registration switches and the two questions do their work and end the program before any
    // window exists.
    bool endsAtOnce() const { return kind_ != Kind::Normal && kind_ != Kind::Automation; }

private:
    Kind kind_ = Kind::Normal;
};

} // namespace zappit
