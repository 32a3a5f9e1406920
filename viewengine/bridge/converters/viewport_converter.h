#pragma once

#include "viewengine/bridge/converters/converter.h"

/// Shows model space through a viewport of the sheet, and then draws the viewport's border.
class DwgViewportConverter : public DwgEntConverter {
public:
    DwgViewportConverter(ViewRecord* view, KxDbEntity* entity);
    /// -1 without memory for the viewport's map, else the answer of the walk over model space.
    int draw() override;

private:
    bool isCulled() const;
    int drawThroughOwnMap();
    int drawModelSpace();
    void drawBorder() const;
};
