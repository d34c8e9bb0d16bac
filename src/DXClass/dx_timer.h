#pragma once

#include "DXClass/custom_dx_timer.h"

namespace zappit {

// The timer as windows hold it: the same behaviour, with its settings published as Qt properties.
class TDXTimer : public TCustomDXTimer {
    Q_OBJECT
    Q_PROPERTY(bool ActiveOnly READ activeOnly WRITE setActiveOnly)
    Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(quint32 Interval READ interval WRITE setInterval)

public:
    using TCustomDXTimer::TCustomDXTimer;
};

} // namespace zappit
