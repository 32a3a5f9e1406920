/*
 * Loads the drawings that a base drawing refers to and goes on into their own references.
 * loadXrefs collects the blocks that are inserted and not yet loaded, finds a file for each, opens
 * it, and hands the entry to adopt, which puts it in the base's list and starts the same load on
 * it. The request passes down unchanged, while the handler and its context travel through
 * bridgeState(), which the file search overwrites each time.
 */
#include "viewengine/bridge/loading/xrefs.h"

#include <unistd.h>

#include "database/include/block_reference.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/loading/reference_search.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/include/xrefs.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/files/xref_nesting.h"

using namespace tarvos;

namespace {

constexpr uint16_t kLoaded = 1;

// Borrows the caller's pointers, which must stay valid until the nested loads have ended.
struct XrefRequest {
    void* controllingUnknown;
    const char* searchPath;
    int searchFlag;
    FileMissingHandler handler;
};

// Needs two steps, since an entity tells just that it is a block reference; whether the block is
// external stands in its block record. Entities of other kinds, and records that do not open, are
// passed over.
void addIfExternal(KxDbObjectId entityId, DwgXrefNameList& names) {
    const KxDbOpened<KxDbBlockReference> reference(entityId, KxDb::kForRead);
    if (!reference) return;

    KxDbOpened<KxDbBlockTableRecord> block;
    block.openWith([&](KxDbBlockTableRecord*& record) {
        return dwg13OpenBlockRecord(record, reference->blockTableRecord(), KxDb::kForRead, false);
    });
    if (!block || !block->isFromExternalReference()) return;
    if (const std::string name = nameOf(*block); !name.empty()) names.add(name.c_str());
}

/// The external references that are inserted and not loaded yet, as entries without a drawing.
int collectWanted(DwgRecord& base, std::vector<std::unique_ptr<DwgXref>>& wanted) {
    const int status = forEachRecord<KxDbBlockTableRecord>(
        base.database->blockTableId(), [&](const KxDbBlockTableRecord& block) {
            if (!block.isFromExternalReference()) return DWG_OK;
            DwgXref& xref = *wanted.emplace_back(std::make_unique<DwgXref>());
            xref.state = kLoaded;
            xref.blockIndex = static_cast<int32_t>(entityIdOf(base, block.objectId()));
            xref.blockName = nameOf(block);
            xref.storedPath = pathOf(block);
            return DWG_OK;
        });
    // Most drawings have none, and are spared a walk that would read every entity.
    if (wanted.empty()) return status;

    DwgXrefNameList inserted;
    dwg13XrefNamesInSpaces(&base, &inserted);
    // Keeps an entry that is inserted in a space and that the base has not loaded. With A, B and C
    // defined, A and B inserted and B loaded, A alone remains. This lets a repeated load add just
    // what is new.
    std::erase_if(wanted, [&](const std::unique_ptr<DwgXref>& xref) {
        int index = -1;
        const char* name = xref->blockName.c_str();
        return inserted.indexOf(name) < 0 || dwgXrefFind(&base, name, &index) == DWG_OK;
    });
    return status;
}

/// Answers how the loading of the drawing's own references went.
int adopt(DwgRecord& base, std::unique_ptr<DwgXref> xref, const XrefRequest& request) {
    // The entry lives on the heap, so this reference, and the parent pointers that nested drawings
    // take to it, stay valid when the list grows.
    DwgRecord& drawing = base.xrefs.emplace_back(std::move(xref))->drawing;
    dwg13XrefInherit(&base, &drawing);
    // Has to be read before the nested load, whose own file searches replace the context.
    drawing.userPath = bridgeState().handlerContext;
    drawing.xrefParent = &base;

    const std::string fontPath = engine().shxSearchPath;
    dwgShxLoad(&drawing, fontPath.c_str(), engine().shxMissingHandler);
    const int status = dwgXrefsLoadSearch(request.controllingUnknown, &drawing, request.searchPath,
                                          request.searchFlag, request.handler);
    // Closing comes last, because loading the nested references needs the drawing's database:
    // dwg13XrefsLoad fails without one.
    dwgClose(&drawing);
    return status;
}

// A reference that is not found, not admitted or not opened is skipped and leaves the status
// alone. The answer is that of the last reference adopted, or of the collecting when none was.
int loadXrefs(DwgRecord& base, const XrefRequest& request) {
    std::vector<std::unique_ptr<DwgXref>> wanted;
    int status = collectWanted(base, wanted);
    for (std::unique_ptr<DwgXref>& xref : wanted) {
        char path[DWG_MAX_PATH];
        setText(path, xref->storedPath);
        // The descriptor just shows that the file can be opened. It is closed at once, and the
        // drawing is read by the path that the search left in `path`.
        const int file = dwg13FindRefFile(request.controllingUnknown, &base, request.searchPath,
                                          ".Dwg", path, request.searchFlag, request.handler);
        // Ends the whole load, where a mere miss goes on to the next reference. What was adopted
        // before stays in the base.
        if (file == DWG13_XREFS_CANCELLED) return DWG13_XREFS_CANCELLED;
        if (file < 0) continue;
        ::close(file);

        // admitXref is asked first, so a file that it turns down is never opened as a drawing.
        if (admitXref(base, path) &&
            dwg13XrefOpen(&xref->drawing, path, DWG_LOAD_NO_VIEWPORT_FIXUP)) {
            // The entry moves to the base after a successful open; the others are destroyed with
            // `wanted`.
            status = adopt(base, std::move(xref), request);
        }
    }
    return status;
}

}  // namespace

