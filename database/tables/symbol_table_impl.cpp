/*
 * Implements the record list that symbol tables share: finding, opening, adding, undo and filing.
 * m_records is the list itself, and the position map, the name index and the recent names are
 * derived from it on demand. Whatever changes the list must therefore update or drop them, as
 * place and forgetLookups do. An addition passes its checks, then adopt gives the record an id and
 * an owner, and place files undo and changes the list. Special records stand beside the list and
 * are asked first in look-ups by index, id and name.
 */
#include "database/tables/symbol_table_impl.h"

#include "database/core/database_impl.h"
#include "database/core/id_ref_queue.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/tables/table_messages.h"

namespace {

constexpr char kClassName[] = "KxDbSymbolTable";
constexpr int16_t kUndoListChange = 1;

struct KindFacts {
    const char* dxfName;
    int legacyEntrySize;
};

// The array starts at kind 1, so kind 2 reads element 1, LAYER with 256. The order of the elements
// must follow the values of Kind. A table of no kind has a null name and size 0.
KindFacts factsOf(KxDbImpSymbolTable::Kind kind) {
    static constexpr KindFacts kFromKindOne[] = {
        {"BLOCK_RECORD", 260}, {"LAYER", 256},     {"STYLE", 1392}, {"FONT", 144},
        {"LTYPE", 1448},       {"VIEW", 384},      {"UCS", 328},    {"VPORT", 472},
        {"APPID", 252},        {"DIMSTYLE", 1456}, {"VX", 260},
    };
    return kind == KxDbImpSymbolTable::kNoKind ? KindFacts{nullptr, 0} : kFromKindOne[kind - 1];
}

bool mayLeaveOutRecords(KxDb::FilerType type) {
    return type == KxDb::kFilerCopy || type == KxDb::kFilerDeepClone || type == KxDb::kFilerPurge ||
           type == KxDb::kFilerWblockClone;
}

}  // namespace

KxDbImpSymbolTable::KxDbImpSymbolTable()
    : KxDbImpSymbolTable(kNoKind, KxDbSymbolTableRecord::desc()) {}

KxDbImpSymbolTable::KxDbImpSymbolTable(Kind kind, const KxRxClass* recordClass)
    : m_kind(kind), m_recordClass(recordClass) {
    kxdbForgetIndexLookups();
}

int KxDbImpSymbolTable::legacyEntrySize() const {
    return factsOf(m_kind).legacyEntrySize;
}

const char* KxDbImpSymbolTable::dxfTableName() const {
    return factsOf(m_kind).dxfName;
}

Ozra::ErrorStatus KxDbImpSymbolTable::copyTableName(char*& name) const {
    return updString(dxfTableName(), name);
}

// Answers how many special records there are. With one, both ids are the same; with none, both
// arguments stay as they were.
int KxDbImpSymbolTable::specialRecordIds(KxDbObjectId& first, KxDbObjectId& second) const {
    const auto special = specialRecords();
    if (!special.empty()) {
        first = special.front().id;
        second = special.back().id;
    }
    return static_cast<int>(special.size());
}

// Finding ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSymbolTable::getIdAt(int index, KxDbObjectId& id) const {
    // Compared before the range check, so a special record may have an index that lies outside the
    // list.
    for (const SpecialRecord& special : specialRecords()) {
        if (special.index != index) continue;
        id = special.id;
        return Ozra::eOk;
    }
    if (index < 0 || index >= count()) return Ozra::eInvalidIndex;
    id = m_records[index];
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSymbolTable::indexOf(KxDbObjectId id, int& index) const {
    if (!id) return Ozra::eRecordNotInTable;
    for (const SpecialRecord& special : specialRecords()) {
        if (special.id != id) continue;
        index = special.index;
        return Ozra::eOk;
    }

    // An empty map means that it has not been built, so it must never hold just a part of the
    // list. emplace keeps the first position of an id that is listed twice: listed at 2 and 5, it
    // is found at 2.
    if (m_positions.empty()) {
        for (int position = 0; position < count(); ++position) {
            m_positions.emplace(m_records[position], position);
        }
    }
    const auto found = m_positions.find(id);
    if (found == m_positions.end()) return Ozra::eRecordNotInTable;
    index = found->second;
    return Ozra::eOk;
}

