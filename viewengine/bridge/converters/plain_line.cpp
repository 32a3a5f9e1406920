#include "viewengine/bridge/converters/plain_line.h"

#include "database/include/line.h"
#include "viewengine/bridge/converters/converter.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/ltype_segment.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/render/scoped_value.h"

using namespace tarvos;

DwgPlainLine::DwgPlainLine() {
    dwgEntDefault(&m_record, DWG_ENT_POLYLINE);
}

DwgPlainLine::~DwgPlainLine() {
    dwgEntFree(&m_record);
}

bool DwgPlainLine::take(ViewRecord& view, const KxDbLine& line, const DwgWalkedEntity& walked) {
    const double thickness = line.thickness();
    const Vec3 extrusion = toVec(line.normal());
    if (thickness != 0 && extrusion != kZAxis) return false;

    // A header as new as the converter's: only its extended data is memory of the record's own.
    if (m_record.header.eed) dwgEntFree(&m_record);
    DwgEntHeader& header = m_record.header;
    header = {};
    dwgEntSetup(&m_record, DWG_ENT_POLYLINE, 0, DWG_COLOUR_BYLAYER, DWG_LTYPE_BYLAYER);
    header.extrusion = extrusion;
    header.thickness = thickness;
    m_knownIndexes.entity = walked;
    m_linetypeScale = dwg13TakeCommonProperties(view, line, m_record, &m_knownIndexes);
    m_knownIndexes.entity = {};
    m_start = toVec(line.startPoint());
    m_end = toVec(line.endPoint());
    return true;
}

int DwgPlainLine::draw(ViewRecord& view) const {
    const EntityBracket bracket(view, m_record);
    // The symbols of a linetype never become bars, however small they are.
    const ScopedValue noTextBars(view.control.textOutline, 0);
    view.map->entityToPixel = view.map->worldToPixel;
    const DashPattern dashes(view, resolvedLinetype(view, m_record.header.linetype),
                             m_linetypeScale);
    const double thickness = m_record.header.thickness;
    if (dashes.isOn() || dwg13IsThick(thickness)) {
        dwg13DrawThinSegment(&view, m_start, m_end, thickness, dashes);
    } else {
        // The segment is the entity's one figure, which the bracket ends next.
        dwg13CaptureWholeLine(&view, m_start, m_end);
    }
    return DWG_OK;
}

bool& dwg13PlainLineRoad() {
    static bool isTaken = true;
    return isTaken;
}
