/*
 * Makes a THotImage visible to assistive technology as a grouping whose children are its hot
 * spots. A factory installed once with QAccessible builds the image's interface. That interface
 * creates one THotSpotAccessible per spot index on demand, registers it with Qt and keeps its id,
 * so later lookups return the same object and the destructor can delete them all. Each spot
 * interface keeps the image pointer and an index, reads its name, description, rectangle and state
 * from the image on every call, and offers a single press action that clicks the spot.
 */
#include "HotImage/hot_image_accessible.h"

#include "HotImage/hot_image.h"

#include <QWidget>

namespace zappit {
namespace {

QAccessibleInterface* hotImageFactory(const QString& className, QObject* object) {
    // For any other object the factory returns null, which leaves the object to Qt's other
    // factories.
    if (object && object->isWidgetType() &&
        className == QLatin1String(THotImage::staticMetaObject.className()))
        return new THotImageAccessible(static_cast<THotImage*>(object));
    return nullptr;
}

} // namespace

void installHotImageAccessibleFactory() {
    // A function-local static is initialised only once, so repeated calls install the factory a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&hotImageFactory);
        return true;
    }();
    (void)installed;
}

THotImageAccessible::THotImageAccessible(THotImage* image)
    : QAccessibleWidget(image, QAccessible::Grouping) {}

THotImageAccessible::~THotImageAccessible() {
    // Spot interfaces registered in child() are held by Qt's registry by id; they are deleted here
    // together with the image's interface.
    for (const QAccessible::Id id : std::as_const(childIds_))
        QAccessible::deleteAccessibleInterface(id);
}

THotImage* THotImageAccessible::image() const {
    return static_cast<THotImage*>(widget());
}

int THotImageAccessible::childCount() const {
    return int(image()->HotSpots().Count());
}

QAccessibleInterface* THotImageAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Reusing the cached id means each index has exactly one registered interface, returned again
    // on every later request.
    if (const auto found = childIds_.constFind(index); found != childIds_.cend())
        return QAccessible::accessibleInterface(*found);
    auto* spot = new THotSpotAccessible(image(), index);
    childIds_.insert(index, QAccessible::registerAccessibleInterface(spot));
    return spot;
}

int THotImageAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* spot = dynamic_cast<const THotSpotAccessible*>(child);
    if (!spot || spot->parent() != this)
        return -1;
    // A spot whose index is now out of range gives -1. For example, a cached spot 5 on an image
    // that now has 4 spots.
    return spot->index() < childCount() ? spot->index() : -1;
}

QAccessibleInterface* THotImageAccessible::childAt(int x, int y) const {
    // x and y are screen coordinates; they are mapped into the image before the hit test.
    const QPoint local = image()->mapFromGlobal(QPoint(x, y));
    const TSpot* spot = image()->SpotAtClient(local);
    return spot ? child(int(image()->HotSpots().IndexOf(spot))) : nullptr;
}

THotSpotAccessible::THotSpotAccessible(THotImage* image, int index) : image_(image), index_(index) {}

bool THotSpotAccessible::isValid() const {
    // No lower bound is needed: child() creates spots only for indices from 0 up.
    return image_ && index_ < image_->HotSpots().Count();
}

QWindow* THotSpotAccessible::window() const {
    return image_ ? image_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* THotSpotAccessible::parent() const {
    return image_ ? QAccessible::queryAccessibleInterface(image_.data()) : nullptr;
}

QString THotSpotAccessible::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return image_->SpotText(index_).Name;
    case QAccessible::Description:
        return image_->SpotText(index_).Description;
    default:
        return {};
    }
}

QRect THotSpotAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect local = image_->SpotRect(index_);
    // SpotRect is in image coordinates. Only the top-left corner is mapped to the screen; the size
    // stays the same.
    return QRect(image_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State THotSpotAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !image_->isVisible();
    // A spot counts as disabled when either the whole image or that one spot is disabled.
    state.disabled = !image_->isEnabled() || !image_->HotSpots().Items(index_)->Enabled;
    return state;
}

void* THotSpotAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList THotSpotAccessible::actionNames() const {
    return {pressAction()};
}

void THotSpotAccessible::doAction(const QString& actionName) {
    // Any other action name, or a spot that is no longer valid, is ignored.
    if (actionName == pressAction() && isValid())
        image_->ClickSpot(index_);
}

} // namespace zappit
