#pragma once

#include <QApplication>

namespace zappit {

// The application object: every event goes through notify, so an error that an event handler
// leaves uncaught is shown to the user instead of ending the program.
class ZappitApplication : public QApplication {
    Q_OBJECT
public:
    ZappitApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zappit
