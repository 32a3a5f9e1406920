/*
 * Offers the calls that count, find, read, replace and add symbol table records, mostly as thin
 * wrappers over the templates in table_operations.h. Tables that some releases do without have a
 * version test before the table is touched. When isMirrored holds, an add also goes to a database
 * through the dwg13 calls, and a UCS or a view goes there alone. Success is not the same value
 * everywhere: finding a text style and adding a paper-space viewport answer 1, so a caller must
 * compare with the value of the call in hand.
 */
#include "viewengine/include/tables.h"

#include "viewengine/include/bridge.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/tables/table_operations.h"

using namespace tarvos;

namespace {

/// Whether table records also go into a database.
bool isMirrored(const DwgRecord* dwg) {
    return dwg->version == DWG_VERSION_13;
}

// Adds the bit to the flags and leaves the others set, so marking a record twice changes nothing.
template <class T>
int markUsed(SymbolTable<T>& table, int index) {
    if (!table.has(index)) return DWG_ERR_RANGE;
    table[index].flags |= DWG_SYMBOL_USED;
    return DWG_OK;
}

}  // namespace

int dwgAppidCount(const DwgRecord* dwg) {
    return dwg->appids.size();
}

int dwgAppidFind(const DwgRecord* dwg, const char* name, int* index) {
    // The index is set to -1 here, so a caller who looks at it alone also sees that nothing was
    // found.
    if (dwg->version < DWG_VERSION_11) return answerIndex(index, -1, DWG_ERR_VERSION);
    return findRecord(dwg->appids, name, index);
}

int dwgAppidGet(const DwgRecord* dwg, int index, DwgAppid* record) {
    return getRecord(dwg->appids, index, record);
}

int dwgAppidReplace(DwgRecord* dwg, int index, const DwgAppid* record) {
    return replaceRecord(dwg->appids, index, *record);
}

int dwgAppidAdd(DwgRecord* dwg, const DwgAppid* record, int* index) {
    DwgEntId id = 0;
    // The database gets its copy first. The index and status handed back are those of the
    // drawing's own table, and the database id stays local.
    if (isMirrored(dwg)) dwg13AppidAdd(dwg, record, &id);
    return addRecord(dwg->appids, *record, index);
}

int dwgDimstyleCount(const DwgRecord* dwg) {
    return dwg->dimStyles.size();
}

int dwgDimstyleFind(const DwgRecord* dwg, const char* name, int* index) {
    if (dwg->version < DWG_VERSION_11) return answerIndex(index, -1, DWG_ERR_VERSION);
    return findRecord(dwg->dimStyles, name, index);
}

int dwgDimstyleGet(const DwgRecord* dwg, int index, DwgDimstyle* record) {
    return getRecord(dwg->dimStyles, index, record);
}

int dwgDimstyleReplace(DwgRecord* dwg, int index, const DwgDimstyle* record) {
    return replaceRecord(dwg->dimStyles, index, *record);
}

int dwgDimstyleAdd(DwgRecord* dwg, const DwgDimstyle* record, int* index) {
    DwgEntId id = 0;
    if (isMirrored(dwg)) dwg13DimstyleAdd(dwg, record, &id);
    return addRecord(dwg->dimStyles, *record, index);
}

int dwgLayerCount(const DwgRecord* dwg) {
    return dwg->layers.size();
}

int dwgLayerFind(const DwgRecord* dwg, const char* name, int* index) {
    return findRecord(dwg->layers, name, index);
}

int dwgLayerGet(const DwgRecord* dwg, int index, DwgLayer* record) {
    return getRecord(dwg->layers, index, record);
}

int dwgLayerReplace(DwgRecord* dwg, int index, const DwgLayer* record) {
    // A bad index answers DWG_ERR_RANGE here, not the DWG_ERR_ARGUMENT that replaceRecord gives by
    // default. Linetypes and text styles do the same.
    return replaceRecord(dwg->layers, index, *record, DWG_ERR_RANGE);
}

int dwgLayerAdd(DwgRecord* dwg, const DwgLayer* record, int* index) {
    DwgEntId id = 0;
    if (isMirrored(dwg)) dwg13LayerAdd(dwg, record, &id);
    return addRecord(dwg->layers, *record, index);
}

int dwgLayerSetUsed(DwgRecord* dwg, int index) {
    return markUsed(dwg->layers, index);
}

