/*
 * Builds the About window's targets from the build's settings, turning each target without a
 * scheme into a file URL inside the documentation directory.
 */
#include "ui/windows/about_targets.h"

#include "core/app/program_paths.h"
#include "core/app/translations.h"

namespace zappit {

namespace {

QUrl resolvedAgainst(const QString& target, const QString& docDir) {
    if (target.isEmpty())
        return {};
    const QUrl url(target);
    if (!url.isRelative())
        return url;
    return QUrl::fromLocalFile(docDir + QLatin1Char('/')).resolved(url);
}

} // namespace

QString AboutTargets::contactText() const {
    // The address wins; the caption is used only when there is a contact page, else the text is
    // empty.
    if (!mailAddress.isEmpty())
        return mailAddress;
    return contactPage.isEmpty() ? QString() : Translations::text("zappit::AboutWindow", contactCaption);
}

AboutTargets AboutTargets::configured() {
    return resolved(QStringLiteral(ZAPPIT_ABOUT_MAKER), QStringLiteral(ZAPPIT_ABOUT_WEB_URL),
                    QStringLiteral(ZAPPIT_ABOUT_MAIL), QStringLiteral(ZAPPIT_ABOUT_CONTACT_URL),
                    QStringLiteral(ZAPPIT_ABOUT_DONATION_URL), ProgramPaths::docDir());
}

AboutTargets AboutTargets::resolved(const QString& maker, const QString& webPage, const QString& mailAddress,
                                    const QString& contactPage, const QString& donationPage,
                                    const QString& docDir) {
    AboutTargets targets;
    targets.maker = maker;
    targets.webPage = resolvedAgainst(webPage, docDir);
    // The address and maker are kept as given, not resolved as URLs.
    targets.mailAddress = mailAddress;
    targets.contactPage = resolvedAgainst(contactPage, docDir);
    targets.donationPage = resolvedAgainst(donationPage, docDir);
    return targets;
}

} // namespace zappit
