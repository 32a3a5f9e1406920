/*
 * Keeps the chain of paper-space viewport records, in which a record's link holds the index of the
 * next and 0 ends the chain. The header variable at kFirstPaperVport names the head, so a
 * viewport's number is its distance from there. New records are hooked on at the tail, and records
 * that came without an entity id get one from a walk over the drawing's VIEWPORT entities.
 */
#include "viewengine/model/tables/paper_viewports.h"

#include <algorithm>

#include "viewengine/include/tables.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;

namespace {

int acceptViewports(DwgRecord*, const DwgEntHeader* header) {
    return header->type == DWG_ENT_VIEWPORT;
}

}  // namespace

int16_t tarvos::viewportNumber(const DwgRecord& dwg, int id) {
    const auto& table = dwg.paperVports;
    int current = dwg.header.get(place::kFirstPaperVport);
    if (id == current) return 1;
    // Tested before the walk, which would run to the end of the chain and answer 0 instead of -1.
    if (table.has(id) && table[id].link == DWG_PVPORT_NOT_LINKED) return -1;

    // With the chain 1, 2, 3 and id 3, the first step reaches 2 and the second reaches 3, which
    // answers 3. The bound on number ends the walk even when the links form a ring.
    for (int number = 2; number <= table.size() && table.has(current); ++number) {
        current = table[current].link;
        if (current == 0) break;
        if (current == id) return static_cast<int16_t>(number);
    }
    return 0;
}

void tarvos::registerViewport(DwgRecord& dwg, DwgEntId entity) {
    auto& table = dwg.paperVports;
    const int index = table.size();
    DwgPSpaceVPort record;
    dwgPSpaceVPortReset(&record);
    record.flags = DWG_PVPORT_IN_USE;
    record.entity = entity;
    // The record that lands at kSheetViewport becomes the head of the chain, so it has no
    // predecessor to be linked from.
    if (index == kSheetViewport) {
        setText(record.name, "1");
        dwg.header.set(place::kFirstPaperVport, kSheetViewport);
    }
    // Covers a failed append, which answers a negative index, as well as the head itself.
    if (table.append(record) <= kSheetViewport) return;

    int last = dwg.header.get(place::kFirstPaperVport);
    // With 1 linked to 2 and a new index 3, last stops at 2, whose link then becomes 3. At most
    // index steps are taken, so a ring of links cannot hold the loop.
    for (int steps = 0; steps < index && table.has(last) && table[last].link != 0; ++steps) {
        last = table[last].link;
    }
    if (table.has(last) && last != index) table[last].link = static_cast<uint16_t>(index);
}

int dwgPSpaceVPortGetEntid(const DwgRecord* dwg, int index, DwgEntId* id) {
    DwgPSpaceVPort record;
    // On a failure the caller's id is left as it was.
    if (const int status = dwgPSpaceVPortGet(dwg, index, &record)) return status;
    *id = record.entity;
    return DWG_OK;
}

int dwgAnyPaperSpace(const DwgRecord* dwg) {
    return dwg->isBridged() ? dwg->bridgeArea.hasPaperSpace : dwg->paperVports.has(kSheetViewport);
}

int fixup_pvport_table(DwgRecord* dwg) {
    const auto lacksEntity = [](const DwgPSpaceVPort& record) {
        return record.entity == DWG_UNKNOWN_ENTITY;
    };
    // The walk reads entities one by one, so it is skipped when no record lacks its id.
    if (dwg->version < DWG_VERSION_11 || std::ranges::none_of(dwg->paperVports, lacksEntity))
        return DWG_OK;

    const WalkGuard walk(dwg);
    const FilterGuard filters(dwg);
    dwgSetSpaceFilter(dwg, DWG_FILTER_PAPER_SPACE_ONLY);
    dwgSetFilterOnOff(dwg, 1);
    if (dwgFilterFuncPush(dwg, acceptViewports) != DWG_OK) return DWG_OK;

    for (DwgEntId id = dwgEntFirst(dwg, DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg)) {
        const ScopedEntity entity(dwg, id);
        // The viewport member has meaning for this type alone, and its id comes from the drawing,
        // so it is checked against the table before it is used as an index.
        if (entity.header.type == DWG_ENT_VIEWPORT && dwg->paperVports.has(entity.viewport.id)) {
            dwg->paperVports[entity.viewport.id].entity = id;
        }
    }
    dwgFilterFuncPop(dwg);
    return DWG_OK;
}
