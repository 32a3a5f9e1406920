/*
 * Loads the drawings that a drawing's blocks refer to, and lets callers look through the loaded
 * ones. For each pending block, XrefLoader searches for the file, may ask the caller's handler,
 * has admitXref check the file against the drawings above it, and reads it. It then calls
 * dwgXrefsLoadSearch on the new drawing, so the tree is loaded depth first. Each drawing's `xrefs`
 * list holds its direct children, and a null slot there marks a file that was found but could not
 * be read.
 */
#include "viewengine/include/xrefs.h"

#include <cstdlib>
#include <filesystem>

#include "platform/system/paths.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/drawing_files.h"
#include "viewengine/include/paths.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/files/loading.h"
#include "viewengine/model/files/path_parts.h"
#include "viewengine/model/files/xref_nesting.h"

using namespace tarvos;

namespace {

constexpr std::string_view kDrawingExtension = ".DWG";
// Counted on the topmost drawing for the whole tree below it, whereas the depth limit applies to
// one chain of parents.
constexpr int kMaxNestedXrefs = 4096;
constexpr int kMaxXrefDepth = 64;

// What the search and the handler came to. `userPath` starts as the parent's and ends up in the
// new drawing, so a handler's choice is inherited by the xrefs nested in it.
struct FoundXref {
    FileWindow file;
    std::optional<std::string> userPath;
    bool stopped = false;
};

// Keeps the caller's pointers without copying the texts, so a loader must not outlive the call
// that made it.
class XrefLoader {
public:
    XrefLoader(void* controllingUnknown, const char* searchPath, int searchFlag,
               FileMissingHandler handler)
        : m_controllingUnknown(controllingUnknown),
          m_searchPath(searchPath),
          m_searchFlag(searchFlag),
          m_handler(handler) {}

    int loadAll(DwgRecord& dwg) const {
        // A block is pending when it is an xref, is used and is not loaded yet. The test below
        // masks all three bits and expects just the first two, so a repeated call skips blocks
        // that are already marked as loaded.
        constexpr int kPending = int{DWG_BLOCK_XREF} | DWG_SYMBOL_USED;
        const FilterGuard filters(&dwg);
        dwgSetFilterOnOff(&dwg, 0);
        for (int block = 0; block < dwg.blocks.size(); ++block) {
            if ((dwg.blocks[block].flags & (kPending | DWG_BLOCK_XREF_LOADED)) != kPending)
                continue;
            const ScopedEntity begin(&dwg, dwgEntFirst(&dwg, block));
            if (begin.header.type != DWG_ENT_BLOCK) continue;
            // The first status other than DWG_OK ends the loop and leaves later blocks pending. A
            // file that is not found does not count as such, since load answers DWG_OK for it.
            if (const int status = load(dwg, block, begin.block)) return status;
        }
        return DWG_OK;
    }

private:
    FileWindow open(std::string_view name, std::string_view folders,
                    std::string_view extension) const {
        return openForReading(name, {m_controllingUnknown, folders, extension});
    }

    // Tries the stored name as it stands, then with the drawing extension, and only then the bare
    // file name in other places: the caller's search path, the folders in OZRA, and last the
    // parent's own folder. For "parts/door" the later steps look for "door". The first file that
    // opens wins, and the caller must check isOpen on the answer.
    FileWindow search(const DwgRecord& parent, std::string_view name) const {
        for (const std::string_view extension : {std::string_view(), kDrawingExtension}) {
            if (FileWindow file = open(name, "", extension); file.isOpen()) return file;
        }
        const std::string_view base = platform::fileNameOf(name);
        for (const std::string_view folders :
             {orEmpty(m_searchPath), orEmpty(std::getenv("OZRA"))}) {
            if (folders.empty()) continue;
            if (FileWindow file = open(base, folders, kDrawingExtension); file.isOpen())
                return file;
        }
        const std::string besideParent =
            pathParts(parent.fileName, DWG_PATH_DRIVE | DWG_PATH_DIRECTORY).append(base);
        return open(besideParent, "", kDrawingExtension);
    }

