#include <algorithm>
#include <cctype>
#include <charconv>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/include/dwg_filer.h"
#include "database/include/symbol_tables.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/font_table.h"
#include "database/tables/table_kinds_impl.h"

#include <cctype>
#include "database/tables/text_style_record_impl.h"
#include "database/tables/vx_table.h"
#include "platform/system/ascii.h"

namespace {

/// VISRETAIN of the table's drawing, as the engine has it while the drawing is current.
bool retainsXrefRecords(const KxDbImpDatabase* drawing) {
    return drawing && drawing->header().values().visretain != 0;
}

bool isStarName(const std::string& name) {
    return name.starts_with(KxDbImpBlockTableRecord::kAnonymousMark);
}

/// The index that a text is the decimal form of, or -1.
int parseIndex(std::string_view text) {
    int index = KxDb::kUnknownTableIndex;
    std::from_chars(text.data(), text.data() + text.size(), index);
    return std::to_string(index) == text ? index : KxDb::kUnknownTableIndex;
}

/// The file of a shape-file style; null for any other record.
const char* shapeFileOf(const KxDbSymbolTableRecord* record) {
    const auto* style = KxDbTextStyleTableRecord::cast(record);
    return style && style->isShapeFile() ? style->imp()->fileName.c_str() : nullptr;
}

}  // namespace

// Tables with special records -------------------------------------------------------------------

KxDbImpTableWithSpecialRecords::KxDbImpTableWithSpecialRecords(Kind kind,
                                                               const KxRxClass* recordClass,
                                                               int firstIndex, int secondIndex)
    : KxDbImpSymbolTable(kind, recordClass), m_special{{{firstIndex, {}}, {secondIndex, {}}}} {}

bool KxDbImpTableWithSpecialRecords::isSpecial(int index) const {
    return index == m_special.front().index || index == m_special.back().index;
}

Ozra::ErrorStatus KxDbImpTableWithSpecialRecords::setSpecialRecord(int index, KxDbObjectId& id,
                                                                   KxDbSymbolTableRecord* record) {
    assertWriteEnabled();
    if (const auto status = adopt(record, index); status != Ozra::eOk) return status;
    id = record->objectId();
    std::ranges::find(m_special, index, &SpecialRecord::index)->id = id;
    noteChange();
    kxdbForgetIndexLookups();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpTableWithSpecialRecords::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTable::dwgInFields(filer); status != Ozra::eOk)
        return status;
    for (SpecialRecord& special : m_special) filer->readHardOwner(special.id);
    noteChange();
    kxdbForgetIndexLookups();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpTableWithSpecialRecords::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTable::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    for (const SpecialRecord& special : m_special) filer->writeHardOwner(special.id);
    return filer->filerStatus();
}

// Blocks ----------------------------------------------------------------------------------------

KxDbImpBlockTable::KxDbImpBlockTable()
    : KxDbImpTableWithSpecialRecords(kBlockTable, KxDbBlockTableRecord::desc(),
                                     KxDb::kModelSpaceIndex, KxDb::kPaperSpaceIndex) {}

Ozra::ErrorStatus KxDbImpBlockTable::getAt(const char* name, KxDb::OpenMode mode,
                                           KxDbBlockTableRecord*& record, bool openErased) const {
    KxDbSymbolTableRecord* found = nullptr;
    const auto status = openRecord(name, mode, found, openErased);
    record = static_cast<KxDbBlockTableRecord*>(found);
    return status;
}

Ozra::ErrorStatus KxDbImpBlockTable::addExisting(KxDbSymbolTableRecord* record) {
    const auto* block = KxDbBlockTableRecord::cast(record);
    KxDbObjectId id;
    return addRecord(id, record, !block || !block->isAnonymous(), true);
}

Ozra::ErrorStatus KxDbImpBlockTable::addAt(int index, KxDbObjectId& id,
                                           KxDbSymbolTableRecord* record) {
    if (!isSpecial(index) || !record) return KxDbImpSymbolTable::addAt(index, id, record);
    if (!database()) return Ozra::eNoDatabase;

    const bool isModel = index == KxDb::kModelSpaceIndex;
    KxDbStandardRecordIds& standard = databaseImp()->header().standardRecords();
    KxDbObjectId& spaceId = isModel ? standard.modelSpace : standard.paperSpace;
    if (spaceId && spaceId != record->objectId()) return Ozra::eInvalidInput;
    if (const auto status = setSpecialRecord(index, id, record); status != Ozra::eOk) return status;

    spaceId = id;
    if (KxDbLegacyState* legacy = databaseImp()->ownLegacyState()) {
        (isModel ? legacy->modelSpaceId : legacy->paperSpaceId) = id;
    }
    return Ozra::eOk;
}

