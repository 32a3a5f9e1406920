#pragma once

#include "viewengine/bridge/converters/vertex_list.h"

/// A leader's line, straight or splined, and its arrowhead. The annotation is an entity of its own.
class DwgLeaderConverter final : public DwgVertexListConverter {
public:
    DwgLeaderConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;

private:
    void collectStraightPath();
    void drawSplinedPath() const;
    void drawArrowhead() const;
};