    void askHandler(std::string_view name, FoundXref& found) const {
        std::string buffer = overridePath(name, kDrawingExtension);
        // The handler gets a buffer of DWG_MAX_PATH characters, so it can write a longer path in
        // place. Growing the string fills it with zeros, which end the text.
        buffer.resize(DWG_MAX_PATH);
        std::string inherited = found.userPath.value_or("");
        inherited.resize(DWG_MAX_PATH);
        char* userPath = found.userPath ? inherited.data() : nullptr;

        const int answer = m_handler(buffer.data(), &userPath);
        // The handler may have edited the text, pointed `userPath` at its own text or set it to
        // null, which leaves no user path. The copy is needed because `inherited` ends with this
        // method.
        found.userPath = userPath ? std::optional<std::string>(userPath) : std::nullopt;
        found.stopped = answer == FILE_MISSING_STOP;
        // c_str() makes the name end at its first zero; the string itself would bring its padding
        // along.
        if (answer == FILE_MISSING_RETRY) found.file = open(buffer.c_str(), "", "");
    }

    static int read(DwgRecord& drawing, FileWindow file) {
        // Taken before the window is moved away below. This absolute path becomes `fileName`,
        // which admitXref compares and search uses to look beside the drawing.
        const std::string path = platform::absolutePath(file.path());
        drawing.loadFlags = DWG_LOAD_NO_VIEWPORT_FIXUP;
        const int status = classOfFile(file) == DWG_FILE_R13
                               ? dwg13ReadDwg(&drawing, path.c_str(), 0)
                               : loadR12(drawing, std::move(file), drawing.loadFlags);
        drawing.fileName = path;
        return status;
    }

    int load(DwgRecord& parent, int block, const DwgBlockBegin& begin) const {
        const std::string_view storedPath = textOf(begin.xrefPath);
        // Without the search flag nothing is searched, and the handler, if there is one, is asked
        // at once.
        FoundXref found{m_searchFlag ? search(parent, storedPath) : FileWindow(), parent.userPath};
        if (!found.file.isOpen() && m_handler) askHandler(storedPath, found);
        if (found.stopped) return DWG_STOPPED;
        // A file that is missing or refused adds no slot and leaves the block unmarked, so a later
        // call tries it again.
        if (!found.file.isOpen() || !admitXref(parent, found.file.path())) return DWG_OK;

        auto xref = std::make_unique<DwgXref>();
        DwgRecord& drawing = xref->drawing;
        if (const int status = read(drawing, std::move(found.file))) {
            dwgReleaseData(&drawing);
            // checkSlot answers DWG_FAILED for this slot, unlike an index out of range.
            parent.xrefs.push_back(nullptr);
            return status;
        }
        parent.blocks[block].flags |= DWG_BLOCK_XREF_LOADED;
        xref->state = 1;
        xref->blockIndex = block;
        xref->blockName = textOf(begin.name);
        xref->storedPath = storedPath;
        drawing.userPath = found.userPath;
        drawing.xrefParent = &parent;
        // Only the pointer moves, not the drawing, so `drawing` stays valid below and nested
        // drawings can point to it as their parent.
        parent.xrefs.push_back(std::move(xref));

        dwgXrefsLoadSearch(m_controllingUnknown, &drawing, m_searchPath, m_searchFlag, m_handler);
        if (drawing.textStyles.size() > 0) {
            const std::string fontPath = engine().shxSearchPath;
            dwgShxLoad(&drawing, fontPath.c_str(), engine().shxMissingHandler);
        }
        return dwgClose(&drawing);
    }

    void* m_controllingUnknown;
    const char* m_searchPath;
    int m_searchFlag;
    FileMissingHandler m_handler;
};

int checkSlot(const DwgRecord* dwg, int index) {
    if (index < 0 || index >= dwgXrefCount(dwg)) return DWG_ERR_ARGUMENT;
    return dwg->xrefs[index] ? DWG_OK : DWG_FAILED;
}

}  // namespace