const KxDbSymbolNameIndex& KxDbImpSymbolTable::nameIndex() const {
    if (!m_nameIndex.isBuilt()) m_nameIndex.build(m_records);
    return m_nameIndex;
}

// The span points into the index and holds until that changes. Callers keep the scratch vector
// alive as long as they use the span, so the span may point into either.
std::span<const int> KxDbImpSymbolTable::positionsReporting(const std::string& name,
                                                            std::vector<int>& /*scratch*/) const {
    return nameIndex().search(name);
}

Ozra::ErrorStatus KxDbImpSymbolTable::getIdByName(const char* name, KxDbObjectId& id,
                                                  bool byStoredName, bool getErased) const {
    id.setNull();
    if (!name) return Ozra::eInvalidKey;

    const std::string key = kxdbUpperCaseName(name);
    // A special record wins over a listed one of the same name, and is answered whatever
    // `getErased` says.
    if (const KxDbObjectId special = specialNamed(key)) {
        id = special;
        return Ozra::eOk;
    }

    std::vector<int> scratch;
    const auto positions =
        byStoredName ? nameIndex().search(key) : positionsReporting(key, scratch);
    return firstListed(positions, getErased, id);
}

KxDbObjectId KxDbImpSymbolTable::specialNamed(const std::string& key) const {
    for (const SpecialRecord& special : specialRecords()) {
        if (special.id && KxDbSymbolNameIndex::recordName(special.id) == key) return special.id;
    }
    return {};
}

Ozra::ErrorStatus KxDbImpSymbolTable::firstListed(std::span<const int> positions, bool getErased,
                                                  KxDbObjectId& id) const {
    // Takes the first position in the order given. For positions 2 and 5 with the record at 2
    // erased, the answer is the one at 5, or the one at 2 when erased records are wanted.
    for (const int position : positions) {
        if (!getErased && m_records[position].isErased()) continue;
        id = m_records[position];
        return Ozra::eOk;
    }
    return Ozra::eKeyNotFound;
}

Ozra::ErrorStatus KxDbImpSymbolTable::getIdByRecentName(const char* name, KxDbObjectId& id) const {
    id.setNull();
    if (!name) return Ozra::eInvalidKey;

    const FoundName& found = recentName(name);
    if (found.special) {
        id = found.special;
        return Ozra::eOk;
    }
    // Whether a record is erased is asked anew at each call, as the kept positions cover erased
    // records too. Erasing one thus needs no change to what is kept.
    return firstListed(found.positions, false, id);
}

// Remembers results by the spelling that was given, so a repeated name needs no upper-casing and
// no search. "Walls" and "WALLS" get an entry each. Names that were not found are kept as well,
// with no positions.
const KxDbImpSymbolTable::FoundName& KxDbImpSymbolTable::recentName(const char* name) const {
    // Bounds what a read of many different names keeps.
    constexpr size_t kMostRecentNames = 4096;
    // Any noted change of the table makes all that is kept stale. A full store is emptied at once
    // rather than entry by entry.
    if (m_recentNamesCount != m_changeCount || m_recentNames.size() >= kMostRecentNames) {
        m_recentNames.clear();
        m_recentNamesCount = m_changeCount;
    }
    const std::string_view given = name;
    if (const auto kept = m_recentNames.find(given); kept != m_recentNames.end()) {
        return kept->second;
    }

    // Building the name index may bring records in from the file and so move the change count;
    // the entry is then dropped at the next look-up.
    const std::string key = kxdbUpperCaseName(name);
    FoundName found;
    found.special = specialNamed(key);
    if (!found.special) {
        std::vector<int> scratch;
        const auto positions = positionsReporting(key, scratch);
        // Copied, because the span may point into `scratch`, which ends with this block, or into
        // an index that changes later.
        found.positions.assign(positions.begin(), positions.end());
    }
    // The reference is for immediate use: the next look-up may clear the store.
    return m_recentNames.emplace(std::string(given), std::move(found)).first->second;
}

