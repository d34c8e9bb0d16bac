#pragma once

#include <QApplication>

#include <functional>

namespace zappit {

// The application object: every event goes through notify, so an error that an event handler
// leaves uncaught is shown to the user instead of ending the program.
class ZappitApplication : public QApplication {
    Q_OBJECT
public:
    ZappitApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Where such errors go; a message box (showTopLevelError) unless replaced.
    void setErrorReporter(std::function<void(const QString&)> reporter) { reporter_ = std::move(reporter); }

private:
    std::function<void(const QString&)> reporter_;
};

} // namespace zappit
