/*
 * Shows the critical error box, and runs handlers so that Error and std::exception become report
 * calls.
 */
#include "app/top_level_error.h"

#include "platform/error.h"

#include <QApplication>
#include <QMessageBox>

namespace zappit {

void showTopLevelError(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

// Returns the handler's result, or false after a report. Other thrown types propagate.
bool runReportingErrors(const std::function<bool()>& handler,
                        const std::function<void(const QString&)>& report) {
    try {
        return handler();
    } catch (const Error& error) {
        report(error.text());
    } catch (const std::exception& error) {
        // what() is decoded from the locale's 8-bit encoding.
        report(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace zappit
