// The life of a drawing with a database: made, read, saved and freed.

#include <sys/stat.h>

#include "database/include/library.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/converters/raster_image_converter.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/loading/read_messages.h"
#include "viewengine/bridge/tables/linetypes.h"
#include "viewengine/bridge/tables/mline_styles.h"
#include "viewengine/bridge/views/draw_order.h"
#include "viewengine/include/bridge.h"
#include "viewengine/model/allocation.h"

using namespace tarvos;

namespace {

// The share code with which readDrawingFile skips the attempt at shared reading.
constexpr uint16_t kReadWhole = DWG_LOAD_IN_MEMORY;

// No value when stat fails, which lets each caller choose its own answer: readInto stores 0, while
// dwg13Reopen takes the file as unchanged.
std::optional<int64_t> modificationTime(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return status.st_mtime;
}

/// Gives the bridge's linetype table what the engine's holds already (the template's
/// CONTINUOUS), so that an index names the same linetype in both from the start.
int startInStep(Ltype13Table& linetypes, const DwgRecord& dwg) {
    for (const DwgLtype& record : dwg.linetypes) {
        Ltype13* linetype = nullptr;
        if (!Ltype12ToLtype13(&record, &linetype)) return DWG_ERR_MEMORY;
        const int status = ltype13TableAppend(&linetypes, linetype);
        // Comes before the status is tested, so that the converted record is released whether or
        // not the append succeeded.
        dwg13LtypeDelete(&linetype);
        if (status != DWG_OK) return status;
    }
    return DWG_OK;
}

DwgRecord* newOnTemplate() {
    // Without a template path there is no record to load into, and the loaders that start here
    // answer null.
    const std::string& path = bridgeState().templatePath;
    return path.empty() ? nullptr : dwgNew("", path.c_str(), DWG_LOAD_ALL, DWG_VERSION_12);
}

/// A table that fails to load leaves the drawing with those before it.
void wrap(DwgRecord& dwg, KxDbDatabase* database) {
    // Both pointers must be set before the two loads: the header is read from dwg.database, and
    // entityIdOf uses bridgeData to number objects. From here on the record owns the database, and
    // dwg13FreeData deletes it.
    dwg.bridgeData = new DwgBridgeData;
    dwg.database = database;
    dwg.type = DWG_TYPE_BRIDGE;
    dwg.version = DWG_VERSION_13;
    dwg13HeaderLoad(&dwg);
    dwg13TablesLoad(&dwg);
}

/// A read that fails leaves the reason that its reader gave.
template <class Read>
std::unique_ptr<KxDbDatabase> readDatabase(Read read, Ozra::ErrorStatus& status) {
    kxdbStartUp();
    auto database = std::make_unique<KxDbDatabase>(false);
    const ReadMessages messages;
    // Status goes back through the reference because the null result alone does not tell
    // readDrawingFile whether a second attempt is worthwhile. The messages object must exist
    // before the read starts, since it hears only what is reported during its lifetime.
    status = read(*database);
    if (status == Ozra::eOk) return database;
    noteLoadFailure(messages.failure());
    return nullptr;
}

std::unique_ptr<KxDbDatabase> readDrawingFile(const char* path, uint16_t shareCode) {
    Ozra::ErrorStatus status = Ozra::eOk;
    const auto readAs = [&](KxDbDatabase::ShareMode mode) {
        return readDatabase([&](KxDbDatabase& into) { return into.readDwgFile(path, mode); },
                            status);
    };
    if (shareCode == kReadWhole) return readAs(KxDbDatabase::kShareAll);

    auto database = readAs(KxDbDatabase::kShareReading);
    // Only eFileInternalErr leads to a second attempt. A success returns here, and so does any
    // other failure, with a null database and its reason already noted.
    if (status != Ozra::eFileInternalErr) return database;
    // A file that cannot be shared is read whole, and the reason of this read holds.
    forgetLoadFailure();
    return readAs(KxDbDatabase::kShareAll);
}

std::unique_ptr<KxDbDatabase> readDxfFile(const char* path) {
    Ozra::ErrorStatus status = Ozra::eOk;
    return readDatabase([&](KxDbDatabase& into) { return into.dxfIn(path); }, status);
}

// The record is touched only after the read has succeeded, so a failed read leaves its name, time
// and database as they were. The time stored here is the one that dwg13Reopen compares with later.
template <class Read>
int readInto(DwgRecord* dwg, const char* path, Read read) {
    if (!dwg || !path) return DWG_FAILED;
    return unlessOutOfMemory(DWG_FAILED, [&]() -> int {
        std::unique_ptr<KxDbDatabase> database = read();
        if (!database) return DWG_FAILED;
        dwg->fileName = path;
        wrap(*dwg, database.release());
        dwg->fileTime = modificationTime(path).value_or(0);
        return DWG_OK;
    });
}

template <class Read>
DwgRecord* load(Read read) {
    // The record is made before the read and freed again if that fails, so the caller gets either
    // a loaded drawing or null.
    DwgRecord* dwg = newOnTemplate();
    if (!dwg || read(dwg) == DWG_OK) return dwg;
    dwgFree(dwg);
    return nullptr;
}

void addLayoutBlock(DwgRecord& dwg, const char* name) {
    DwgBlockEntry block{};
    setText(block.name, name);
    block.inMemory = true;
    block.definition = DWG_UNKNOWN_ENTITY;
    dwg.blocks.append(block);
}

}  // namespace

int dwg13ReadDwg(DwgRecord* dwg, const char* path, uint16_t shareCode) {
    return readInto(dwg, path, [&] { return readDrawingFile(path, shareCode); });
}

