/*
 * Keeps the drawing's table of block definitions: lookup, adding, replacing, visibility and a
 * short summary. For DWG_VERSION_13 drawings a new block also gets a twin in the database, made
 * before the table entry is appended, so a refused twin leaves no entry behind. Creating a block
 * from its opening entity builds on add and replace, then stores the entity itself.
 */
#include "viewengine/include/bridge.h"
#include "viewengine/include/entities.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/tables/table_operations.h"

using namespace tarvos;

namespace {

// The whole name is compared, so "*Model_Space" matches in any case but "*PAPER_SPACE0" does not.
bool namesASpace(std::string_view name) {
    return platform::equalNoCase(name, "*MODEL_SPACE") ||
           platform::equalNoCase(name, "*PAPER_SPACE");
}

bool leavesThePlane(const Box3& box) {
    return box.min.z != 0 || box.max.z != 0;
}

/// Makes the block's twin in the database. False when that is refused.
bool mirror(DwgRecord* dwg, DwgBlockEntry& entry) {
    DwgEntRecord entity;
    dwgEntDefault(&entity, DWG_ENT_BLOCK);
    setText(entity.block.name, textOf(entry.name));
    setText(entity.block.storedName, textOf(entry.name));
    entity.block.flags = entry.flags;

    const int32_t id = dwg13BlockAdd(dwg, &entity);
    if (id == DWG_FAILED) return false;
    // A twin that already exists counts as success, but the entry then keeps its definition and
    // stays marked as in memory.
    if (id != DWG_ERR_EXISTS) {
        entry.definition = static_cast<uint32_t>(id);
        entry.inMemory = false;
    }
    return true;
}

}  // namespace

int dwgBlockCount(const DwgRecord* dwg) {
    return dwg->blocks.size();
}

int dwgBlockFind(const DwgRecord* dwg, const char* name, int* index) {
    return findRecord(dwg->blocks, name, index);
}

int dwgBlockGet(const DwgRecord* dwg, int index, DwgBlock* record) {
    return getRecord(dwg->blocks, index, record);
}

int dwgBlockReplace(DwgRecord* dwg, int index, const DwgBlock* record) {
    DwgBlock block = *record;
    // The flag is only ever raised here: flat extents leave the caller's has3D as it came.
    if (leavesThePlane(block.extents)) block.has3D = 1;
    return replaceRecord(dwg->blocks, index, block);
}

int dwgBlockAdd(DwgRecord* dwg, const DwgBlock* record, int* index) {
    const std::string_view name = textOf(record->name);
    if (namesASpace(name)) return answerIndex(index, -1, DWG_FAILED);
    const int existing = dwg->blocks.find(name);
    // A duplicate hands back the existing index along with the error, which dwgBlockCreate relies
    // on to replace that record.
    if (existing >= 0) return answerIndex(index, existing, DWG_ERR_EXISTS);

    DwgBlockEntry entry{*record};
    // Extents whose minimum lies above their maximum enclose nothing, so their nonzero z values do
    // not make the block 3D.
    if (leavesThePlane(entry.extents) && entry.extents.min.z <= entry.extents.max.z)
        entry.has3D = 1;
    entry.inMemory = true;
    // Upper-casing comes before the mirroring, so the twin carries the same spelling as the table.
    makeUpperCase(entry.name);
    if (dwg->version == DWG_VERSION_13 && !mirror(dwg, entry))
        return answerIndex(index, -1, DWG_FAILED);
    return appendRecord(dwg->blocks, entry, index);
}

int dwgBlockCreate(DwgRecord* dwg, DwgEntRecord* blockEntity) {
    const DwgBlockBegin& begin = blockEntity->block;
    DwgBlock block;
    dwgBlockReset(&block);
    block.flags = static_cast<uint8_t>(begin.flags);
    setText(block.name, textOf(begin.name[0] ? begin.name : begin.storedName));

    int index = -1;
    if (dwgBlockAdd(dwg, &block, &index) == DWG_ERR_EXISTS) dwgBlockReplace(dwg, index, &block);
    // The index is negative when the add was refused, as for a space name; a replaced duplicate
    // has a valid index and goes on.
    if (index < 0) return -1;

    if (dwg->version == DWG_VERSION_13) {
        dwg13BlockCreate(dwg, index, blockEntity);
        return index;
    }
    return dwgEntAdd(dwg, index, blockEntity) ? index : -1;
}

int dwgBlockGetVis(const DwgRecord* dwg, int index, int* visible) {
    if (!dwg->blocks.has(index)) return DWG_ERR_ARGUMENT;
    *visible = !dwg->blocks[index].hidden;
    return DWG_OK;
}

int dwgBlockSetVis(DwgRecord* dwg, int index, int visible) {
    if (!dwg->blocks.has(index)) return DWG_ERR_ARGUMENT;
    dwg->blocks[index].hidden = !visible;
    return DWG_OK;
}

int dwgBlockResetVis(DwgRecord* dwg) {
    for (DwgBlockEntry& block : dwg->blocks) block.hidden = false;
    return DWG_OK;
}

int dwgBlockHas3D(const DwgRecord* dwg, int index) {
    // A null drawing or an index outside the table answers 0, the same as a flat block.
    return dwg && dwg->blocks.has(index) ? dwg->blocks[index].has3D : 0;
}

int dwgBlockInfo(const DwgRecord* dwg, int index, DwgBlockSummary* info) {
    DwgBlock block;
    // On failure the status is passed on and `info` is left untouched.
    if (const int status = dwgBlockGet(dwg, index, &block)) return status;
    info->extents = block.extents;
    info->depth = block.depth;
    setText(info->name, textOf(block.name));
    return DWG_OK;
}
