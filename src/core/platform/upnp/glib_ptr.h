#pragma once

#include <glib-object.h>

#include <QString>

#include <memory>

namespace zappit {

// Owns one reference to a GObject (or one GLib allocation) and gives it back when it goes, so an early
// return or an exception cannot leak it. GUPnP objects must still be released on the thread of their
// main context: an owner that may end elsewhere hands its pointer to that thread first.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already holds (a new object, or one a GLib call handed out).
template <typename T> GObjectPtr<T> adoptGObject(T* object) {
    return GObjectPtr<T>(object);
}
// Takes a reference of its own.
template <typename T> GObjectPtr<T> refGObject(T* object) {
    return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// The text of a string GLib handed over, which is freed here.
inline QString takeGString(char* text) {
    const std::unique_ptr<char, decltype(&g_free)> owned(text, g_free);
    return QString::fromUtf8(text);
}

} // namespace zappit
