#pragma once

#include "viewengine/bridge/converters/converter.h"

class KxGeCurve3d;

class DwgEllipseConverter : public DwgEntConverter {
public:
    DwgEllipseConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

class DwgSplineConverter : public DwgEntConverter {
public:
    DwgSplineConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;
};

/// Draws a bounded curve as chords, under one pattern of the view's current linetype. They keep
/// within 0.001 of the curve, unless that is too fine or too coarse for its size. Answers 0.
int drawCurveAsPolyline(ViewRecord* view, const KxGeCurve3d& curve);