bool KxDbImpSymbolTable::has(const char* name) const {
    KxDbObjectId id;
    return getIdByName(name, id) == Ozra::eOk;
}

void KxDbImpSymbolTable::refreshNameIndexEntry(KxDbObjectId id) const {
    // Comes first, so that the recent names are dropped even when there is no built index to
    // correct.
    noteChange();
    int index = 0;
    if (!m_nameIndex.isBuilt() || indexOf(id, index) != Ozra::eOk) return;
    // indexOf also answers for special records, whose index need not be a place in the list.
    if (index >= 0 && index < count()) m_nameIndex.replace(index, m_records[index]);
}

// For changes that replace the list or more than one place in it. The derived look-ups are then
// built again when next asked for.
void KxDbImpSymbolTable::forgetLookups() {
    noteChange();
    kxdbForgetIndexLookups();
    m_nameIndex.clear();
    m_positions.clear();
}

int KxDbImpSymbolTable::mapFilePosition(int position) const {
    // Without a map, positions in the file and in the list are the same. A file that lists A, a
    // null id and B gives the list A, B and the map 0, unknown, 1, so file position 2 leads to 1.
    if (m_filePositions.empty()) return position;
    if (position < 0 || position >= std::ssize(m_filePositions)) return KxDb::kUnknownTableIndex;
    return m_filePositions[position];
}

std::unique_ptr<KxDbImpSymbolTableIterator> KxDbImpSymbolTable::newIterator(
    bool atBeginning, bool skipDeleted) const {
    auto walk = std::make_unique<KxDbImpSymbolTableIterator>(*this);
    walk->start(atBeginning, skipDeleted);
    return walk;
}

// Opening ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSymbolTable::openId(KxDbObjectId id, KxDb::OpenMode mode,
                                             KxDbSymbolTableRecord*& record,
                                             bool openErased) const {
    KxDbObject* opened = nullptr;
    const auto status = kxdbOpenObjectOfClass(opened, m_recordClass, id, mode, openErased);
    // The cast relies on the open call having been given m_recordClass to check against.
    record = static_cast<KxDbSymbolTableRecord*>(opened);
    return status;
}

Ozra::ErrorStatus KxDbImpSymbolTable::openAt(int index, KxDb::OpenMode mode,
                                             KxDbSymbolTableRecord*& record,
                                             bool openErased) const {
    record = nullptr;
    KxDbObjectId id;
    const auto status = getIdAt(index, id);
    return status == Ozra::eOk ? openId(id, mode, record, openErased) : status;
}

Ozra::ErrorStatus KxDbImpSymbolTable::openByName(const char* name, KxDb::OpenMode mode,
                                                 KxDbSymbolTableRecord*& record,
                                                 bool openErased) const {
    record = nullptr;
    KxDbObjectId id;
    const auto status = getIdByName(name, id, false, openErased);
    return status == Ozra::eOk ? openId(id, mode, record, openErased) : status;
}

Ozra::ErrorStatus KxDbImpSymbolTable::openRecord(const char* name, KxDb::OpenMode mode,
                                                 KxDbSymbolTableRecord*& record,
                                                 bool openErased) const {
    record = nullptr;
    KxDbObjectId id;
    // Searches by stored name, where openByName searches by reported name.
    const auto status = getIdByName(name, id, true, false);
    return status == Ozra::eOk ? openId(id, mode, record, openErased) : status;
}

