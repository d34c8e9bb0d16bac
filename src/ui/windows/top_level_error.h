#pragma once

#include <QString>

#include <functional>

namespace zappit {

// Shows the text of an error that no handler caught, in a modal box titled with the application's
// name; the program keeps running.
void showTopLevelError(const QString& text);

// Runs an event handler; an error escaping it goes to report instead of ending the program. The
// result is the handler's, or false when it failed.
bool runReportingErrors(const std::function<bool()>& handler,
                        const std::function<void(const QString&)>& report);

} // namespace zappit
