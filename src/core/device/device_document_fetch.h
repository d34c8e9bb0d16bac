#pragma once

#include "core/device/device_session.h"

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
    // The line that follows the header when the device answered with a status other than 2xx.
    static QString statusLine(long status);
    // Throws only for a fault of the program. A request that cannot be made gives no lines; an
    // answer that is not XML (or has no root element) gives only the header line, and the status
    // line when its status is not 2xx.
    static QStringList fetch(ViewerMode mode, const DeviceSession& session);
};

} // namespace zappit