// Adding ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSymbolTable::add(KxDbObjectId& id, KxDbSymbolTableRecord* record) {
    return addRecord(id, record, true, false);
}

Ozra::ErrorStatus KxDbImpSymbolTable::add(KxDbSymbolTableRecord* record) {
    KxDbObjectId id;
    return add(id, record);
}

Ozra::ErrorStatus KxDbImpSymbolTable::addExisting(KxDbSymbolTableRecord* record) {
    KxDbObjectId id;
    return addRecord(id, record, true, true);
}

Ozra::ErrorStatus KxDbImpSymbolTable::addAt(int index, KxDbObjectId& id,
                                            KxDbSymbolTableRecord* record) {
    return addRecordAt(index, id, record, true);
}

Ozra::ErrorStatus KxDbImpSymbolTable::addAt(int index, KxDbSymbolTableRecord* record) {
    KxDbObjectId id;
    return addAt(index, id, record);
}

Ozra::ErrorStatus KxDbImpSymbolTable::addRecord(KxDbObjectId& id, KxDbSymbolTableRecord* record,
                                                bool checkName, bool requireId) {
    // A null record passes this test and is answered by addRecordAt with eNullObjectPointer.
    if (requireId && record && !record->objectId()) return Ozra::eNullObjectId;
    // The index one past the last makes it an addition at the end.
    return addRecordAt(count(), id, record, checkName);
}

Ozra::ErrorStatus KxDbImpSymbolTable::addRecordAt(int index, KxDbObjectId& id,
                                                  KxDbSymbolTableRecord* record, bool checkName) {
    // The checks come before any change to the list, so a refused record leaves it as it was. An
    // index below count() replaces the record there; count() itself appends.
    assertWriteEnabled(false, isUndoRecording());
    if (!record) return Ozra::eNullObjectPointer;
    if (index < 0 || index > count()) return Ozra::eInvalidIndex;
    if (checkName && isNameTaken(*record, index)) return Ozra::eDuplicateRecordName;
    // Must precede place, since it may be what gives the record the id that is listed.
    if (const auto status = adopt(record, index); status != Ozra::eOk) return status;

    id = record->objectId();
    place(index, id);
    return Ozra::eOk;
}

bool KxDbImpSymbolTable::isNameTaken(const KxDbSymbolTableRecord& record, int index) const {
    const std::string& name = record.imp()->storedName();
    if (name.empty() || !needsUniqueName(record)) return false;

    KxDbObjectId holder;
    if (getIdByName(name.c_str(), holder) != Ozra::eOk) return false;
    // A record may take the place of the one that holds its name: a new "WALLS" can replace the
    // "WALLS" at 3, but cannot be appended beside it. The index is tested first because an
    // appended record has no place to read yet.
    const bool replacesHolder = index < count() && m_records[index] == holder;
    return !replacesHolder;
}

Ozra::ErrorStatus KxDbImpSymbolTable::adopt(KxDbSymbolTableRecord* record, int index) {
    if (!database()) return Ozra::eNoDatabase;
    // A record that already has an id keeps it; one without is first added to the table's own
    // database.
    if (!record->objectId()) {
        if (const auto status = database()->addKxDbObject(record); status != Ozra::eOk)
            return status;
    }
    record->setOwnerId(objectId());
    record->imp()->setTableIndex(index);
    return Ozra::eOk;
}

void KxDbImpSymbolTable::place(int index, KxDbObjectId id) {
    // Must come before the list changes, as it files the old count and the old id at this place.
    recordListChange(index);
    noteChange();
    kxdbForgetIndexLookups();
    if (index == count()) {
        m_records.push_back(id);
    } else {
        // The replaced id must leave the map, or indexOf would go on finding it here.
        m_positions.erase(m_records[index]);
        m_records[index] = id;
    }
    // An unbuilt map is left empty. With this one id in it, it would pass for built, and indexOf
    // would miss the other records.
    if (!m_positions.empty()) m_positions.emplace(id, index);
    // Reads the new name after the list is changed, and also covers the appended place one past
    // the index's last.
    m_nameIndex.replace(index, id);
}

