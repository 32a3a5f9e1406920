// Adding, replacing and erasing the entities of a drawing in memory.

#include <algorithm>

#include "viewengine/include/bridge.h"
#include "viewengine/include/extended_data.h"
#include "viewengine/include/handles.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/element_access.h"
#include "viewengine/model/entities/element_encoder.h"
#include "viewengine/model/entities/extended_items.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/files/r12_reader.h"
#include "viewengine/model/tables/paper_viewports.h"

using namespace tarvos;

namespace {

/// The chain that takes new entities of a block; null when that is not in memory.
DwgEntId* chainOf(DwgRecord& dwg, int block) {
    if (block == DWG_ENTITY_SECTION)
        return (dwg.loadFlags & DWG_LOAD_ENTITIES) ? &dwg.entityChain : nullptr;
    if (!dwg.blocks.has(block)) return nullptr;

    DwgBlockEntry& entry = dwg.blocks[block];
    // The status can go unread, since inMemory tells below whether there is a chain to append to.
    if (dwg.loadFlags & DWG_LOAD_BLOCKS) loadBlockDefinition(dwg, entry);
    return entry.inMemory ? &entry.definition : nullptr;
}

// The types that may be stored while a polyline is open. Others are refused until its SEQEND, as
// they would break up the sequence.
bool continuesSequence(int type) {
    return type == DWG_ENT_VERTEX || type == DWG_ENT_FACE_RECORD || type == DWG_ENT_SEQEND;
}

/// Draws a handle for a record that has none, or for any with `always`. True if it did.
bool assignHandle(DwgRecord& dwg, DwgEntHeader& header, bool always) {
    const bool hasNone = std::ranges::count(header.handle, 0) == DWG_HANDLE_SIZE;
    // The order of the tests matters: no handle is drawn for a record that keeps its own.
    return (always || hasNone) && dwgHandleGenerate(&dwg, header.handle) == DWG_OK;
}

/// Encodes a record, has `store` put the element in place, and keeps the drawing's books.
template <class Store>
DwgEntId storeRecord(DwgRecord& dwg, DwgEntRecord& record, Store store) {
    DwgEntHeader& header = record.header;
    // Extended data over the limit is given up so that the entity itself can still be stored.
    if (header.eedSize > DWG_EED_MAX_SIZE) dropEed(header);
    // The end of a sequence takes the layer of the POLYLINE that opened it, whatever the record
    // says; without an open one it keeps its own.
    if (header.type == DWG_ENT_SEQEND) header.layer = dwg.openPolylineLayer.value_or(header.layer);
    if (header.type == DWG_ENT_VIEWPORT) {
        // The next free place in the list of viewports: with two known, the new one gets 2. This
        // has to come before the encoding, which may build the extended data from these fields.
        record.viewport.id = static_cast<uint16_t>(dwg.paperVports.size());
        record.viewport.number = static_cast<int16_t>(record.viewport.id);
    }

    // An id of 0 stands for a failure, be it lack of memory or a record that cannot be encoded.
    // The bookkeeping below is then left as it was.
    const DwgEntId id = unlessOutOfMemory(0, [&] {
        const std::optional<platform::Bytes> element = encodeElement(dwg, record);
        return element ? store(*element) : 0;
    });
    if (!id) return 0;

    dwgLayerSetUsed(&dwg, header.layer);
    dwgLtypeSetUsed(&dwg, header.linetype);
    if (header.type == DWG_ENT_VIEWPORT) registerViewport(dwg, id);
    // The optional layer doubles as the mark of an open sequence: a stored POLYLINE sets it, a
    // stored SEQEND clears it.
    if (header.type == DWG_ENT_POLYLINE) dwg.openPolylineLayer = header.layer;
    if (header.type == DWG_ENT_SEQEND) dwg.openPolylineLayer.reset();
    return id;
}

// Stores the points as VERTEX elements behind the MLINE, from where completeMline reads them back.
// If one cannot be added the rest are left out, but the SEQEND still follows.
void addMlineVertices(DwgRecord* dwg, int block, const DwgMline& mline) {
    for (int i = 0; i < mline.vertexCount; ++i) {
        ScopedEntity vertex(DWG_ENT_VERTEX);
        vertex.vertex.point = mline.vertices[i];
        if (!dwgEntAdd(dwg, block, &vertex)) break;
    }
    ScopedEntity end(DWG_ENT_SEQEND);
    dwgEntAdd(dwg, block, &end);
}

void toggleErased(DwgRecord& dwg, int block, const Element& element) {
    const std::span<uint8_t> bytes = dwg.entityStore.bytesAt(element.id, element.head.size);
    if (bytes.empty()) return;
    // The erased bit sits in the type, the first byte of an element. Flipping it changes the bytes
    // under the CRC, so the element has to be sealed again.
    bytes[0] ^= kErasedBit;
    sealElement(dwg, bytes);
    dwgHIXUpdate(&dwg, element.id, block, DWG_HIX_TOGGLED);
}

// A style that cannot be fetched counts as one of width 0.
double widthOfStyle(DwgRecord* dwg, int index) {
    MlineStyle* style = nullptr;
    double width = 0;
    if (dwg13MlineStyleGet(dwg, index, &style) != DWG_OK) return width;
    dwg13MlineStyleWidth(&style, &width);
    dwg13MlineStyleDelete(&style);
    return width;
}

/// A default entity with another's properties. It borrows the extended data.
DwgEntRecord entityLike(const DwgEntRecord& model, int type) {
    DwgEntRecord record;
    dwgEntDefault(&record, type);
    record.header = model.header;
    // The copied header brings the type of the model along, so the wanted type has to be set after
    // it.
    record.header.type = static_cast<uint8_t>(type);
    return record;
}

}  // namespace

