/*
 * Has the database draw the entity into a DwgWorldDraw, inside the entity's bracket and with a
 * chord deviation fitted to its size.
 */
#include "viewengine/bridge/converters/capture/capture_converter.h"

#include "database/include/entity.h"
#include "database/include/extents.h"
#include "viewengine/bridge/converters/capture/world_draw.h"
#include "viewengine/bridge/converters/draw_state.h"

using namespace tarvos;

DwgCaptureConverter::DwgCaptureConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_LINE) {
    setCommonProperties();
}

int DwgCaptureConverter::draw() {
    const EntityBracket bracket(*m_view, m_record);
    KxDbExtents extents;
    m_entity->getGeomExtents(extents);
    const double size = extents.minPoint().distanceTo(extents.maxPoint());

    // The view's value is a divisor: the deviation is that fraction of the entity's own size.
    double& deviation = m_view->solidControl.chordDeviation;
    // Zero cannot divide; 1 allows a deviation as large as the entity.
    if (deviation == 0) deviation = 1;
    // A size of 50 and a divisor of 100 give 0.5 for this draw.
    const ScopedValue forThisEntity(deviation, size / deviation);
    DwgWorldDraw capture(m_view);
    m_entity->worldDraw(&capture);
    return DWG_OK;
}
