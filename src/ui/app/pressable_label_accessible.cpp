/*
 * Makes a QLabel flagged by markPressable appear to assistive technology as a push button.
 * markPressable installs a factory, sets a dynamic property on the label and drops any plain
 * interface Qt already built, so the factory builds the next one. doAction turns the press action
 * into a left press and release at the label's centre, delivered as a pointer's would be.
 */
#include "ui/app/pressable_label_accessible.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace zappit {
namespace {

// The dynamic property the factory checks; a label without it keeps Qt's ordinary interface.
const char* const kPressable = "zappitPressable";

QAccessibleInterface* pressableLabelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel") && object && object->property(kPressable).toBool())
        return new PressableLabelAccessible(static_cast<QLabel*>(object));
    // Returning nullptr leaves the choice to other factories or to Qt's own.
    return nullptr;
}

} // namespace

PressableLabelAccessible::PressableLabelAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::Button) {}

void PressableLabelAccessible::markPressable(QLabel* label) {
    // A function-local static initialises once, so the factory is installed once however many
    // labels are marked.
    static const bool installed = [] {
        QAccessible::installFactory(&pressableLabelFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kPressable, true);
    // Setting its text has made Qt build and keep the plain label's interface already; dropped, it is
    // built again, by the factory above, when next asked for.
    if (QAccessibleInterface* built = QAccessible::queryAccessibleInterface(label);
        built && !dynamic_cast<PressableLabelAccessible*>(built))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
}

QLabel* PressableLabelAccessible::label() const {
    return static_cast<QLabel*>(widget());
}

QString PressableLabelAccessible::text(QAccessible::Text t) const {
    // An explicit accessible name wins; otherwise the label's text, such as "txt input", names the
    // button.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QStringList PressableLabelAccessible::actionNames() const {
    return {pressAction()};
}

void PressableLabelAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    QLabel* const target = label();
    // A disabled label ignores the action, as it would ignore a click.
    if (!target->isEnabled())
        return;
    // Whoever acts on the label's clicks hears the same press and release a pointer makes.
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // If the press's handler deletes the label, the QPointer reads null and the release is not
    // sent to a destroyed object.
    const QPointer<QLabel> alive(target);
    QApplication::sendEvent(target, &press);
    if (alive)
        QApplication::sendEvent(target, &release);
}

} // namespace zappit
