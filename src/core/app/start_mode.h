#pragma once

#include "core/app/remote_name.h"

#include <QStringList>

namespace zappit {

// How the program was started, from the switches on its command line: REGSERVER, UNREGSERVER,
// AUTOMATION or EMBEDDING, each written after "-" or "/" in any case, anywhere among the arguments;
// and --help (-h) and --version, as every Linux program answers them; and --remote NAME (or
// --remote=NAME), the named remote to run.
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
        // A command line the program cannot run with: usageError() says why, and the program ends.
        WrongUsage,
    };

    StartMode() = default;
    explicit StartMode(Kind kind) : kind_(kind) {}
    // arguments as QCoreApplication::arguments() gives them, the program's own path first.
    static StartMode fromArguments(const QStringList& arguments);

    Kind kind() const { return kind_; }
    bool isAutomation() const { return kind_ == Kind::Automation; }
    // The remote the command line names; the default one without --remote.
    const RemoteName& remote() const { return remote_; }
    const QString& usageError() const { return usageError_; }
    // --new-remote without --remote: the user names the remote at start (the desktop entry's "New
    // Remote" action), and chooseRemote() records the answer.
    bool asksForRemoteName() const { return asksForRemoteName_; }
    void chooseRemote(const RemoteName& remote) {
        remote_ = remote;
        asksForRemoteName_ = false;
    }
    // Registration switches and the two questions do their work and end the program before any
    // window exists.
    bool endsAtOnce() const { return kind_ != Kind::Normal && kind_ != Kind::Automation; }

    // The exit code of a command line the program cannot run with.
    static constexpr int usageExitCode = 2;

private:
    static StartMode kindFromArguments(const QStringList& arguments);

    Kind kind_ = Kind::Normal;
    RemoteName remote_;
    bool asksForRemoteName_ = false;
    QString usageError_;
};

} // namespace zappit
