/*
 * Creates drawings from a template, closes, reopens and frees them, and gives access to the values
 * a caller keeps on them. dwgNew allocates a record, has dwgInitData fill it and, for release 13,
 * has the bridge add a database. Freeing runs from dwgFree through dwgReleaseData to dwgFreeData,
 * which goes down into xrefs by way of dwgReleaseData again. Bridged drawings branch off to the
 * dwg13 functions in the freeing and reopening calls, so a record's type must be right before any
 * of these.
 */
#include "viewengine/include/drawing.h"

#include <algorithm>

#include "viewengine/include/bridge.h"
#include "viewengine/include/shape_fonts.h"
#include "viewengine/include/tables.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/engine_state.h"
#include "viewengine/model/files/file_search.h"

using namespace tarvos;

namespace {

/// The bytes with which every drawing file ends.
constexpr std::array<uint8_t, DwgRecord::kTrailerSize> kClosingSentinel{
    0xd6, 0x72, 0x2e, 0xb6, 0x56, 0x8c, 0xe0, 0x15, 0x66, 0x21, 0xcd, 0x06, 0xb2, 0xf5, 0x1f, 0xe6};

DwgRecord* failWith(int status) {
    engine().dwgErrno = status;
    return nullptr;
}

// Record is deduced from both function pointers, so a mismatched reset and add do not compile. The
// status of the add is dropped: a table that the version lacks answers DWG_ERR_VERSION and is
// passed over.
template <class Record>
void addDefault(DwgRecord* dwg, int (*reset)(Record*),
                int (*add)(DwgRecord*, const Record*, int*)) {
    Record record;
    reset(&record);
    add(dwg, &record, nullptr);
}

}  // namespace

DwgRecord* dwgInitData(DwgRecord* dwg, const char* fileName, const char* templateName, int flags,
                       int version) {
    *dwg = DwgRecord{};
    FileWindow source = openForReading(orEmpty(templateName));
    if (!source.isOpen()) return failWith(DWG_ERR_OPEN);
    const platform::ByteView header = source.bytesAt(0, HeaderImage::kSize);
    if (header.empty()) return failWith(DWG_ERR_READ);

    std::ranges::copy(header, dwg->header.bytes.begin());
    dwg->trailer = kClosingSentinel;
    dwg->loadFlags = static_cast<uint16_t>(flags | DWG_LOAD_IN_MEMORY);
    dwg->fileName = orEmpty(fileName);
    // Only two versions are stored here: DWG_VERSION_12 becomes DWG_VERSION_11, as does
    // DWG_VERSION_13 until dwgNew raises it again. This must precede the adds below, which depend
    // on the version.
    dwg->version = version > DWG_VERSION_10 ? DWG_VERSION_11 : DWG_VERSION_10;
    if (dwg->version == DWG_VERSION_10) dwg->header.stampRelease10();

    addDefault(dwg, dwgAppidReset, dwgAppidAdd);
    addDefault(dwg, dwgLtypeReset, dwgLtypeAdd);
    addDefault(dwg, dwgLayerReset, dwgLayerAdd);
    addDefault(dwg, dwgTstyleReset, dwgTstyleAdd);
    // The first record added gets index 0, the placeholder of this table.
    addDefault(dwg, dwgPSpaceVPortReset, dwgPSpaceVPortAdd);
    return dwg;
}

void eng_init_dwgdata(DwgRecord* dwg) {
    DwgRecord::forEachTable(*dwg, [](const TableLayout&, auto& table) { table = {}; });
    dwg->handleIndex = {};
    dwg->controllingUnknown = nullptr;
    dwg->url.clear();
}

DwgRecord* dwgNew(const char* fileName, const char* templateName, int flags, int version) {
    if (version == 0) version = DWG_VERSION_12;
    if (version < DWG_VERSION_10) return failWith(DWG_ERR_VERSION);

    std::unique_ptr<DwgRecord> dwg(new (std::nothrow) DwgRecord);
    if (!dwg) return failWith(DWG_ERR_MEMORY);
    if (!dwgInitData(dwg.get(), fileName, templateName, flags, version)) return nullptr;

    // The type changes only after the database exists. On failure the unique_ptr deletes the
    // record, and the caller gets null with the status in dwgErrno.
    if (version == DWG_VERSION_13) {
        if (const int status = dwg13NewDatabase(dwg.get())) return failWith(status);
        dwg->version = DWG_VERSION_13;
        dwg->type = DWG_TYPE_BRIDGE;
    }
    return dwg.release();
}

// An xref's drawing is a member of its DwgXref, so its contents are released here and clear()
// destroys the record itself; dwgFree would delete it wrongly. Null entries stand for files that
// could not be read.
void dwgFreeXrefs(DwgRecord* dwg) {
    for (const auto& xref : dwg->xrefs) {
        if (xref) dwgReleaseData(&xref->drawing);
    }
    dwg->xrefs.clear();
}