// A bridged drawing counts and finds its linetypes through the dwg13 calls, so these two answers
// do not come from dwg->linetypes.
int dwgLtypeCount(const DwgRecord* dwg) {
    if (dwg->isBridged()) return dwg13LtypeCount(dwg);
    return dwg->linetypes.size();
}

int dwgLtypeFind(const DwgRecord* dwg, const char* name, int* index) {
    if (dwg->isBridged()) return dwg13LtypeFind(dwg, name, index);
    return findRecord(dwg->linetypes, name, index);
}

int dwgLtypeGet(const DwgRecord* dwg, int index, DwgLtype* record) {
    return getRecord(dwg->linetypes, index, record);
}

int dwgLtypeReplace(DwgRecord* dwg, int index, const DwgLtype* record) {
    return replaceRecord(dwg->linetypes, index, *record, DWG_ERR_RANGE);
}

int dwgLtypeAdd(DwgRecord* dwg, const DwgLtype* record, int* index) {
    const std::string_view name = textOf(record->name);
    // These two names stand for a reference to the layer's or the block's linetype and not for a
    // pattern. They are accepted in any case, but nothing is stored and the caller's index stays
    // untouched.
    if (platform::equalNoCase(name, "BYLAYER") || platform::equalNoCase(name, "BYBLOCK")) {
        return DWG_OK;
    }
    DwgEntId id = 0;
    if (isMirrored(dwg)) dwg13LtypeAdd(dwg, record, &id);
    const int status = addRecord(dwg->linetypes, *record, index);
    // The cache has to stay as long as the table. Resizing is harmless when the name existed
    // already, since the size is then unchanged.
    dwg->ltypeCache.resize(dwg->linetypes.size());
    return status;
}

int dwgLtypeSetUsed(DwgRecord* dwg, int index) {
    // These indices stand for no record of the table, so they are answered before markUsed can
    // refuse them as out of range.
    if (index == DWG_LTYPE_BYBLOCK || index == DWG_LTYPE_BYLAYER) return DWG_OK;
    return markUsed(dwg->linetypes, index);
}

int dwgTstyleCount(const DwgRecord* dwg) {
    return dwg->textStyles.size();
}

int dwgTstyleFind(const DwgRecord* dwg, const char* name, int* index) {
    // Success is 1 here and not DWG_OK, so a test against DWG_OK would misread it.
    return findRecord(dwg->textStyles, name, index) == DWG_OK ? 1 : DWG_FAILED;
}

int dwgTstyleGet(const DwgRecord* dwg, int index, DwgTstyle* record) {
    return getRecord(dwg->textStyles, index, record);
}

int dwgTstyleReplace(DwgRecord* dwg, int index, const DwgTstyle* record) {
    return replaceRecord(dwg->textStyles, index, *record, DWG_ERR_RANGE);
}

int dwgTstyleAdd(DwgRecord* dwg, const DwgTstyle* record, int* index) {
    DwgEntId id = 0;
    if (isMirrored(dwg)) dwg13TstyleAdd(dwg, record, &id);
    return addRecord(dwg->textStyles, *record, index);
}

int dwgUcsCount(const DwgRecord* dwg) {
    return dwg->ucsTable.size();
}

int dwgUcsFind(const DwgRecord* dwg, const char* name, int* index) {
    return findRecord(dwg->ucsTable, name, index);
}

int dwgUcsGet(const DwgRecord* dwg, int index, DwgUcs* record) {
    return getRecord(dwg->ucsTable, index, record);
}

int dwgUcsReplace(DwgRecord* dwg, int index, const DwgUcs* record) {
    return replaceRecord(dwg->ucsTable, index, *record);
}

int dwgUcsAdd(DwgRecord* dwg, const DwgUcs* record, int* index) {
    if (!isMirrored(dwg)) return addRecord(dwg->ucsTable, *record, index);
    DwgEntId id = 0;
    const int status = dwg13UcsAdd(dwg, record, &id);
    // The index handed out is the database's entity id and not a place in ucsTable, which this
    // path leaves as it was.
    return answerIndex(index, static_cast<int>(id), status);
}

int dwgViewCount(const DwgRecord* dwg) {
    return dwg->views.size();
}

int dwgViewFind(const DwgRecord* dwg, const char* name, int* index) {
    return findRecord(dwg->views, name, index);
}

