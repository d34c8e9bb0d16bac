#include "core/app/translations.h"

#include "core/app/program_paths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zappit {

namespace {

// As gettext decides: the messages locale is the first of LC_ALL, LC_MESSAGES and LANG that is set,
// and in the C locale (C.UTF-8 included) LANGUAGE is not looked at. Qt takes LANGUAGE over C.UTF-8.
bool messagesInCLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
    return true;
}

} // namespace

void Translations::install(QCoreApplication& app) {
    // The tests run in the C locale, in English.
    if (messagesInCLocale())
        return;
    const QLocale locale = QLocale::system();
    auto* own = new QTranslator(&app);
    if (!load(*own, locale, QStringLiteral("zappit_"), ProgramPaths::translationsDir())) {
        delete own;
        return;
    }
    QCoreApplication::installTranslator(own);
    auto* qt = new QTranslator(&app);
    if (load(*qt, locale, QStringLiteral("qtbase_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

bool Translations::load(QTranslator& translator, const QLocale& locale, const QString& prefix,
                        const QString& dir) {
    for (const QString& language : locale.uiLanguages()) {
        if (language == QLatin1String("C") || language.startsWith(QLatin1String("en")))
            return false;
        if (translator.load(prefix + QLocale(language).name(), dir) ||
            translator.load(prefix + language.section(u'-', 0, 0), dir))
            return true;
    }
    return false;
}

QString Translations::text(const char* context, const QString& source) {
    return QCoreApplication::translate(context, source.toUtf8().constData());
}

} // namespace zappit
