#include "app/zappit_form.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zappit"));
    zappit::TZappitForm form;
    form.show();
    return app.exec();
}