int dwg13ReadDxf(DwgRecord* dwg, const char* path) {
    return readInto(dwg, path, [&] { return readDxfFile(path); });
}

DwgRecord* dwg13Load(const char* path, uint16_t shareCode) {
    return load([&](DwgRecord* dwg) { return dwg13ReadDwg(dwg, path, shareCode); });
}

DwgRecord* dwg13DxfLoad(const char* path) {
    return load([&](DwgRecord* dwg) { return dwg13ReadDxf(dwg, path); });
}

// A drawing that is returned has taken over the database and will delete it; when the answer is
// null for want of a template, the database stays with the caller. No file name or time is
// recorded here.
DwgRecord* dwg13LoadFromKxdbDatabasePtr(KxDbDatabase* database) {
    DwgRecord* dwg = database ? newOnTemplate() : nullptr;
    if (dwg) wrap(*dwg, database);
    return dwg;
}

// Fills a record that the caller provides, so unlike load it does not free that record when the
// read fails.
DwgRecord* dwg13XrefOpen(DwgRecord* dwg, const char* path, uint16_t shareCode) {
    const std::string& templatePath = bridgeState().templatePath;
    if (templatePath.empty()) return nullptr;
    if (!dwgInitData(dwg, "", templatePath.c_str(), DWG_LOAD_ALL, DWG_VERSION_12)) return nullptr;
    return dwg13ReadDwg(dwg, path, shareCode) == DWG_OK ? dwg : nullptr;
}

int dwg13NewDatabase(DwgRecord* dwg) {
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&]() -> int {
        kxdbStartUp();
        auto database = std::make_unique<KxDbDatabase>(true);
        auto linetypes = std::make_unique<Ltype13Table>();
        auto data = std::make_unique<DwgBridgeData>();
        database->setClayer(findInTable(database->layerTableId(), "0", true));
        ltype13TableInit(linetypes.get(), dwg);
        // The three objects are still held by unique_ptr here, so this return deletes them and
        // leaves the pointers in dwg as they were. They are released into dwg only once the
        // linetypes are in step.
        if (const int status = startInStep(*linetypes, *dwg)) return status;
        // Lets addRecord take the first paper space VIEWPORT for the sheet and erase the
        // database's own.
        data->isNew = true;

        dwg->database = database.release();
        dwg->ltypes13 = linetypes.release();
        dwg->bridgeData = data.release();
        addLayoutBlock(*dwg, kModelSpaceName);
        addLayoutBlock(*dwg, kPaperSpaceName);
        return DWG_OK;
    });
}

KxDbDatabase* dwg13GetKxdbDatabasePtr(const DwgRecord* dwg) {
    return dwg ? dwg->database : nullptr;
}

int dwg13FixupHasPspace(DwgRecord* dwg) {
    const auto paper = openBlock(*dwg, kPaperSpaceName);
    if (!paper) return DWG_FAILED;

    int count = 0;
    // The walk stops at the second entity, which already settles the answer: none or one gives
    // false, two or more give true. A negative result means that the walk itself failed.
    if (forEachEntityId(*paper, [&](KxDbObjectId) { return ++count > 1; }) < 0) return DWG_FAILED;
    dwg->bridgeArea.hasPaperSpace = count > 1;
    return DWG_OK;
}

// Reads nothing again; it only tells whether the file has changed. The new time is stored before
// the answer, so one change is reported once: with 100 stored and 160 on disk, the first call
// gives DWG_ERR_VERSION and the next DWG_OK. A file whose time cannot be read counts as unchanged.
int dwg13Reopen(DwgRecord* dwg) {
    if (!dwg->database) return DWG_ERR_OPEN;
    if (dwg->fileName.empty() || platform::equalNoCase(dwg->fileName, "didedi32.eng"))
        return DWG_OK;

    const std::optional<int64_t> time = modificationTime(dwg->fileName);
    if (!time || *time == dwg->fileTime) return DWG_OK;
    dwg->fileTime = *time;
    return DWG_ERR_VERSION;
}

// Answers 1 for a saved file and 0 otherwise, not a status code as dwg13DxfSave does.
int dwg13SaveAs(DwgRecord* dwg, const char* path) {
    return dwg->database && path && dwg->database->saveAs(path) == Ozra::eOk;
}

int dwg13DxfSave(DwgRecord* dwg, const char* path, int precision) {
    const bool saved = dwg->database && path && dwg->database->dxfOut(path, precision) == Ozra::eOk;
    return saved ? DWG_OK : DWG_FAILED;
}

int dwg13FreeData(DwgRecord* dwg) {
    // Also ends a repeated call, because the first one set the pointer to null.
    if (!dwg->database) return DWG_OK;
    // A display list may keep images of the drawing for longer.
    dwgRasterConvertersLetGo(dwg->database);
    delete std::exchange(dwg->database, nullptr);
    drawOrderFree(dwg);
    const int status = dwgFreeData(dwg);

    // The contents of each table are released by its own function before the table itself is
    // deleted.
    if (dwg->mlineStyles) mlineTableRelease(dwg->mlineStyles);
    if (dwg->ltypes13) ltype13TableFree(dwg->ltypes13);
    delete std::exchange(dwg->mlineStyles, nullptr);
    delete std::exchange(dwg->ltypes13, nullptr);
    delete std::exchange(dwg->bridgeData, nullptr);
    return status;
}

int dwg13Free(DwgRecord* dwg) {
    dwg13FreeData(dwg);
    delete dwg;
    return DWG_OK;
}
