// Its own entry point: the application object under test must be the program's only one.
#include "ui/app/zappit_application.h"

#include "core/platform/error.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace zappit {
namespace {

// Set by main before the tests run, so tests can reach the program's single application object.
ZappitApplication* application = nullptr;

// Zero-delay timers fire in the order they were started. The first click's Error, then the
// runtime_error, then the later click's Error must each reach the reporter. Exec returning 0
// through quit at 50 ms shows the event loop survived all three.
TEST(ZappitApplication, ErrorsEscapingEventHandlersAreShownAndTheProgramGoesOn) {
    QStringList shown;
    application->setErrorReporter([&](const QString& text) { shown.append(text); });
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw Error(QStringLiteral("Cannot send"));
    });
    QTimer::singleShot(0, &button, [&] { button.click(); });
    QTimer::singleShot(0, &button, [] { throw std::runtime_error("broken"); });
    QTimer::singleShot(20, &button, [&] { button.click(); });
    QTimer::singleShot(50, application, &QCoreApplication::quit);
    // Bounded even if the quit timer were lost.
    QTimer::singleShot(5000, application, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Cannot send"), QStringLiteral("broken"),
                                  QStringLiteral("Cannot send")}));
}

} // namespace
} // namespace zappit

int main(int argc, char** argv) {
    // Set before the application is constructed, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is created before InitGoogleTest, and every test runs inside its lifetime.
    zappit::ZappitApplication app(argc, argv);
    zappit::application = &app;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
