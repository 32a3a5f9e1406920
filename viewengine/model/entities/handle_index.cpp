/*
 * Maps handles to entity ids in a table on the drawing, so that a handle is found by binary search
 * instead of a walk. The table is filled either from the entity section or from an index file, and
 * is then kept in step with single edits by dwgHIXUpdate. Lookups rely on ascending handle order,
 * which creation sets up by sorting and insertion preserves. Bridged drawings are passed to the
 * dwg13 functions or get a fixed answer.
 */
#include <algorithm>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/handles.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/field_io.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/files/path_parts.h"
#include "viewengine/model/tables/table_defaults.h"

using namespace tarvos;

namespace {

using Handle = decltype(DwgHandleEntry::handle);
using HandleIndex = Records<DwgHandleEntry>;

// On file an entry is the handle followed by the entity's file offset in 32 bits.
constexpr std::size_t kStoredEntrySize = DWG_HANDLE_SIZE + sizeof(uint32_t);
constexpr uint16_t kNoHandles = 65535;

Handle packed(const char* text) {
    Handle handle;
    dwgHandlePack(text, handle.data());
    return handle;
}

/// The entry of the handle, or the one before which it belongs.
DwgHandleEntry* placeOf(HandleIndex& index, const Handle& handle) {
    // Handles compare byte by byte from the front and are packed with the highest byte first, so
    // this order is numeric: 00 FF comes before 01 00.
    return std::ranges::lower_bound(index, handle, {}, &DwgHandleEntry::handle);
}

DwgHandleEntry* find(HandleIndex& index, const Handle& handle) {
    DwgHandleEntry* entry = placeOf(index, handle);
    return entry != index.end() && entry->handle == handle ? entry : nullptr;
}

int insert(HandleIndex& index, const DwgHandleEntry& entry) {
    // Kept as a distance rather than a pointer, so that it stays valid if appending moves the
    // entries.
    const auto position = placeOf(index, entry.handle) - index.begin();
    if (index.append(entry) < 0) return DWG_FAILED;
    // Turns the new last entry into its place: with 3 and 7 stored, adding 5 gives 3 7 5, and
    // rotating from position 1 gives 3 5 7.
    std::rotate(index.begin() + position, index.end() - 1, index.end());
    return DWG_OK;
}

void remove(HandleIndex& index, DwgHandleEntry* entry) {
    std::copy(entry + 1, index.end(), entry);
    --index.count;
}

DwgEntId searchEntities(DwgRecord* dwg, const Handle& handle) {
    // Puts the current block and entity back on both ways out, so the search does not disturb a
    // walk that the caller has under way.
    const WalkGuard walk(dwg);
    for (DwgEntId id = dwgEntFirst(dwg, DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg)) {
        DwgEntHeader header;
        if (dwgEntGetHeader(dwg, id, &header) == DWG_OK && std::to_array(header.handle) == handle)
            return id;
    }
    return 0;
}

std::string indexFileName(const DwgRecord& dwg, const char* name) {
    return overridePath(completePath(orEmpty(name), dwg.fileName), ".hix");
}

bool entitiesAreInMemory(const DwgRecord& dwg) {
    return dwg.loadFlags & DWG_LOAD_ENTITIES;
}

}  // namespace

int dwgHIXCreate(DwgRecord* dwg) {
    if (dwg->isBridged()) return dwg13HIXCreate(dwg);
    // Freeing also fails for a drawing without handles, so this line serves as that check too.
    if (dwgHIXFree(dwg) != DWG_OK) return DWG_FAILED;

    DwgEntId sheet = 0;
    dwgPSpaceVPortGetEntid(dwg, kSheetViewport, &sheet);
    bool followsInsert = false;
    for (DwgEntId id = dwgEntFirst(dwg, DWG_ENTITY_SECTION); id; id = dwgEntNext(dwg)) {
        DwgEntHeader header;
        if (dwgEntGetHeader(dwg, id, &header) != DWG_OK) break;
        // Only an entity other than an ATTRIB changes the flag, so a whole run of attributes
        // shares the answer of what came before it. INSERT, ATTRIB, ATTRIB keeps both attributes;
        // LINE, ATTRIB drops the attribute.
        if (header.type != DWG_ENT_ATTRIB) followsInsert = header.type == DWG_ENT_INSERT;
        if (id == sheet || (header.type == DWG_ENT_ATTRIB && !followsInsert)) continue;
        if (dwg->handleIndex.append({std::to_array(header.handle), id}) < 0) return DWG_FAILED;
    }
    // Entries arrive in walk order, and one sort at the end gives the order that find needs.
    std::ranges::sort(dwg->handleIndex, {}, &DwgHandleEntry::handle);
    return DWG_OK;
}

int dwgHIXFree(DwgRecord* dwg) {
    if (dwg->isBridged()) return dwg13HIXFree(dwg);
    if (!dwg->hasHandles()) return DWG_FAILED;
    dwg->handleIndex = {};
    return DWG_OK;
}

