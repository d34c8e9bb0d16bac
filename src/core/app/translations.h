#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace zappit {

// The program's texts in the user's language. English is the source and needs no file; German,
// French and Spanish come as zappit_LANG.qm in the translations folder. Texts a device or a file
// provides never pass through here.
class Translations {
public:
    // Loads the program's translation (and Qt's own, for the standard buttons, where the system has
    // it) for the user's locale into app. The C locale (whatever LANGUAGE says, as with gettext) and
    // English load nothing.
    static void install(QCoreApplication& app);
    // Loads into translator the file of the first of locale's languages that has one; stops at the
    // first English one. False when nothing was loaded.
    static bool load(QTranslator& translator, const QLocale& locale, const QString& prefix,
                     const QString& dir);
    // A text marked with QT_TRANSLATE_NOOP(context, ...), in the user's language.
    static QString text(const char* context, const QString& source);
};

} // namespace zappit
