#include "viewengine/bridge/converters/converter.h"

#include <array>
#include <new>

#include "database/include/entity.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/converters/draw_state.h"
#include "viewengine/bridge/entities/eed_transfer.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/model/vector_operators.h"

using namespace tarvos;

namespace {

constexpr const char* kHyperlinkApplication = "PE_URL";
/// Stands for an index that no lookup has given, since the record could not be opened.
constexpr int kNotLookedUp = -2;
/// What the walk takes for a layer that the engine's table lacks.
constexpr uint16_t kUnknownLayer = 0xFFFF;

using FindById = int (*)(DwgRecord*, KxDbObjectId, int*);

/// `find` looks in `cache` first and answers what the cache holds for an id. Where the caller keeps
/// what was answered last, the cache's ids found lately are asked in place of `find` too, which
/// answers them from there alike; the rest is `find`'s to look up and remember.
template <DwgIndexCache DwgBridgeData::*cache, FindById find>
bool indexById(DwgRecord& dwg, KxDbObjectId id, int& index, DwgKnownIndex* known) {
    const DwgIndexCache* answering = dwg.bridgeData ? &(dwg.bridgeData->*cache) : nullptr;
    if (!known || !answering) return find(&dwg, id, &index) == DWG_OK;
    if (known->isAnswerOf(id, *answering)) {
        index = known->index;
        return true;
    }
    if (const std::optional<int> recent = answering->findRecent(id)) {
        index = *recent;
    } else if (find(&dwg, id, &index) != DWG_OK) {
        return false;
    }
    *known = {id, answering->version(), index};
    return true;
}

/// How many sizes of converter memory a thread keeps, and how many blocks of each: converters
/// nest only as deep as block references do.
constexpr size_t kKeptSizes = 16;
constexpr size_t kKeptBlocksPerSize = 4;

/// Set once the thread's kept memory has been freed, as the thread ends.
constinit thread_local bool t_keptMemoryFreed = false;

/// The memory of deleted converters, by size, for the converters that the thread makes next.
class KeptMemory {
public:
    KeptMemory() = default;
    KeptMemory(const KeptMemory&) = delete;
    KeptMemory& operator=(const KeptMemory&) = delete;

    ~KeptMemory() {
        for (Blocks& blocks : m_sizes) {
            for (size_t i = 0; i < blocks.count; ++i) ::operator delete(blocks.kept[i]);
        }
        t_keptMemoryFreed = true;
    }

    /// Null when none of that size is kept.
    void* take(size_t size) {
        for (Blocks& blocks : m_sizes) {
            if (blocks.size == size && blocks.count > 0) return blocks.kept[--blocks.count];
        }
        return nullptr;
    }

    /// False when no more of that size can be kept.
    bool keep(void* memory, size_t size) {
        Blocks* blocks = blocksOf(size);
        if (!blocks || blocks->count == kKeptBlocksPerSize) return false;
        blocks->size = size;
        blocks->kept[blocks->count++] = memory;
        return true;
    }

private:
    struct Blocks {
        size_t size = 0;
        size_t count = 0;
        std::array<void*, kKeptBlocksPerSize> kept{};
    };

    /// Those of the size, else an unused place; null when every place holds another size.
    Blocks* blocksOf(size_t size) {
        Blocks* unused = nullptr;
        for (Blocks& blocks : m_sizes) {
            if (blocks.size == size) return &blocks;
            if (!unused && blocks.count == 0) unused = &blocks;
        }
        return unused;
    }

    std::array<Blocks, kKeptSizes> m_sizes{};
};

thread_local KeptMemory t_keptMemory;

}  // namespace

void* DwgEntConverter::operator new(std::size_t size) {
    void* kept = t_keptMemoryFreed ? nullptr : t_keptMemory.take(size);
    return kept ? kept : ::operator new(size);
}

void DwgEntConverter::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    // Unsized: not every compiler of the builds offers the sized form by default.
    if (t_keptMemoryFreed || !t_keptMemory.keep(memory, size)) ::operator delete(memory);
}

DwgEntConverter::DwgEntConverter(ViewRecord* view, KxDbEntity* entity, int type)
    : m_entity(entity), m_view(view) {
    dwgEntDefault(&m_record, type);
}

void DwgEntConverter::restart(ViewRecord* view, KxDbEntity* entity) {
    // Only the header's extended data can be memory of the record's own: the rest of the record
    // is never written here.
    if (m_record.header.eed) dwgEntFree(&m_record);
    DwgEntHeader& header = m_record.header;
    const int type = header.type;
    header = {};
    header.extrusion = kZAxis;
    dwgEntSetup(&m_record, type, 0, DWG_COLOUR_BYLAYER, DWG_LTYPE_BYLAYER);
    m_entity = entity;
    m_view = view;
    m_linetypeScale = 1;
    m_engineKind = -1;
}

DwgEntConverter::~DwgEntConverter() {
    dwgEntFree(&m_record);
}

void DwgEntConverter::setCommonProperties() {
    m_linetypeScale = dwg13TakeCommonProperties(*m_view, *m_entity, m_record);
}

double dwg13TakeCommonProperties(ViewRecord& view, const KxDbEntity& entity, DwgEntRecord& record,
                                 DwgKnownIndexes* known) {
    DwgRecord& dwg = *static_cast<DwgRecord*>(view.data);
    DwgEntHeader& header = record.header;
    const KxDbObjectId objectId = entity.objectId();
    const bool isWalked = known && known->entity.isAnswerOf(objectId);
    dwg.curEntity = isWalked ? known->entity.id : entityIdOf(dwg, objectId);

    int layer = kNotLookedUp;
    const KxDbObjectId layerId = entity.layerId();
    if (indexById<&DwgBridgeData::layers, dwg13LayerIndexById>(dwg, layerId, layer,
                                                               known ? &known->layer : nullptr)) {
        header.layer = layer == 0 ? dwg.inheritLayer : layer;
    } else if (layer != kNotLookedUp) {
        header.layer = kUnknownLayer;
    }

    int linetype = kNotLookedUp;
    const KxDbObjectId linetypeId = entity.linetypeId();
    if (indexById<&DwgBridgeData::linetypes, dwg13LtypeIndexById>(
            dwg, linetypeId, linetype, known ? &known->linetype : nullptr)) {
        header.linetype = linetype == DWG_LTYPE_BYBLOCK ? view.state.byBlockLinetype : linetype;
    } else if (linetype != kNotLookedUp) {
        header.linetype = DWG_LTYPE_BYLAYER;
    }
    const double linetypeScale = entity.linetypeScale() * dwg.header.get(place::kLtScale);

    header.colour = static_cast<int16_t>(entity.colorIndex());
    if (!header.eed) eedFromXData(&dwg, &entity, &record, kHyperlinkApplication);
    return linetypeScale;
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