int dwgHIXLoad(DwgRecord* dwg, const char* name) {
    if (dwg->isBridged()) return DWG_OK;
    if (!dwg->hasHandles()) return DWG_FAILED;
    const auto path = platform::resolveFile(indexFileName(*dwg, name));
    const auto content = path ? platform::readFile(*path) : std::nullopt;
    if (!content) return DWG_FAILED;

    // The old index is dropped only after the file has been read, so a missing file leaves it
    // untouched.
    dwg->handleIndex = {};
    FieldReader in(*content);
    // Entries keep the order of the file, which must be ascending for lookups to work. A tail
    // shorter than one entry is ignored.
    while (in.remaining() >= kStoredEntrySize) {
        DwgHandleEntry entry;
        std::ranges::copy(in.take(DWG_HANDLE_SIZE), entry.handle.begin());
        entry.id = idAtFileOffset(in.read<uint32_t>());
        if (dwg->handleIndex.append(entry) < 0) return DWG_FAILED;
    }
    return DWG_OK;
}

int dwgHIXSave(DwgRecord* dwg, const char* name) {
    if (dwg->isBridged()) return DWG_OK;
    // An empty index is not saved. Entities held in memory have ids that are not file offsets, so
    // there would be nothing meaningful to store for them.
    if (dwgHIXLoaded(dwg) != 1 || entitiesAreInMemory(*dwg)) return DWG_FAILED;

    FieldWriter out;
    for (const DwgHandleEntry& entry : dwg->handleIndex) {
        out.fields(platform::ByteView(entry.handle), fileOffsetOf(entry.id));
    }
    // A true result from replaceFile means failure.
    return platform::replaceFile(indexFileName(*dwg, name), out.bytes) ? DWG_FAILED : DWG_OK;
}

uint16_t dwgHIXOutOfDate(DwgRecord* dwg, const char* name) {
    if (dwg->isBridged()) return 0;
    if (!dwg->hasHandles()) return kNoHandles;
    if (entitiesAreInMemory(*dwg)) return 1;

    // A missing index or drawing counts as out of date; equal modification times count as current.
    const FileWindow index = openForReading(indexFileName(*dwg, name));
    const FileWindow drawing = openForReading(dwg->fileName);
    return !index.isOpen() || !drawing.isOpen() ||
           index.modificationTime() < drawing.modificationTime();
}

// Gives 1 for an index with entries, 0 for an empty one and DWG_FAILED for a drawing without
// handles, so callers compare with a number instead of testing for true.
int16_t dwgHIXLoaded(const DwgRecord* dwg) {
    if (!dwg->isBridged() && !dwg->hasHandles()) return DWG_FAILED;
    return dwg->handleIndex.size() > 0;
}

int dwgHIXCount(DwgRecord* dwg) {
    if (dwg->isBridged()) return dwg13HIXCount(dwg);
    return dwg->hasHandles() ? dwg->handleIndex.size() : DWG_FAILED;
}

int dwgHIXGet(DwgRecord* dwg, int index, DwgEntId* id, uint8_t* handle) {
    if (dwg->isBridged()) return dwg13HIXGet(dwg, index, id, handle);
    if (!dwg->hasHandles() || !dwg->handleIndex.has(index)) return DWG_FAILED;
    *id = dwg->handleIndex[index].id;
    std::ranges::copy(dwg->handleIndex[index].handle, handle);
    return DWG_OK;
}

// An unknown handle still returns DWG_OK, so the caller must check the id for 0.
int dwgHIXFind(DwgRecord* dwg, const char* handleText, DwgEntId* id) {
    *id = 0;
    if (dwg->isBridged()) return DWG_OK;
    if (dwgHIXLoaded(dwg) != 1) return DWG_FAILED;
    if (const DwgHandleEntry* entry = find(dwg->handleIndex, packed(handleText))) *id = entry->id;
    return DWG_OK;
}

int dwgEntFindByHandle(DwgRecord* dwg, const char* handleText, DwgEntId* id) {
    *id = 0;
    if (dwg->isBridged()) return dwg13HIXFind(dwg, packed(handleText).data(), id);
    // Not 0 covers a filled index and a drawing without handles, which dwgHIXFind then refuses.
    // Only an empty index leads to the slow walk.
    if (dwgHIXLoaded(dwg) != 0) return dwgHIXFind(dwg, handleText, id);
    *id = searchEntities(dwg, packed(handleText));
    return DWG_OK;
}

int dwgHIXUpdate(DwgRecord* dwg, DwgEntId id, int block, int operation) {
    if (dwg->isBridged()) return DWG_OK;
    if (dwgHIXLoaded(dwg) != 1) return DWG_FAILED;

    DwgEntHeader header;
    // The handle is read from the entity itself, so the entity must already be in place at this
    // id.
    if (dwgEntGetHeader(dwg, id, &header) != DWG_OK) return DWG_FAILED;
    const DwgHandleEntry entry{std::to_array(header.handle), id};
    DwgHandleEntry* existing = find(dwg->handleIndex, entry.handle);
    switch (operation) {
        case DWG_HIX_ADDED:
            return insert(dwg->handleIndex, entry);
        case DWG_HIX_MOVED:
            // A move keeps the handle, and with it the entry's position, so only the id changes.
            if (existing) existing->id = id;
            return DWG_OK;
        case DWG_HIX_TOGGLED:
            // Removing first prevents a second entry for the same handle when the entity is live
            // again and gets inserted.
            if (existing) remove(dwg->handleIndex, existing);
            return dwgEntIsDeleted(dwg, block, id) ? DWG_OK : insert(dwg->handleIndex, entry);
        default:
            return DWG_OK;
    }
}
