/*
 * Checks that translations are chosen from the user's locale, and that an installed translator
 * changes menu and help texts only while it is installed. A translator is loaded from the build
 * tree's translations folder and installed through the scoped InstalledTranslator. The English
 * source texts must return once it is removed.
 */
#include "app/command_line_help.h"
#include "app/popup_menu.h"
#include "platform/translations.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTranslator>

#include <gtest/gtest.h>

namespace zappit {
namespace {

const QString builtTranslations = QStringLiteral(ZAPPIT_BINARY_DIR "/translations");

// Installs one translator for as long as it lives.
class InstalledTranslator {
public:
    // Only a reference is held, so the translator must outlive this object; the destructor takes
    // it off the application again.
    explicit InstalledTranslator(QTranslator& translator) : translator_(translator) {
        QCoreApplication::installTranslator(&translator_);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator_); }

private:
    QTranslator& translator_;
};

TEST(Translations, TheUsersLanguageIsChosenAndEnglishOrCLoadNothing) {
    // A region with no file of its own, such as Austria or Canada, still loads its language.
    // English and the C locale load nothing, as the source texts are English, and Japanese finds
    // nothing, so load returns false for all three.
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
    for (const auto& c : cases) {
        QTranslator translator;
        ASSERT_TRUE(Translations::load(translator, c.locale, "zappit_", builtTranslations));
        {
            InstalledTranslator installed(translator);
            QMenu menu;
            PopupMenu popup(&menu, {});
            EXPECT_EQ(popup.Setup1->text(), c.deviceSetup);
            EXPECT_TRUE(helpText().startsWith(c.helpStart)) << helpText().toStdString();
        }
        // The closing brace above ended the InstalledTranslator, so this fresh menu and a fresh
        // help text must show the English source again.
        QMenu menu;
        PopupMenu popup(&menu, {});
        EXPECT_EQ(popup.Setup1->text(), "Device Setup");
        EXPECT_TRUE(helpText().startsWith("Usage: zappit [--remote NAME]"));
    }
}

} // namespace
} // namespace zappit