bool KxDbImpBlockTable::needsUniqueName(const KxDbSymbolTableRecord& record) const {
    return !isStarName(record.imp()->storedName());
}

// A name with a star is a stored name and an index. Until a DXF read is complete the stored name
// is the whole name of the file, which its references use; then each way to split the digits is
// tried, the lowest index first.
std::span<const int> KxDbImpBlockTable::positionsReporting(const std::string& name,
                                                           std::vector<int>& scratch) const {
    if (!isStarName(name)) return nameIndex().search(name);
    const std::span<const int> whole = std::isdigit(static_cast<unsigned char>(name.back()))
                                           ? nameIndex().search(name)
                                           : std::span<const int>();
    if (!whole.empty()) return whole;

    const std::string_view text = name;
    const size_t firstDigit = text.find_last_not_of("0123456789") + 1;
    for (size_t split = text.size() - 1; split >= firstDigit; --split) {
        const int position = parseIndex(text.substr(split));
        if (position < 0 || position >= count()) continue;
        if (nameIndex().nameAt(position) == text.substr(0, split)) scratch.push_back(position);
    }
    return scratch;
}

bool KxDbImpBlockTable::savesDependent(const KxDbSymbolTableRecord& record) const {
    const auto* block = KxDbBlockTableRecord::cast(&record);
    return block && block->isFromExternalReference();
}

// Layers ----------------------------------------------------------------------------------------

KxDbImpLayerTable::KxDbImpLayerTable()
    : KxDbImpSymbolTable(kLayerTable, KxDbLayerTableRecord::desc()) {}

bool KxDbImpLayerTable::savesDependent(const KxDbSymbolTableRecord& /*record*/) const {
    return retainsXrefRecords(databaseImp());
}

// Linetypes -------------------------------------------------------------------------------------

KxDbImpLinetypeTable::KxDbImpLinetypeTable()
    : KxDbImpTableWithSpecialRecords(kLinetypeTable, KxDbLinetypeTableRecord::desc(),
                                     KxDb::kByBlockLinetypeIndex, KxDb::kByLayerLinetypeIndex) {}

Ozra::ErrorStatus KxDbImpLinetypeTable::add(KxDbObjectId& id, KxDbSymbolTableRecord* record) {
    if (!record) return Ozra::eNullObjectPointer;
    const std::string& name = record->imp()->storedName();
    if (name == KxDb::kByBlockLinetypeName || name == KxDb::kByLayerLinetypeName) {
        return Ozra::eDuplicateRecordName;
    }
    return KxDbImpSymbolTable::add(id, record);
}

Ozra::ErrorStatus KxDbImpLinetypeTable::addAt(int index, KxDbObjectId& id,
                                              KxDbSymbolTableRecord* record) {
    if (!record) return Ozra::eNullObjectPointer;
    const auto status = isSpecial(index) ? setSpecialRecord(index, id, record)
                                         : KxDbImpSymbolTable::addAt(index, id, record);
    if (status != Ozra::eOk) return status;

    switch (index) {
        case KxDb::kByLayerLinetypeIndex:
            return databaseImp()->setStandardLinetypeId(KxDbImpDatabase::kByLayerSlot, id);
        case KxDb::kByBlockLinetypeIndex:
            return databaseImp()->setStandardLinetypeId(KxDbImpDatabase::kByBlockSlot, id);
        case 0:
            return databaseImp()->setStandardLinetypeId(KxDbImpDatabase::kContinuousSlot, id);
        default:
            return Ozra::eOk;
    }
}

bool KxDbImpLinetypeTable::savesDependent(const KxDbSymbolTableRecord& record) const {
    return retainsXrefRecords(databaseImp()) && record.database() == database();
}