// Life cycle ------------------------------------------------------------------------------------

void KxDbImpSymbolTable::recordListChange(int index) {
    KxDbDwgFiler* undo = beginPartialUndo(KxDbSymbolTable::desc(), kUndoListChange);
    if (!undo) return;
    // Files the state to go back to. Appending to three records writes 3, 3 and a null id;
    // replacing the one at 1 writes 3, 1 and the id that stood there.
    undo->write(count(), index);
    undo->writeSoftOwner(index < count() ? m_records[index] : KxDbObjectId());
}

Ozra::ErrorStatus KxDbImpSymbolTable::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* undoClass) {
    if (undoClass != KxDbSymbolTable::desc())
        return KxDbImpObject::applyPartialUndo(filer, undoClass);
    if (filer->next<int16_t>() != kUndoListChange) return Ozra::eOk;

    const auto newCount = filer->next<int32_t>();
    const auto index = filer->next<int32_t>();
    KxDbObjectId id;
    // The whole record is read before anything is changed, so a failed read leaves the list alone.
    if (filer->readSoftOwner(id) != Ozra::eOk) return filer->filerStatus();

    assertWriteEnabled(false, isUndoRecording());
    // Files the present state for redo before it is overwritten. Undoing an addition to three
    // records files 4, 3 and the added id, and replaying that grows the list again and puts the id
    // back.
    recordListChange(index);
    m_records.resize(newCount);
    // For an undone addition the index equals the new count, and the place no longer exists.
    if (index < newCount) m_records[index] = id;
    forgetLookups();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSymbolTable::subClose() {
    if (isWriteEnabled()) {
        // Only a new table deals out the indexes again on closing, for the records that it finds
        // in memory.
        if (hasState(kNewObject)) renumberRecords();
        if (databaseImp()) databaseImp()->forgetLegacyStyleCaches();
    }
    return KxDbImpObject::subClose();
}

// Records that are still on file work out their index on first use.
void KxDbImpSymbolTable::renumberRecords() const {
    for (int position = 0; position < count(); ++position) {
        const KxDbObjectId id = m_records[position];
        // A null place has no stub to ask, and an id that is forwarded is not followed.
        if (!id || id->isForwarded()) continue;
        const auto* record = KxDbSymbolTableRecord::cast(id->residentObject());
        // The owner is compared so that a listed record that belongs elsewhere keeps its index.
        if (record && record->ownerId() == objectId()) record->imp()->setTableIndex(position);
    }
}

// Refuses in both directions, erasing and unerasing, since the argument is not looked at.
Ozra::ErrorStatus KxDbImpSymbolTable::subErase(bool /*erasing*/) {
    return Ozra::eCannotBeErasedByCaller;
}

Ozra::ErrorStatus KxDbImpSymbolTable::postReadRecords() {
    for (const auto walk = newIterator(); !walk->done(); walk->step()) {
        KxDbOpened<KxDbSymbolTableRecord> record;
        record.openWith(
            [&](auto*& found) { return walk->getRecord(found, KxDb::kForWrite, true); });
        if (!record) return record.status();
        // The first record that cannot be opened or finished ends the walk, and those after it are
        // not reached.
        if (const auto status = record->imp()->postRead(); status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSymbolTable::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpObject::dwgInFields(filer); status != Ozra::eOk) return status;

    const bool isFile = filer->filerType() == KxDb::kFilerFile;
    // Other filers, such as undo, leave this map alone, since it describes the numbering of the
    // file alone.
    if (isFile) m_filePositions.clear();
    m_records.clear();
    const int listed = filer->readCount<int32_t>(KxDbDwgFiler::kMinIdBits);
    for (int i = 0; i < listed && filer->isOk(); ++i) {
        KxDbObjectId id;
        filer->readSoftOwner(id);
        // Runs before the id is appended, so count() is the place that it is about to take. A null
        // id gets no place in the list but still uses up a number in the file.
        if (isFile) m_filePositions.push_back(id ? count() : KxDb::kUnknownTableIndex);
        if (id) m_records.push_back(id);
    }
    // After the list is filled, because the look-ups describe the list that was just replaced.
    forgetLookups();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTable::dwgOutFields(KxDbDwgFiler* filer) const {
    // The standard records are announced as references ahead of the table's own data.
    if (const auto status = dwgOutStandardRecords(filer); status != Ozra::eOk) return status;
    if (const auto status = KxDbImpObject::dwgOutFields(filer); status != Ozra::eOk) return status;

    const KxDb::FilerType type = filer->filerType();
    filer->write(count());
    for (const KxDbObjectId id : m_records) {
        // These two filers get the ids as they are, erased ones too, so that undo can restore the
        // list place by place.
        if (type == KxDb::kFilerUndo || type == KxDb::kFilerAddress) {
            filer->writeSoftOwner(id);
        } else if (type != KxDb::kFilerPurge) {
            // A record that is not saved becomes a null id rather than a gap, so those after it
            // keep their positions in the file.
            filer->writeSoftOwner(idToSave(id));
        } else if (!id.isErased()) {
            filer->writeSoftOwner(id);
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTable::dwgOutStandardRecords(KxDbDwgFiler* filer) const {
    if (!mayLeaveOutRecords(filer->filerType())) return Ozra::eOk;

    KxDbIdRefQueue references;
    // Hard references, for the filers that may leave out records, so that these records are named
    // to the filer apart from the list.
    for (const KxDbObjectId id : standardRecords()) references.append(id, KxDb::kHardPointerRef);
    return references.isEmpty() ? Ozra::eOk : filer->addReferences(references);
}

std::vector<KxDbObjectId> KxDbImpSymbolTable::firstRecord() const {
    if (m_records.empty()) return {};
    return {m_records.front()};
}

// Answers null for a record that cannot be looked at, is erased, or is dependent on an xref and
// not wanted by savesDependent. In the last case the stub also loses its changed mark.
KxDbObjectId KxDbImpSymbolTable::idToSave(KxDbObjectId id) const {
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    if (!record || id.isErased()) return {};
    if (!record->isDependent() || savesDependent(*record)) return id;
    id->clear(KxDbStub::kChanged);
    return {};
}

Ozra::ErrorStatus KxDbImpSymbolTable::dxfInFields(KxDbDxfFiler* filer) {
    // Forgotten before anything is read, so that no failure below leaves old look-ups behind.
    forgetLookups();
    if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk) return status;
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    // A table of no kind has a null name, which a std::string cannot be made from; it then accepts
    // just an empty name.
    const std::string ownName = dxfTableName() ? dxfTableName() : "";
    for (resbuf group; filer->nextGroup(group);) {
        // Groups other than the name are passed over. A name that differs sets the filer's error,
        // which the return below reports.
        if (group.code != KxDb::kDxfName || group.text() == ownName) continue;
        filer->setError(Ozra::eInvalidSymbolTableName,
                        kxdbString(KxDbTableMessage::kWrongTableName), group.text(),
                        ownName.c_str());
        break;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSymbolTable::dxfOutFields(KxDbDxfFiler* filer) const {
    if (const auto status = KxDbImpObject::dxfOutFields(filer); status != Ozra::eOk) return status;
    filer->write(KxDb::kDxfSubclass, kClassName);
    // The group holds 16 bits, so 40000 records are given as 32767.
    filer->write(KxDb::kDxfInt16,
                 std::min<int32_t>(count(), INT16_MAX));  // only a hint for readers
    return filer->filerStatus();
}