int dwgViewGet(const DwgRecord* dwg, int index, DwgView* record) {
    return getRecord(dwg->views, index, record);
}

int dwgViewReplace(DwgRecord* dwg, int index, const DwgView* record) {
    return replaceRecord(dwg->views, index, *record);
}

int dwgViewAdd(DwgRecord* dwg, const DwgView* record, int* index) {
    // Without a mirror the view goes into the table under the usual check for an existing name.
    // With one, the index handed out is an entity id, as for a UCS.
    if (!isMirrored(dwg)) return addRecord(dwg->views, *record, index);
    DwgEntId id = 0;
    const int status = dwg13ViewAdd(dwg, record, &id);
    return answerIndex(index, static_cast<int>(id), status);
}

int dwgVPortCount(const DwgRecord* dwg) {
    return dwg->version < DWG_VERSION_10 ? 0 : dwg->vports.size();
}

// The index is both the place to start and the answer, so it must not be null and must be set
// before the call. Several viewports may share a name: with matches at 0 and 2 in a table of
// three, starting at 0 finds 0 and starting at 1 finds 2. Starting at 3 finds nothing and leaves
// the index at 3, while 4 is an error and sets it to -1.
int dwgVPortFind(const DwgRecord* dwg, const char* name, int* index) {
    if (dwg->version < DWG_VERSION_10) return DWG_ERR_VERSION;
    if (*index > dwg->vports.size()) return answerIndex(index, -1, DWG_ERR_ARGUMENT);
    // A negative start counts as 0.
    for (int i = std::max(*index, 0); i < dwg->vports.size(); ++i) {
        if (platform::equalNoCase(dwg->vports.nameAt(i), orEmpty(name))) {
            return answerIndex(index, i, DWG_OK);
        }
    }
    return DWG_FAILED;
}

int dwgVPortGet(const DwgRecord* dwg, int index, DwgVPort* record) {
    if (dwg->version < DWG_VERSION_10) return DWG_ERR_VERSION;
    return getRecord(dwg->vports, index, record);
}

int dwgVPortReplace(DwgRecord* dwg, int index, const DwgVPort* record) {
    if (dwg->version < DWG_VERSION_10) return DWG_ERR_VERSION;
    return replaceRecord(dwg->vports, index, *record);
}

int dwgVPortAdd(DwgRecord* dwg, const DwgVPort* record, int* index) {
    if (dwg->version < DWG_VERSION_10) return DWG_ERR_VERSION;
    if (isMirrored(dwg)) {
        DwgEntId id = 0;
        // A failure in the database ends the call before the table changes, so the two do not
        // drift apart here.
        if (const int status = dwg13VPortAdd(dwg, record, &id)) return status;
    }
    // Uses appendRecord and not addRecord, because viewport names may repeat. Whatever goes wrong
    // is reported as DWG_FAILED.
    return appendRecord(dwg->vports, *record, index) == DWG_OK ? DWG_OK : DWG_FAILED;
}

int dwgPSpaceVPortCount(const DwgRecord* dwg) {
    // An older drawing answers 0 here, whatever its table holds, so a loop up to the count does
    // not run.
    return dwg->version < DWG_VERSION_11 ? 0 : dwg->paperVports.size();
}

int dwgPSpaceVPortFind(const DwgRecord* dwg, const char* name, int* index) {
    if (dwg->version < DWG_VERSION_11) return answerIndex(index, -1, DWG_ERR_VERSION);
    return findRecord(dwg->paperVports, name, index);
}

int dwgPSpaceVPortGet(const DwgRecord* dwg, int index, DwgPSpaceVPort* record) {
    if (dwg->version < DWG_VERSION_11) return DWG_ERR_VERSION;
    return getRecord(dwg->paperVports, index, record);
}

int dwgPSpaceVPortReplace(DwgRecord* dwg, int index, const DwgPSpaceVPort* record) {
    if (dwg->version < DWG_VERSION_11) return DWG_ERR_VERSION;
    return replaceRecord(dwg->paperVports, index, *record);
}

int dwgPSpaceVPortAdd(DwgRecord* dwg, const DwgPSpaceVPort* record, int* index) {
    if (dwg->version < DWG_VERSION_11) return DWG_ERR_VERSION;
    // Names may repeat here as well, and success is 1.
    return appendRecord(dwg->paperVports, *record, index) == DWG_OK ? 1 : DWG_FAILED;
}