Ozra::ErrorStatus KxDbImpDatabase::setStandardLinetypeId(int slot, KxDbObjectId id) {
    KxDbStandardRecordIds& standard = m_header.standardRecords();
    KxDbObjectId* const slots[] = {&standard.byLayerLinetype, &standard.byBlockLinetype,
                                   &standard.continuousLinetype};
    if (slot < 0 || slot >= std::ssize(slots)) return Ozra::eInvalidIndex;

    KxDbObjectId& stored = *slots[slot];
    const KxDbLegacyState* legacy = ownLegacyState();
    const bool isRecovering = legacy && legacy->repairSwitch > 0;
    if (stored && id && stored != id && !isRecovering) return Ozra::eInvalidInput;
    stored = id;
    return Ozra::eOk;
}

// Text styles -----------------------------------------------------------------------------------

KxDbImpTextStyleTable::KxDbImpTextStyleTable()
    : KxDbImpSymbolTable(kTextStyleTable, KxDbTextStyleTableRecord::desc()) {}

int KxDbImpTextStyleTable::findShapeFile(const char* fileName) const {
    for (int index = 0; index < count(); ++index) {
        const KxDbObjectId id = records()[index];
        const char* file = shapeFileOf(kxdbPeek<KxDbSymbolTableRecord>(id));
        if (file && !id.isErased() && platform::equalNoCase(file, fileName)) return index;
    }
    return KxDb::kUnknownTableIndex;
}

Ozra::ErrorStatus KxDbImpTextStyleTable::add(KxDbObjectId& id, KxDbSymbolTableRecord* record) {
    return addAt(count(), id, record);
}

Ozra::ErrorStatus KxDbImpTextStyleTable::addAt(int index, KxDbObjectId& id,
                                               KxDbSymbolTableRecord* record) {
    if (const char* file = shapeFileOf(record)) {
        const int holder = findShapeFile(file);
        if (holder >= 0 && holder != index) return Ozra::eDuplicateRecordName;
    }
    return KxDbImpSymbolTable::addAt(index, id, record);
}

bool KxDbImpTextStyleTable::needsUniqueName(const KxDbSymbolTableRecord& record) const {
    return !shapeFileOf(&record);
}

bool KxDbImpTextStyleTable::savesDependent(const KxDbSymbolTableRecord& record) const {
    return retainsXrefRecords(databaseImp()) && record.database() == database();
}

// Views and viewports ---------------------------------------------------------------------------

KxDbImpAbstractViewTable::KxDbImpAbstractViewTable()
    : KxDbImpSymbolTable(kNoKind, KxDbAbstractViewTableRecord::desc()) {}

KxDbImpViewTable::KxDbImpViewTable()
    : KxDbImpAbstractViewTable(kViewTable, KxDbViewTableRecord::desc()) {}

KxDbImpViewportTable::KxDbImpViewportTable()
    : KxDbImpAbstractViewTable(kViewportTable, KxDbViewportTableRecord::desc()) {}

// The current configuration is the last run of active viewports.
std::vector<KxDbObjectId> KxDbImpViewportTable::standardRecords() const {
    std::vector<KxDbObjectId> active;
    for (int index = count() - 1; index >= 0; --index) {
        const KxDbObjectId id = records()[index];
        if (id.isErased()) continue;
        if (KxDbSymbolNameIndex::recordName(id) == KxDb::kActiveViewportName) {
            active.push_back(id);
        } else if (!active.empty()) {
            break;
        }
    }
    return active;
}

// The others ------------------------------------------------------------------------------------

KxDbImpFontTable::KxDbImpFontTable()
    : KxDbImpSymbolTable(kFontTable, KxDbFontTableRecord::desc()) {}

KxDbImpUCSTable::KxDbImpUCSTable() : KxDbImpSymbolTable(kUcsTable, KxDbUCSTableRecord::desc()) {}

KxDbImpRegAppTable::KxDbImpRegAppTable()
    : KxDbImpSymbolTable(kRegAppTable, KxDbRegAppTableRecord::desc()) {}

KxDbImpVXTable::KxDbImpVXTable() : KxDbImpSymbolTable(kVxTable, KxDbVXTableRecord::desc()) {}

KxDbImpDimStyleTable::KxDbImpDimStyleTable()
    : KxDbImpSymbolTable(kDimStyleTable, KxDbDimStyleTableRecord::desc()) {}

Ozra::ErrorStatus KxDbImpDimStyleTable::dwgOutFields(KxDbDwgFiler* filer) const {
    if (filer->filerType() == KxDb::kFilerPurge && count() > 0) {
        filer->writeHardPointer(records().front());
    }
    return KxDbImpSymbolTable::dwgOutFields(filer);
}
