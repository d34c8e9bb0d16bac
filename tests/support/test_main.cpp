// Shared entry point of the test executables: a QApplication exists for the whole run, so window
// tests and code that needs Qt's event loop work alike. Tests run with the offscreen platform.
#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The texts the tests expect are the English sources: no translation is loaded in the C locale,
    // here and in every program a test starts.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
