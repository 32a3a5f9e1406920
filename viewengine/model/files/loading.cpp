/*
 * Picks a reader by a file's version tag or extension, and runs the engine's own reader for R12
 * files. dwgLoad tries dwg13Load first and falls back on the own reader, while
 * dwgLoadR12UsingTarvos goes by the tag alone. Both clear the noted load failure at the start, and
 * again once a reader has succeeded. Under them, loadR12 fills a record and runLoadSequence reads
 * its parts in order.
 */
#include "viewengine/model/files/loading.h"

#include "platform/system/paths.h"
#include "viewengine/include/bridge.h"
#include "viewengine/include/drawing_files.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/allocation.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/entities/guards.h"
#include "viewengine/model/files/file_search.h"
#include "viewengine/model/files/r12_reader.h"

using namespace tarvos;

namespace {

// Version tags, by their last two digits.
constexpr int kFirstDatabaseTag = 11;
constexpr int kLastRelease13Tag = 12;
constexpr int kLastRelease14Tag = 14;

/// Brings the entity section into memory by adding each entity anew, which numbers the viewports.
int readdEntities(DwgRecord& dwg) {
    DwgRecord source;
    // The source is loaded without DWG_LOAD_ENTITIES, so its own load does not come back into this
    // function. Its entities are read as the loop below walks them.
    if (loadR12(source, openForReading(dwg.fileName), DWG_LOAD_NO_VIEWPORT_FIXUP) != DWG_OK)
        return DWG_ERR_OPEN;
    if (dwg.loadFlags & DWG_LOAD_ALL) dwgSetEEDFilter(&source, DWG_KEEP_ALL_EED);

    dwg.paperVports.count = 1;
    dwg.paperVports.namesChanged();
    bool followsMline = false;
    for (DwgEntId id = dwgEntFirst(&source, DWG_ENTITY_SECTION); id; id = dwgEntNext(&source)) {
        ScopedEntity entity(&source, id);
        // Adding an MLINE adds its SEQEND too.
        const bool isAdded = followsMline && entity.header.type == DWG_ENT_SEQEND;
        // Set after the test above, which needs to know about the previous entity. In MLINE,
        // SEQEND, LINE the SEQEND is skipped and the LINE added.
        followsMline = entity.header.type == DWG_ENT_MLINE;
        if (!isAdded && !dwgEntAdd(&dwg, DWG_ENTITY_SECTION, &entity)) return DWG_FAILED;
    }
    return dwg.entityChain ? DWG_OK : DWG_FAILED;
}

int runLoadSequence(DwgRecord& dwg) {
    if (group_addpage(&dwg) != DWG_OK) return DWG_ERR_MEMORY;
    // This comes before the other steps because they go through the block table and take file
    // offsets from the header.
    if (const int status = readHeaderAndTables(dwg)) return status;

    if (dwg.loadFlags & DWG_LOAD_ALL) {
        for (DwgBlockEntry& block : dwg.blocks) {
            if (const int status = loadBlockDefinition(dwg, block)) return status;
        }
    }
    if (dwg.loadFlags & DWG_LOAD_ENTITIES) {
        // A drawing with paper space has its entities added one by one; otherwise the section is
        // copied as it stands, which keeps the elements' bytes.
        if (const int status = dwgAnyPaperSpace(&dwg) ? readdEntities(dwg) : loadEntitySection(dwg))
            return status;
    }
    if (!(dwg.loadFlags & DWG_LOAD_NO_VIEWPORT_FIXUP)) fixup_pvport_table(&dwg);
    dwg.handleGen = true;
    return DWG_OK;
}

// The caller owns the record that is returned. On failure the record is destroyed here, and the
// reason goes to dwgErrno and the load failure text; a window that is not open gives null without
// either.
DwgRecord* loadWithOwnReader(FileWindow file, int flags) {
    if (!file.isOpen()) return nullptr;

    std::unique_ptr<DwgRecord> dwg(new (std::nothrow) DwgRecord);
    const int status = dwg ? loadR12(*dwg, std::move(file), flags) : int{DWG_ERR_MEMORY};
    if (status == DWG_OK) return dwg.release();
    engine().dwgErrno = status;
    noteLoadFailure({std::string(errorText(status)) + '.'});
    return nullptr;
}

/// A reader that failed before another read the file has nothing to tell.
DwgRecord* withoutFailure(DwgRecord* loaded) {
    if (loaded) forgetLoadFailure();
    return loaded;
}

}  // namespace

