/*
 * Makes the application object route every event's delivery through runReportingErrors with the
 * reporter, which starts as showTopLevelError.
 */
#include "ui/app/zappit_application.h"

#include "ui/windows/top_level_error.h"

namespace zappit {

ZappitApplication::ZappitApplication(int& argc, char** argv)
    : QApplication(argc, argv), reporter_(&showTopLevelError) {}

bool ZappitApplication::notify(QObject* receiver, QEvent* event) {
    return runReportingErrors([&] { return QApplication::notify(receiver, event); }, reporter_);
}

} // namespace zappit
