#pragma once

#include "device/device_session.h"

#include <QString>
#include <QStringList>

namespace zappit {

// Which document the viewer shows.
enum class ViewerMode { CommandList = 1, DeviceDocument = 2 };

// Fetches one of the device's documents for the viewer, as the lines it shows: a header line naming
// the URL, then the document's root element as the device sent it.
class DeviceDocumentFetch {
public:
    static QString captionPrefix(ViewerMode mode);
    static QString urlFor(ViewerMode mode, const DeviceSession& session);
    static QString headerLine(const QString& url);
    // Never throws. A request that cannot be made gives no lines; an answer that is not XML (or has
    // no root element) gives only the header line.
    static QStringList fetch(ViewerMode mode, const DeviceSession& session);
};

} // namespace zappit