DwgEntId dwgEntAdd(DwgRecord* dwg, int block, DwgEntRecord* record) {
    if (dwg->version == DWG_VERSION_13) return dwg13EntAdd(dwg, block, record);

    const int type = record->header.type;
    DwgEntId* chain = chainOf(*dwg, block);
    if (!chain) return 0;
    // A BLOCK can only open the empty chain of a block; the entity section takes none.
    if (type == DWG_ENT_BLOCK && (block == DWG_ENTITY_SECTION || *chain != 0)) return 0;
    if (dwg->openPolylineLayer && !continuesSequence(type)) return 0;

    // The handle is part of the encoded element, so it must be settled before the record is
    // stored.
    const bool hasNewHandle = assignHandle(*dwg, record->header, dwg->handleGen);
    const DwgEntId id = storeRecord(*dwg, *record, [&](platform::ByteView element) {
        return dwg->entityStore.append(*chain, element);
    });
    if (!id) return 0;

    dwgHIXUpdate(dwg, id, block, hasNewHandle ? DWG_HIX_ADDED : DWG_HIX_NOTHING);
    // The MLINE must already be in the chain, because each vertex is added by a nested call of
    // this function and has to land behind it.
    if (type == DWG_ENT_MLINE) addMlineVertices(dwg, block, record->mline);
    return id;
}

// Works on elements in memory; for one on file, or in a bridged drawing, the answer is 0. The new
// element takes the place of old.id, which differs from the given id where that leads to a jump.
DwgEntId dwgEntReplace(DwgRecord* dwg, int block, DwgEntId id, DwgEntRecord* record) {
    const Element old = isMemoryId(id) && !dwg->isBridged() ? elementAt(*dwg, id) : Element{};
    DwgEntId result = 0;
    if (old && (!dwg->openPolylineLayer || continuesSequence(record->header.type))) {
        assignHandle(*dwg, record->header, false);
        result = storeRecord(*dwg, *record, [&](platform::ByteView element) {
            return dwg->entityStore.replace(old.id, element);
        });
    }
    if (result) dwgHIXUpdate(dwg, result, block, DWG_HIX_MOVED);
    // Storing a POLYLINE marks a sequence as open, though here its vertices already exist. Without
    // this reset, dwgEntAdd would go on refusing other entities.
    dwg->openPolylineLayer.reset();
    return result;
}

// Flips the erased state, so a second call brings the entity back.
int dwgEntDelete(DwgRecord* dwg, int block, DwgEntId id) {
    Element element = isMemoryId(id) && !dwg->isBridged() ? elementAt(*dwg, id) : Element{};
    if (!element) return DWG_FAILED;

    toggleErased(*dwg, block, element);
    if (!element.head.startsSequence()) return DWG_OK;
    // The members share the fate of the entity that starts the sequence, up to and including the
    // SEQEND. A chain that ends before one gives DWG_FAILED, with the elements passed so far
    // already flipped.
    while (element.head.code() != DWG_ENT_SEQEND) {
        element = nextElement(*dwg, element);
        if (!element) return DWG_FAILED;
        toggleErased(*dwg, block, element);
    }
    return DWG_OK;
}

// An id that leads to no element counts as not deleted, since an empty header has no erased bit;
// so does any nonzero id of a bridged drawing.
int dwgEntIsDeleted(DwgRecord* dwg, int, DwgEntId id) {
    if (id == 0) return DWG_FAILED;
    return !dwg->isBridged() && elementAt(*dwg, id).head.isErased();
}

int dwgMlinePolylineAdd(DwgRecord* dwg, int block, const DwgEntRecord* mline) {
    const DwgMline& source = mline->mline;
    if (source.vertexCount < 1 || !source.vertices) return DWG_ERR_ARGUMENT;
    const double width = widthOfStyle(dwg, source.style);
    // Kept over the additions and put back at the end, so that the caller's current entity stays
    // the same.
    const DwgEntId current = dwg->curEntity;

    DwgEntRecord start = entityLike(*mline, DWG_ENT_POLYLINE);
    start.polyline.point = source.vertices[0];
    start.polyline.flags = (source.flags & DWG_MLINE_CLOSED) ? DWG_PLINE_CLOSED : 0;
    start.polyline.startWidth = width;
    start.polyline.endWidth = width;
    dwg13EntAdd(dwg, block, &start);

    for (int i = 0; i < source.vertexCount; ++i) {
        DwgEntRecord vertex = entityLike(*mline, DWG_ENT_VERTEX);
        vertex.vertex.point = source.vertices[i];
        vertex.vertex.startWidth = width;
        vertex.vertex.endWidth = width;
        dwg13EntAdd(dwg, block, &vertex);
    }
    ScopedEntity end(DWG_ENT_SEQEND);
    dwg13EntAdd(dwg, block, &end);
    dwg->curEntity = current;
    return DWG_OK;
}
