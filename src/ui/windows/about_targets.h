#pragma once

#include <QString>
#include <QUrl>

namespace zappit {

// What the About window names and where its three clickable items lead. The build chooses them
// (ZAPPIT_ABOUT_* cache settings); an empty target leaves its item out rather than pointing it
// nowhere. The default build links the installed documentation, so each item opens a page that
// every installed copy has.
struct AboutTargets {
    QString maker;       // the maker's name and the year, shown as the web page's link
    QUrl webPage;        // opened by the maker's line
    QString mailAddress; // shown and opened as a new e-mail
    QUrl contactPage;    // takes the e-mail line's place when there is no address
    QUrl donationPage;   // opened by the donation button, which is shown only with one

    // The e-mail line's text: the address, or the contact page's caption.
    QString contactText() const;

    static AboutTargets configured();
    // The targets as configured: a target without a scheme names a page of docDir.
    static AboutTargets resolved(const QString& maker, const QString& webPage, const QString& mailAddress,
                                 const QString& contactPage, const QString& donationPage,
                                 const QString& docDir);

    static inline const QString contactCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("zappit::AboutWindow", "Questions and problem reports"));
};

} // namespace zappit
