/*
 * Checks how Translations::load picks a translation from the built translations folder for each
 * user locale. It expects a load for German, French and Spanish, including regional variants, and
 * none for US English, the C locale or Japanese. Once the translator is installed, popup menu
 * captions, the command line help and Error texts raised deep in the core library must come out in
 * that language. Once it is removed, English must return. InstalledTranslator ties installation to
 * a scope, so no case leaves a translator behind for the next one.
 */
#include "core/app/command_line_help.h"
#include "ui/app/popup_menu.h"
#include "core/automation/service_registration.h"
#include "core/commands/commands_file.h"
#include "support/fake_device_platform.h"
#include "core/device/rest_control_answers.h"
#include "core/platform/error.h"
#include "core/app/translations.h"
#include "core/platform/http/xml_document.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace zappit {
namespace {

const QString builtTranslations = QStringLiteral(ZAPPIT_BINARY_DIR "/translations");

// Installs one translator for as long as it lives.
class InstalledTranslator {
public:
    explicit InstalledTranslator(QTranslator& translator) : translator_(translator) {
        QCoreApplication::installTranslator(&translator_);
    }
    // Removing the translator on scope exit keeps later checks and tests, which expect English,
    // from seeing translated text.
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator_); }

private:
    QTranslator& translator_;
};

TEST(Translations, TheUsersLanguageIsChosenAndEnglishOrCLoadNothing) {
    const struct {
        QLocale locale;
        bool loads;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), true},
        {QLocale(QLocale::German, QLocale::Austria), true},
        {QLocale(QLocale::French, QLocale::Canada), true},
        {QLocale(QLocale::Spanish, QLocale::Mexico), true},
        {QLocale(QLocale::English, QLocale::UnitedStates), false},
        {QLocale::c(), false},
        {QLocale(QLocale::Japanese, QLocale::Japan), false},
    };
    // Each locale gets a fresh translator. The locale name is printed when a case fails.
    for (const auto& c : cases) {
        QTranslator translator;
        EXPECT_EQ(Translations::load(translator, c.locale, "zappit_", builtTranslations), c.loads)
            << c.locale.name().toStdString();
    }
}

TEST(Translations, MenusAndHelpAreShownInTheLanguageAndEnglishStaysTheSource) {
    const struct {
        QLocale locale;
        QString deviceSetup;
        QString helpStart;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "Geräteeinrichtung", "Aufruf: zappit"},
        {QLocale(QLocale::French, QLocale::France), "Configuration de l'appareil", "Usage : zappit"},
        {QLocale(QLocale::Spanish, QLocale::Spain), "Configuración del dispositivo", "Uso: zappit"},
    };
    // Each case builds a PopupMenu twice: once inside the block, with the translator installed,
    // and once after it is removed. Each instance therefore takes its captions under the
    // translation then in force.
    for (const auto& c : cases) {
        QTranslator translator;
        ASSERT_TRUE(Translations::load(translator, c.locale, "zappit_", builtTranslations));
        {
            InstalledTranslator installed(translator);
            QMenu menu;
            PopupMenu popup(&menu, {});
            EXPECT_EQ(popup.deviceSetupItem->text(), c.deviceSetup);
            EXPECT_TRUE(helpText().startsWith(c.helpStart)) << helpText().toStdString();
        }
        QMenu menu;
        PopupMenu popup(&menu, {});
        EXPECT_EQ(popup.deviceSetupItem->text(), "Device Setup");
        EXPECT_TRUE(helpText().startsWith("Usage: zappit [--remote NAME]"));
    }
}

// The text a failure deep in the core library carries to the message box; empty when nothing failed.
QString failureText(const std::function<void()>& work) {
    // Only Error is caught here. Any other exception escapes and fails the test.
    try {
        work();
    } catch (const Error& e) {
        return e.text();
    }
    return {};
}

// Each failure runs twice. The first run, with no translator, must give the English text. The
// second, with German installed, must give the German text, with details such as the folder, the
// URL with its "%25" undecoded, or the program name kept exactly as they came. In the registration
// case the two parts, joined by a newline, are both translated.
TEST(Translations, FailuresOfTheCoreLibraryAreToldInTheLanguageWithTheirDetailsAsTheyCame) {
    QTemporaryDir dir;
    testing::FakeDevicePlatform platform;
    const QString folder = dir.path();
    const struct {
        const char* what;
        std::function<void()> work;
        QString english;
        QString german;
    } cases[] = {
        {"a commands file that is a folder", [&] { CommandsFile::read(folder, 31); },
         "Cannot open file " + folder, "Die Datei " + folder + " lässt sich nicht öffnen"},
        {"an XML element without content",
         [] { XmlDocument::parse("<a><text/></a>").elementsByTagName("text").at(0).firstChildText(); },
         "The element text has no content", "Das Element text hat keinen Inhalt"},
        {"a REST answer without the list asked for",
         [] { RestControlAnswers::inputs(200, R"({"result":[{}],"id":105})"); },
         "The device's answer holds no list of inputs.",
         "Die Antwort des Geräts enthält keine Liste der Eingänge."},
        {"a request with no time left",
         [&] { platform.httpGetWithin("http://127.0.0.1:9/50%25", {}, std::chrono::milliseconds(0)); },
         "No time was left to ask http://127.0.0.1:9/50%25",
         "Es blieb keine Zeit, http://127.0.0.1:9/50%25 abzufragen"},
        {"a registration for a program without an absolute path",
         [&] { ServiceRegistration(folder, "zappit").install(); },
         "Error creating system registry entry\nThe program's path cannot be written into a service file: "
         "zappit",
         "Fehler beim Anlegen des Systemregistrierungseintrags\nDer Pfad des Programms lässt sich nicht in "
         "eine "
         "Dienstdatei schreiben: zappit"},
    };
    // The German translator is loaded once. It is installed only for the second half of each loop
    // iteration.
    QTranslator translator;
    ASSERT_TRUE(Translations::load(translator, QLocale(QLocale::German, QLocale::Germany), "zappit_",
                                   builtTranslations));
    for (const auto& c : cases) {
        EXPECT_EQ(failureText(c.work), c.english) << c.what;
        // Installed here, it stays in force until the end of this iteration. The next case's
        // English check therefore runs without it.
        InstalledTranslator installed(translator);
        EXPECT_EQ(failureText(c.work), c.german) << c.what;
    }
}

} // namespace
} // namespace zappit
