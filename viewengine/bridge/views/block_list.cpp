// A view's list of blocks, in which the user hides and shows them.

#include <span>

#include "viewengine/bridge/database_access.h"
#include "viewengine/include/bridge.h"
#include "viewengine/render/views/drawing_view.h"

using namespace tarvos;

namespace {

constexpr int kVisible = 1;

struct BlockListEntry {
    char name[DWG_TEXT_SIZE];
    uint16_t visibility;
    uint32_t spare;

    // The view points into the entry's own buffer and ends at the first NUL, so it must not
    // outlive the entry.
    std::string_view key() const { return name; }
};

std::span<BlockListEntry> listOf(const ViewRecord& view) {
    return {static_cast<BlockListEntry*>(view.blockList), static_cast<size_t>(view.blockListCount)};
}

BlockListEntry* entryAt(const ViewRecord* view, int index) {
    return view && index >= 0 && index < view->blockListCount ? &listOf(*view)[index] : nullptr;
}

// The binary search works only because setup sorts by the same caseless order. It answers the
// first name not less than the one sought, which may be a different name: with "A" and "C" listed,
// "b" lands on "C", so the names are compared again before the entry counts as found.
BlockListEntry* entryNamed(const ViewRecord* view, const char* name) {
    if (!view || !name) return nullptr;
    const auto list = listOf(*view);
    const auto found = std::ranges::lower_bound(list, std::string_view(name),
                                                platform::LessNoCase(), &BlockListEntry::key);
    return found != list.end() && platform::equalNoCase(found->key(), name) ? &*found : nullptr;
}

int setVisibility(BlockListEntry* entry, int visibility) {
    if (!entry) return DWG_FAILED;
    entry->visibility = static_cast<uint16_t>(visibility);
    return DWG_OK;
}

}  // namespace

int viewDwg13BlockListSetup(ViewRecord* view) {
    // A failure before the end leaves the view as it was, since its list and count are written
    // only after the whole walk has succeeded.
    if (!isDrawingView(view) || !view->data || !drawingOf(*view)->database) return DWG_FAILED;
    // A second call keeps the list with the visibilities set so far, and does not look for blocks
    // added since.
    if (view->blockList) return DWG_OK;

    Records<BlockListEntry> entries;
    const auto add = [&](const KxDbBlockTableRecord& block) {
        BlockListEntry entry{{}, kVisible, 0};
        setText(entry.name, nameOf(block));
        if (block.isFromExternalReference()) entry.name[0] = '*';
        return entries.append(entry) < 0 ? DWG_FAILED : DWG_OK;
    };
    if (forEachRecord<KxDbBlockTableRecord>(drawingOf(*view)->database->blockTableId(), add))
        return DWG_FAILED;

    // Sorted once the names are final, marks included, because lookups compare the stored text.
    std::ranges::sort(entries, platform::LessNoCase(), &BlockListEntry::key);
    view->blockListCount = entries.size();
    // The array passes from `entries` to the view here, after its size has been read.
    view->blockList = std::exchange(entries.data, nullptr);
    return DWG_OK;
}

int viewDwg13BlockListCount(const ViewRecord* view) {
    return view ? view->blockListCount : DWG_FAILED;
}

int viewDwg13BlockListGet(const ViewRecord* view, int index, char* name, uint16_t* visibility,
                          uint32_t* spare) {
    const BlockListEntry* entry = entryAt(view, index);
    if (!entry) return DWG_FAILED;
    // The limit is the entry's size, not the caller's, so `name` must have room for DWG_TEXT_SIZE
    // characters. Each of the three outputs may be null.
    if (name) copyText(name, sizeof entry->name, entry->key());
    if (visibility) *visibility = entry->visibility;
    if (spare) *spare = entry->spare;
    return DWG_OK;
}

int viewDwg13GetBlockVisibilityFromIndex(const ViewRecord* view, int index) {
    if (!view) return 0;
    const BlockListEntry* entry = entryAt(view, index);
    // A block that is not in the list counts as shown.
    return entry ? entry->visibility : kVisible;
}

int viewDwg13SetBlockVisibilityFromIndex(ViewRecord* view, int index, int visibility) {
    return setVisibility(entryAt(view, index), visibility);
}

int viewDwg13GetBlockVisibilityFromName(const ViewRecord* view, const char* name) {
    if (!view) return DWG_FAILED;
    const BlockListEntry* entry = entryNamed(view, name);
    return entry ? entry->visibility : kVisible;
}

int viewDwg13SetBlockVisibilityFromName(ViewRecord* view, const char* name, int visibility) {
    return setVisibility(entryNamed(view, name), visibility);
}