Ozra::ErrorStatus dwg13OpenBlockRecord(KxDbBlockTableRecord*& record, KxDbObjectId id,
                                       KxDb::OpenMode mode, bool openErased) {
    return kxdbOpenObject(record, id, mode, openErased);
}

int dwg13XrefNamesInBlock(const DwgRecord* dwg, const char* blockName, DwgXrefNameList* names) {
    const auto block = openBlock(*dwg, orEmpty(blockName));
    if (!block) return DWG_FAILED;
    return forEachEntityId(*block, [&](KxDbObjectId id) {
        addIfExternal(id, *names);
        return DWG_OK;
    });
}

// A failure in model space is answered at once, and paper space is not walked.
int dwg13XrefNamesInSpaces(const DwgRecord* dwg, DwgXrefNameList* names) {
    if (const int status = dwg13XrefNamesInBlock(dwg, kModelSpaceName, names)) return status;
    return dwg13XrefNamesInBlock(dwg, kPaperSpaceName, names);
}

int dwg13XrefInherit(const DwgRecord* base, DwgRecord* xref) {
    xref->header.set(place::kLtScale, base->header.get(place::kLtScale));
    xref->controllingUnknown = base->controllingUnknown;
    xref->url = base->url;
    return DWG_OK;
}

int dwg13XrefsLoad(void* controllingUnknown, DwgRecord* dwg, const char* searchPath, int searchFlag,
                   FileMissingHandler handler) {
    // Set ahead of the check for a database, so the handler is replaced even when the load fails
    // there.
    bridgeState().missingHandler = handler;
    if (!dwg->database) return DWG_FAILED;
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] {
        return loadXrefs(*dwg, {controllingUnknown, searchPath, searchFlag, handler});
    });
}

// A path that no reference stores gets the same answer as a loaded one, so 1 does not prove that
// the reference exists. Paths are compared in any case, and null counts as empty.
int dwg13XrefStatus(const DwgRecord* dwg, const char* path) {
    for (const auto& xref : dwg->xrefs) {
        if (!xref) break;
        if (platform::equalNoCase(xref->storedPath, orEmpty(path))) return xref->state;
    }
    return kLoaded;
}