int tarvos::classOfFile(FileWindow& file) {
    const std::optional<int> number = versionNumber(file.start(HeaderImage::kTagSize));
    if (!number) return DWG_FILE_UNKNOWN;
    // "KX1009" gives 9 and so R12; "KX1014" gives 14 and so R13.
    return *number < kFirstDatabaseTag ? DWG_FILE_R12 : DWG_FILE_R13;
}

int tarvos::loadR12(DwgRecord& dwg, FileWindow file, int flags) {
    eng_init_dwgdata(&dwg);
    dwg.type = DWG_TYPE_ENGINE;
    dwg.loadFlags =
        static_cast<uint16_t>((flags & DWG_LOAD_ALL) ? flags | DWG_LOAD_IN_MEMORY : flags);
    // Path and time are copied before the window is moved into the record.
    dwg.fileName = file.path();
    dwg.fileTime = file.modificationTime();
    dwg.file = std::move(file);

    // Allocation failures inside the sequence come back as DWG_ERR_MEMORY, so the steps themselves
    // need not catch them.
    const int status = unlessOutOfMemory(DWG_ERR_MEMORY, [&] { return runLoadSequence(dwg); });
    // After a full load nothing more is read from the file. Otherwise it stays open, because block
    // definitions may still be fetched from it.
    if (flags & DWG_LOAD_ALL) dwg.file.close();
    return status;
}

int dwgFileIdentify(const char* fileName) {
    FileWindow file = openForReading(orEmpty(fileName));
    return file.isOpen() ? classOfFile(file) : DWG_FAILED;
}

// Has three answers: DWG_FAILED for a file that does not open, otherwise 1 or 0.
int dwgFileIdentify13(const char* fileName) {
    const int fileClass = dwgFileIdentify(fileName);
    if (fileClass == DWG_FAILED) return DWG_FAILED;
    return fileClass == DWG_FILE_R13;
}

int dwgFileVersion(const char* fileName) {
    FileWindow file = openForReading(orEmpty(fileName));
    if (!file.isOpen()) return DWG_FAILED;
    const std::optional<int> number = versionNumber(file.start(HeaderImage::kTagSize));
    if (!number || *number > kLastRelease14Tag) return DWG_ERR_VERSION;

    if (const std::optional<int> version = readerVersion(*number)) {
        // Tags 7 to 9 are read as DWG_VERSION_11 but reported as DWG_VERSION_12. Tags 10 to 12 get
        // no readerVersion and fall through to DWG_VERSION_13.
        return *version == DWG_VERSION_11 ? DWG_VERSION_12 : *version;
    }
    return *number <= kLastRelease13Tag ? DWG_VERSION_13 : DWG_VERSION_14;
}

DwgRecord* dwgLoad(const char* fileName, int flags) {
    forgetLoadFailure();
    if (platform::equalNoCase(platform::extensionOf(orEmpty(fileName)), ".ENG")) {
        return withoutFailure(loadWithOwnReader(openForReading(fileName), flags));
    }
    const int fileClass = dwgFileIdentify(fileName);
    if (fileClass <= 0) return nullptr;
    DwgRecord* dwg = dwg13Load(fileName, static_cast<uint16_t>(flags));
    // A release-12 drawing that this engine saved may hold the kinds that only the engine knows,
    // such as ellipses and splines, which the drawing database refuses in that release.
    if (!dwg && fileClass == DWG_FILE_R12)
        return withoutFailure(loadWithOwnReader(openForReading(fileName), flags));
    return withoutFailure(dwg);
}

DwgRecord* dwgLoadR12UsingTarvos(void* controllingUnknown, const char* fileName, int flags) {
    forgetLoadFailure();
    FileWindow file = openForReading(orEmpty(fileName), {controllingUnknown});
    // A window that did not open yields no tag, so it goes on to loadWithOwnReader, which answers
    // null. The path used here is that of the file found, or of the cached copy of a download.
    if (classOfFile(file) == DWG_FILE_R13)
        return withoutFailure(dwg13Load(file.path().c_str(), static_cast<uint16_t>(flags)));
    return withoutFailure(loadWithOwnReader(std::move(file), flags));
}
