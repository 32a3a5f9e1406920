#pragma once

// The converters of entities that have an engine record, and an engine renderer, of their own.

#include "viewengine/bridge/converters/converter.h"

class DwgPointConverter : public DwgEntConverter {
public:
    DwgPointConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgCircleConverter : public DwgEntConverter {
public:
    DwgCircleConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgArcConverter : public DwgEntConverter {
public:
    DwgArcConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgShapeConverter : public DwgEntConverter {
public:
    DwgShapeConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgFaceConverter : public DwgEntConverter {
public:
    DwgFaceConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgTraceConverter : public DwgEntConverter {
public:
    DwgTraceConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

/// A solid has the corners of a trace, and is drawn as one.
using DwgSolidConverter = DwgTraceConverter;

class DwgRayConverter : public DwgEntConverter {
public:
    DwgRayConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgXlineConverter : public DwgEntConverter {
public:
    DwgXlineConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

namespace tarvos {

/// Draws an arc about a world centre, in the plane and with the linetype of a record's header.
void drawTiltedArc(ViewRecord* view, const DwgEntHeader& header, const DwgArc& arc,
                   double linetypeScale);

}  // namespace tarvos
