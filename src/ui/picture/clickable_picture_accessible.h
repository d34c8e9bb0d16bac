#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace zappit {

class ClickablePicture;

// Lets assistive technology (Qt's bridge, AT-SPI on Linux) see a hot-spot image as a group of push
// buttons, one per spot, each with the press action a click would make. The picture alone says
// nothing to someone who cannot see it.
class ClickablePictureAccessible : public QAccessibleWidget {
public:
    explicit ClickablePictureAccessible(ClickablePicture* image);
    ~ClickablePictureAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    ClickablePicture* image() const;

private:
    // Qt keeps every interface it was handed until told to delete it; one per spot, made on demand.
    mutable QHash<int, QAccessible::Id> childIds_;
};

// One spot of the picture as a push button.
class HotSpotAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HotSpotAccessible(ClickablePicture* image, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

private:
    QPointer<ClickablePicture> image_;
    int index_;
};

// Makes Qt build a ClickablePictureAccessible for every ClickablePicture; safe to call again. The
// program calls it before it makes its first picture.
void installClickablePictureAccessibleFactory();

} // namespace zappit
