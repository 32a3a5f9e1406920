/*
 * Fills an engine record from an open ellipse or spline as the converter is constructed, so that
 * draw only has to hand the finished record to the engine's drawing function.
 */
#include "viewengine/bridge/converters/curve_converters.h"

#include "database/include/ellipse.h"
#include "database/include/spline.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/entities/reading/class_readers.h"

using namespace tarvos;

DwgEllipseConverter::DwgEllipseConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_ELLIPSE) {
    readFields(drawing(), source<KxDbEllipse>(), m_record);
    setCommonProperties();
}

int DwgEllipseConverter::draw() {
    // The bracket is a named object so that it lasts until the return expression has been
    // evaluated, which keeps all of the ellipse's chords inside it.
    const EntityBracket bracket(*m_view, m_record);
    return viewEllipseDraw(m_view, &m_record);
}

DwgSplineConverter::DwgSplineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_SPLINE) {
    // Of a curve that cannot be had in full, what the record holds is drawn.
    readSpline(source<KxDbSpline>(), m_record);
    setCommonProperties();
}

int DwgSplineConverter::draw() {
    return viewSplineDraw(m_view, &m_record);
}
