#pragma once

#include "viewengine/bridge/converters/converter.h"

/// Its record holds the vertices in the multiline's own plane, without repeats.
class DwgMlineConverter : public DwgEntConverter {
public:
    DwgMlineConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};
