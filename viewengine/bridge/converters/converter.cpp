#include "viewengine/bridge/converters/converter.h"

#include "database/include/entity.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/entities/eed_transfer.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/table_indexes.h"

using namespace tarvos;

namespace {

constexpr const char* kHyperlinkApplication = "PE_URL";
/// Stands for an index that no lookup has given, since the record could not be opened.
constexpr int kNotLookedUp = -2;
/// What the walk takes for a layer that the engine's table lacks.
constexpr uint16_t kUnknownLayer = 0xFFFF;

}  // namespace

DwgEntConverter::DwgEntConverter(ViewRecord* view, KxDbEntity* entity, int type)
    : m_entity(entity), m_view(view) {
    dwgEntDefault(&m_record, type);
}

DwgEntConverter::~DwgEntConverter() {
    dwgEntFree(&m_record);
}

void DwgEntConverter::setCommonProperties() {
    DwgRecord& dwg = drawing();
    DwgEntHeader& header = m_record.header;
    dwg.curEntity = entityIdOf(dwg, m_entity->objectId());

    int layer = kNotLookedUp;
    if (dwg13LayerIndexById(&dwg, m_entity->layerId(), &layer) == DWG_OK) {
        header.layer = layer == 0 ? dwg.inheritLayer : layer;
    } else if (layer != kNotLookedUp) {
        header.layer = kUnknownLayer;
    }

    int linetype = kNotLookedUp;
    if (dwg13LtypeIndexById(&dwg, m_entity->linetypeId(), &linetype) == DWG_OK) {
        header.linetype = linetype == DWG_LTYPE_BYBLOCK ? m_view->state.byBlockLinetype : linetype;
    } else if (linetype != kNotLookedUp) {
        header.linetype = DWG_LTYPE_BYLAYER;
    }
    m_linetypeScale = m_entity->linetypeScale() * dwg.header.get(place::kLtScale);

    header.colour = static_cast<int16_t>(m_entity->colorIndex());
    if (!header.eed) eedFromXData(&dwg, m_entity, &m_record, kHyperlinkApplication);
}

int DwgEntConverter::effectiveColor(int colour) const {
    return resolvedColour(*m_view, colour);
}

int DwgEntConverter::effectiveLinetype() const {
    return resolvedLinetype(*m_view, m_record.header.linetype);
}

uint16_t DwgEntConverter::textStyleIndex(KxDbObjectId style) const {
    int index = 0;
    dwg13TstyleIndexById(&drawing(), style, &index);
    return static_cast<uint16_t>(index);
}
