#pragma once

#include "ui/windows/about_targets.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace zappit {

// "About...": the program's title and version, and the maker's web page, e-mail address and donation
// page as clickable items. Made anew for each showing.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize clientSize{438, 271};
    static inline const QString title = QStringLiteral(" Zappit For SONY Devices  1.3.1");

    using Opener = std::function<void(const QUrl&)>;

    // open hands a target to the desktop (QDesktopServices::openUrl unless replaced); a target the
    // desktop cannot open is ignored.
    AboutWindow(AboutTargets targets, QWidget* owner, Opener open = {});

    // The context menu's "About...": a new window, modal over owner, gone when it closes.
    static void showAbout(QWidget* owner);

    void clickMaker();
    void clickContact();
    void clickDonation();

    QLabel* titleLabel;
    QLabel* iconLabel;
    QLabel* donationImage;
    QLabel* makerLabel;
    QLabel* contactLabel;
    QPushButton* okButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(const QString& name, const QRect& box);

    AboutTargets targets_;
    Opener open_;
};

} // namespace zappit