int dwgFreeData(DwgRecord* dwg) {
    if (!dwg) return DWG_OK;

    dwgFreeXrefs(dwg);
    const auto holdsFont = [](const DwgTstyle& style) {
        return (style.flags & DWG_TSTYLE_FONT_BOUND) != 0;
    };
    // Fonts go before the tables are emptied, because the flag that marks a held font is in the
    // style records.
    if (std::ranges::any_of(dwg->textStyles, holdsFont)) dwgTstyleFreeFonts(dwg);

    eng_init_dwgdata(dwg);
    dwg->entityStore = {};
    dwg->entityChain = 0;
    dwg->curEntity = 0;
    dwg->ltypeCache = {};
    dwg->pageTable = {};
    return DWG_OK;
}

int dwgReleaseData(DwgRecord* dwg) {
    if (dwg->isBridged()) return dwg13FreeData(dwg);

    dwg->file.close();
    dwgFilterFuncReset(dwg);
    return dwgFreeData(dwg);
}

int dwgFree(DwgRecord* dwg) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    if (dwg->isBridged()) return dwg13Free(dwg);

    dwgReleaseData(dwg);
    delete dwg;
    return DWG_OK;
}

int dwgClose(DwgRecord* dwg) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    if (!dwg->isBridged()) dwg->file.close();
    return DWG_OK;
}

int dwgReopen(DwgRecord* dwg) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    if (dwg->isBridged()) return dwg13Reopen(dwg);
    // With any bit of DWG_LOAD_ALL set, or without a file name, the file is left closed and the
    // call succeeds.
    if ((dwg->loadFlags & DWG_LOAD_ALL) || dwg->fileName.empty()) return DWG_OK;

    dwg->file = openForReading(dwg->fileName);
    if (!dwg->file.isOpen()) return DWG_ERR_OPEN;
    // A file changed since fileTime was noted no longer matches what was read from it, so it is
    // closed again and refused.
    if (dwg->file.modificationTime() == dwg->fileTime) return DWG_OK;

    dwg->file.close();
    return DWG_ERR_VERSION;
}

// Reads the first two bytes of whatever it is given, which works for drawings and views alike as
// long as their 16-bit type stays the first field.
int dwgGetType(const void* object) {
    return object ? platform::loadLittle<uint16_t>(object) : -1;
}

int dwgGetVersion(const DwgRecord* dwg) {
    return dwg ? dwg->version : -1;
}

int dwgGetFileName(const DwgRecord* dwg, char* buffer) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    copyText(buffer, DWG_MAX_PATH, dwg->fileName);
    return DWG_OK;
}

// A null name is stored as an empty one and leaves dwgErrno as it was.
int dwgSetFileName(DwgRecord* dwg, const char* name) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    if (!(dwg->loadFlags & (DWG_LOAD_BLOCKS | DWG_LOAD_ENTITIES))) return DWG_ERR_NOT_IN_MEMORY;

    dwgClose(dwg);
    dwg->fileName = orEmpty(name);
    if (name) engine().dwgErrno = DWG_OK;
    return DWG_OK;
}

int dwgSetURL(DwgRecord* dwg, const char* url) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    dwg->url = orEmpty(url);
    return DWG_OK;
}

// The pointer leads into the record's own string, and holds only until the URL is set again or the
// drawing is freed.
const char* dwgGetURL(const DwgRecord* dwg) {
    return dwg ? dwg->url.c_str() : nullptr;
}

int dwgSetControllingUnknown(DwgRecord* dwg, void* unknown) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    dwg->controllingUnknown = unknown;
    return DWG_OK;
}

int dwgSetIOData(DwgRecord* dwg, uintptr_t value) {
    if (!dwg) return DWG_ERR_ARGUMENT;
    dwg->ioData = value;
    return DWG_OK;
}

// 0 is also the initial value, so it does not tell a null drawing from one without data.
uintptr_t dwgGetIOData(const DwgRecord* dwg) {
    return dwg ? dwg->ioData : 0;
}

int dwgGetUserData(const DwgRecord* dwg, int32_t* value) {
    if (!dwg) return DWG_FAILED;
    *value = dwg->userData;
    return DWG_OK;
}

int dwgSetUserData(DwgRecord* dwg, int32_t value) {
    if (!dwg) return DWG_FAILED;
    dwg->userData = value;
    return DWG_OK;
}

int dwgGetUserCount1(const DwgRecord* dwg, int32_t* value) {
    if (!dwg) return DWG_FAILED;
    *value = dwg->userCount1;
    return DWG_OK;
}

int dwgSetUserCount1(DwgRecord* dwg, int32_t value) {
    if (!dwg) return DWG_FAILED;
    dwg->userCount1 = value;
    return DWG_OK;
}

DwgTextHandler dwgSetTextHandler(DwgRecord* dwg, DwgTextHandler handler) {
    return std::exchange(dwg->textHandler, handler);
}
