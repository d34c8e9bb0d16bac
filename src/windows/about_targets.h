#pragma once

#include <QString>
#include <QUrl>

namespace zappit {

// What the About window names and where its three clickable items lead. The build chooses them
// (ZAPPIT_ABOUT_* cache settings); an empty target leaves its item out rather than pointing it
// nowhere.
struct AboutTargets {
    QString maker;       // the maker's name and the year, shown as the web page's link
    QUrl webPage;        // opened by the maker's line
    QString mailAddress; // shown and opened as a new e-mail
    QUrl donationPage;   // opened by the donation button, which is shown only with one

    static AboutTargets configured();
};

} // namespace zappit
