/*
 * Turns a stored multiline into a record and passes that to viewMlineDraw(). The style becomes an
 * index into the drawing's own table, and the vertices move into the plane of the extrusion, which
 * therefore has to be set first.
 */
#include "viewengine/bridge/converters/mline_converter.h"

#include <vector>

#include "database/include/mline.h"
#include "database/include/mline_style.h"
#include "database/include/opened.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/converters/record_arrays.h"
#include "viewengine/bridge/tables/mline_styles.h"

using namespace tarvos;

namespace {

constexpr const char* kStandardStyle = "STANDARD";

uint16_t styleIndexOf(const DwgRecord& dwg, KxDbObjectId id) {
    if (!dwg.mlineStyles) return 0;
    const auto& styles = dwg.mlineStyles->entries;
    const KxDbOpened<KxDbMlineStyle> style(id, KxDb::kForRead);
    const int named = style ? styles.find(orEmpty(style->name())) : -1;
    // A style that cannot be opened or is not in the table falls back to the standard one, and to
    // index 0 if that is absent too.
    return static_cast<uint16_t>(named >= 0 ? named : std::max(styles.find(kStandardStyle), 0));
}

}  // namespace

DwgMlineConverter::DwgMlineConverter(ViewRecord* view, KxDbEntity* entity)
    : DwgEntConverter(view, entity, DWG_ENT_MLINE) {
    const auto& stored = source<KxDbMline>();
    DwgMline& mline = m_record.mline;
    m_record.header.extrusion = toVec(stored.normal());
    mline.style = styleIndexOf(drawing(), stored.style());
    mline.scale = stored.scale();
    mline.justification = static_cast<uint16_t>(stored.justification());
    mline.flags = stored.closedMline() ? DWG_MLINE_CLOSED : 0;

    std::vector<Vec3> points;
    for (int i = 0; i < stored.numVertices(); ++i) {
        const Vec3 point = inEntitySpace(toVec(stored.vertexAt(i)), m_record.header.extrusion);
        // A side between two equal points would have no direction to offset. Just neighbours are
        // compared, so a last vertex equal to the first one stays.
        if (points.empty() || point != points.back()) points.push_back(point);
    }
    setRecordArray(mline.vertices, mline.vertexCount, points);
    setCommonProperties();
}

int DwgMlineConverter::draw() {
    // A multiline without a style must not hide the entities after it.
    viewMlineDraw(m_view, &m_record);
    return DWG_OK;
}