// Climbs from the parent to the topmost drawing. Files are compared by identity on disk, so
// another spelling of the same path is caught too, and a comparison that fails counts as
// different. The parent itself counts as depth 1: with 63 drawings above it the depth is 64 and
// passes, with 64 above it is refused. An admitted file stays counted even if reading it fails
// later.
bool tarvos::admitXref(DwgRecord& parent, const std::string& path) {
    DwgRecord* top = &parent;
    int depth = 0;
    for (DwgRecord* above = &parent; above; above = above->xrefParent) {
        std::error_code unknown;
        if (std::filesystem::equivalent(above->fileName, path, unknown)) return false;
        top = above;
        ++depth;
    }
    if (depth > kMaxXrefDepth || top->nestedXrefCount >= kMaxNestedXrefs) return false;
    ++top->nestedXrefCount;
    return true;
}

int dwgXrefsLoadSearch(void* controllingUnknown, DwgRecord* dwg, const char* searchPath,
                       int searchFlag, FileMissingHandler handler) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    if (dwg->isBridged()) {
        const int status = dwg13XrefsLoad(controllingUnknown, dwg, searchPath, searchFlag, handler);
        return status == DWG13_XREFS_CANCELLED ? DWG_STOPPED : status;
    }
    // Drawings before release 11 are left as they are, which counts as success.
    if (dwg->version < DWG_VERSION_11) return DWG_OK;

    const XrefLoader loader(controllingUnknown, searchPath, searchFlag, handler);
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return loader.loadAll(*dwg); });
}

int dwgXrefsLoad(void* controllingUnknown, DwgRecord* dwg, const char* searchPath,
                 FileMissingHandler handler) {
    return dwgXrefsLoadSearch(controllingUnknown, dwg, searchPath, 1, handler);
}

DwgRecord* dwgXrefOpen(DwgRecord* dwg, const char* fileName, int flags) {
    return dwg13XrefOpen(dwg, fileName, static_cast<uint16_t>(flags));
}

int dwgXrefCount(const DwgRecord* dwg) {
    return static_cast<int>(dwg->xrefs.size());
}

int dwgXrefGet(const DwgRecord* dwg, int index, char* path, int* state, int* blockIndex) {
    return dwgXrefGetAll(dwg, index, nullptr, path, state, blockIndex, nullptr);
}

// Each output may be null and is then left out; the path buffers need DWG_MAX_PATH bytes. The
// drawing handed out still belongs to the list.
int dwgXrefGetAll(const DwgRecord* dwg, int index, char* storedPath, char* foundPath, int* state,
                  int* blockIndex, DwgRecord** drawing) {
    if (const int status = checkSlot(dwg, index)) return status;
    DwgXref& xref = *dwg->xrefs[index];
    if (storedPath) copyText(storedPath, DWG_MAX_PATH, xref.storedPath);
    if (foundPath) copyText(foundPath, DWG_MAX_PATH, xref.drawing.fileName);
    if (state) *state = xref.state;
    if (blockIndex) *blockIndex = xref.blockIndex;
    if (drawing) *drawing = &xref.drawing;
    return DWG_OK;
}

int dwgXrefSet(DwgRecord* dwg, int index, int state) {
    if (const int status = checkSlot(dwg, index)) return status;
    dwg->xrefs[index]->state = static_cast<uint16_t>(state);
    return DWG_OK;
}

// Searches from the end, so the latest of several xrefs with the same block name is found. Null
// slots are passed over, and a miss leaves -1 in `index`.
int dwgXrefFind(const DwgRecord* dwg, const char* blockName, int* index) {
    for (*index = dwgXrefCount(dwg) - 1; *index >= 0; --*index) {
        const auto& xref = dwg->xrefs[*index];
        if (xref && platform::equalNoCase(xref->blockName, orEmpty(blockName))) return DWG_OK;
    }
    return DWG_FAILED;
}
