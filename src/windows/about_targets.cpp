/*
 * Fills the About window's targets from the ZAPPIT_ABOUT_* values compiled in; an empty value
 * gives an empty string or URL.
 */
#include "windows/about_targets.h"

namespace zappit {

AboutTargets AboutTargets::configured() {
    AboutTargets targets;
    targets.maker = QStringLiteral(ZAPPIT_ABOUT_MAKER);
    targets.webPage = QUrl(QStringLiteral(ZAPPIT_ABOUT_WEB_URL));
    targets.mailAddress = QStringLiteral(ZAPPIT_ABOUT_MAIL);
    targets.donationPage = QUrl(QStringLiteral(ZAPPIT_ABOUT_DONATION_URL));
    return targets;
}

} // namespace zappit
