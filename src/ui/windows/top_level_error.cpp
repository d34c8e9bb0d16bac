#include "ui/windows/top_level_error.h"

#include "core/platform/error.h"

#include <QApplication>
#include <QMessageBox>

namespace zappit {

void showTopLevelError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // An error may carry a device's own text (a SOAP fault's description): shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool runReportingErrors(const std::function<bool()>& handler,
                        const std::function<void(const QString&)>& report) {
    try {
        return handler();
    } catch (const Error& error) {
        report(error.text());
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace zappit
