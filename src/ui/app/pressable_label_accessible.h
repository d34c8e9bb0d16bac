#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace zappit {

// A label that acts on a click ("txt input") as assistive technology sees it: a push button named by
// its text, whose press action clicks it, so that what the label does is not kept from whoever
// cannot point. A label becomes one with markPressable.
class PressableLabelAccessible : public QAccessibleWidget {
public:
    explicit PressableLabelAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    // QAccessibleWidget is its own action interface already.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    static void markPressable(QLabel* label);

private:
    QLabel* label() const;
};

} // namespace zappit
