/*
 * Presents each ClickablePicture to assistive technology as a group whose children are its spots,
 * and installs the factory that makes Qt build that group. The group makes one HotSpotAccessible
 * per spot index the first time it is asked for it, registers it with QAccessible and keeps only
 * the returned Id by index. Each child holds a guarded pointer to the picture and an index, so it
 * stays usable only while the picture lives and the index is below the spot count. Names,
 * descriptions, outlines and the press action are all read from or passed to the picture
 * (spotText, spotRect, clickSpot).
 */
#include "ui/picture/clickable_picture_accessible.h"

#include "ui/picture/clickable_picture.h"

#include <QWidget>

namespace zappit {
namespace {

// Only a widget whose class name is ClickablePicture's gets the group interface; for any other
// object it returns null.
QAccessibleInterface* hotImageFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(ClickablePicture::staticMetaObject.className()))
        return new ClickablePictureAccessible(static_cast<ClickablePicture*>(object));
    return nullptr;
}

} // namespace

void installClickablePictureAccessibleFactory() {
    // A function-local static is initialised once, so calling this any number of times installs
    // the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&hotImageFactory);
        return true;
    }();
    (void)installed;
}

ClickablePictureAccessible::ClickablePictureAccessible(ClickablePicture* image)
    : QAccessibleWidget(image, QAccessible::Grouping) {}

ClickablePictureAccessible::~ClickablePictureAccessible() {
    // Every child was registered with QAccessible in child(), so each is deleted here through its
    // Id.
    for (const QAccessible::Id id : std::as_const(childIds_))
        QAccessible::deleteAccessibleInterface(id);
}

ClickablePicture* ClickablePictureAccessible::image() const {
    return static_cast<ClickablePicture*>(widget());
}

int ClickablePictureAccessible::childCount() const {
    return int(image()->hotSpots().count());
}

QAccessibleInterface* ClickablePictureAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // A cached Id is reused, so asking twice for an index gives the same interface.
    if (const auto found = childIds_.constFind(index); found != childIds_.cend())
        return QAccessible::accessibleInterface(*found);
    auto* spot = new HotSpotAccessible(image(), index);
    childIds_.insert(index, QAccessible::registerAccessibleInterface(spot));
    return spot;
}

int ClickablePictureAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* spot = dynamic_cast<const HotSpotAccessible*>(child);
    if (!spot || spot->parent() != this)
        return -1;
    // A child made for an index that lies at or past the count after spots were removed reports
    // -1.
    return spot->index() < childCount() ? spot->index() : -1;
}

// x and y are screen coordinates; they are mapped into the control and hit-tested as the pointer
// would be. A point outside every spot gives null, not the group.
QAccessibleInterface* ClickablePictureAccessible::childAt(int x, int y) const {
    const QPoint local = image()->mapFromGlobal(QPoint(x, y));
    const HotSpot* spot = image()->spotAtClient(local);
    return spot ? child(int(image()->hotSpots().indexOf(spot))) : nullptr;
}

HotSpotAccessible::HotSpotAccessible(ClickablePicture* image, int index) : image_(image), index_(index) {}

bool HotSpotAccessible::isValid() const {
    // The QPointer becomes null when the picture is destroyed, which makes every child invalid.
    return image_ && index_ < image_->hotSpots().count();
}

QWindow* HotSpotAccessible::window() const {
    return image_ ? image_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* HotSpotAccessible::parent() const {
    return image_ ? QAccessible::queryAccessibleInterface(image_.data()) : nullptr;
}

QString HotSpotAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return image_->spotText(index_).name;
    case QAccessible::Description:
        return image_->spotText(index_).description;
    default:
        return {};
    }
}

QRect HotSpotAccessible::rect() const {
    if (!isValid())
        return {};
    // Only the top-left corner is mapped to the screen; the size stays, e.g. a spot at (10,20)
    // sized 30x15 in a control at screen (100,200) gives (110,220) sized 30x15.
    const QRect local = image_->spotRect(index_);
    return QRect(image_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State HotSpotAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !image_->isVisible();
    // Disabled under the same two conditions that make clickSpot ignore the press.
    state.disabled = !image_->isEnabled() || !image_->hotSpots().items(index_)->enabled;
    return state;
}

void* HotSpotAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList HotSpotAccessible::actionNames() const {
    return {pressAction()};
}

void HotSpotAccessible::doAction(const QString& actionName) {
    // clickSpot checks again that the control and the spot are enabled.
    if (actionName == pressAction() && isValid())
        image_->clickSpot(index_);
}

} // namespace zappit
