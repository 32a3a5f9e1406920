/*
 * Collects a POLYLINE and the elements up to its SEQEND, either to report counts or to hand out a
 * copy in one memory block. Both public entry points use gather, which borrows the drawing's walk
 * and filters and restores them when it returns.
 */
#include <algorithm>
#include <vector>

#include "viewengine/model/allocation.h"
#include "viewengine/model/entities/guards.h"

using namespace tarvos;

namespace {

// The extended data belongs to the scoped entity and is freed with it, so a header that outlives
// the entity must not keep the pointer.
DwgEntHeader withoutEed(DwgEntHeader header) {
    header.eed = nullptr;
    header.eedSize = 0;
    return header;
}

void count(DwgPlineInfo& info, const DwgPlineElement& element) {
    ++info.elements;
    // Every element of another type than VERTEX is counted as a face record.
    if (element.header.type != DWG_ENT_VERTEX) {
        ++info.faceRecords;
        return;
    }
    if (element.vertex.bulge != 0) ++info.bulges;
    if (element.vertex.flags & DWG_VERTEX_SPLINE_FRAME) ++info.frameVertices;
}

/// Reads a POLYLINE into `head`, and its sequence into `elements`.
int gather(DwgRecord* dwg, int block, DwgEntId id, DwgPlineBuffer& head,
           std::vector<DwgPlineElement>& elements) {
    const WalkGuard walk(dwg);
    const FilterGuard filters(dwg);
    // Filters in force could hide vertices and leave the sequence incomplete.
    dwgResetFilterFlags(dwg);
    if (!dwgEntGoto(dwg, block, id)) return DWG_ERR_ARGUMENT;

    const ScopedEntity start(dwg, id);
    if (start.header.type != DWG_ENT_POLYLINE) return DWG_ERR_ARGUMENT;
    head.header = withoutEed(start.header);
    head.polyline = start.polyline;

    while (const DwgEntId next = dwgEntNext(dwg)) {
        const ScopedEntity entity(dwg, next);
        const int type = entity.header.type;
        if (type == DWG_ENT_SEQEND) break;

        const bool isVertex = type == DWG_ENT_VERTEX || type == DWG_ENT_FACE_RECORD;
        elements.push_back({withoutEed(entity.header), isVertex ? entity.vertex : DwgVertex{}});
        count(head.info, elements.back());
    }
    return DWG_OK;
}

}  // namespace

int dwgPlineInfo(DwgRecord* dwg, int block, DwgEntId id, DwgPlineInfo* info) {
    DwgPlineBuffer head{};
    std::vector<DwgPlineElement> elements;
    const int status =
        unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return gather(dwg, block, id, head, elements); });
    *info = head.info;
    return status;
}

DwgPlineBuffer* dwgPlineBuildBuffer(DwgRecord* dwg, int block, DwgEntId id) {
    DwgPlineBuffer head{};
    std::vector<DwgPlineElement> elements;
    const int status =
        unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return gather(dwg, block, id, head, elements); });
    if (status != DWG_OK) return nullptr;

    // One block holds the head and, directly behind it, the elements, so a single free releases
    // both. Four elements need the size of the head plus four times that of an element.
    void* memory = globalMemAlloc(sizeof head + elements.size() * sizeof(DwgPlineElement));
    if (!memory) return nullptr;
    auto* buffer = new (memory) DwgPlineBuffer(head);
    buffer->elements = reinterpret_cast<DwgPlineElement*>(buffer + 1);
    std::ranges::copy(elements, buffer->elements);
    return buffer;
}

int dwgPlineFreeBuffer(DwgPlineBuffer* buffer) {
    globalMemFree(buffer);
    return DWG_OK;
}
