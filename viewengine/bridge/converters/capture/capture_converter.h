#pragma once

#include "viewengine/bridge/converters/converter.h"

/// For an entity whose geometry only the database can produce: it is asked to draw itself. The
/// record carries nothing but the common properties.
class DwgCaptureConverter : public DwgEntConverter {
public:
    DwgCaptureConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};
