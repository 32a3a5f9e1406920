/*
 * Reads the tables in two passes over the same section. The first finds the application table and
 * makes it and its records from names and handles alone; the reader then goes back to the start,
 * and the second pass reads each table in file order, filling the applications already made. Both
 * passes share one filer, whose status tells a normal end from a failure wherever a loop merely
 * stops. Once the section is read, kxdbDxfCheckTables completes the standard records and only then
 * makes the drawing current in the legacy engine.
 */
#include "database/fileio/dxf/class_tables.h"

#include "database/fileio/dxf/engine_link.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/include/symbol_tables.h"
#include "database/tables/linetype_record_impl.h"
#include "database/tables/symbol_table_impl.h"

namespace {

// Serves both as the table's name and as the type of its records.
constexpr char kApplications[] = "APPID";
constexpr char kSolidLineDescription[] = "Solid line";

// Ties a table's name in the file to its class and to the header method that takes the finished
// table's id. The name is also the type expected of the table's records.
struct TableKind {
    const char* name;
    KxRxClass* (*tableClass)();
    Ozra::ErrorStatus (KxDbImpHeader::*adopt)(KxDbObjectId, KxDbObject*);
};

// The application table is left out on purpose of this lookup: readNamedTable sends it to
// readApplications. The order here does not matter, as the file decides the order of reading.
constexpr TableKind kTableKinds[] = {
    {"LAYER", KxDbLayerTable::desc, &KxDbImpHeader::setLayerTableId},
    {"LTYPE", KxDbLinetypeTable::desc, &KxDbImpHeader::setLinetypeTableId},
    {"STYLE", KxDbTextStyleTable::desc, &KxDbImpHeader::setTextStyleTableId},
    {"VIEW", KxDbViewTable::desc, &KxDbImpHeader::setViewTableId},
    {"VPORT", KxDbViewportTable::desc, &KxDbImpHeader::setViewportTableId},
    {"UCS", KxDbUCSTable::desc, &KxDbImpHeader::setUCSTableId},
    {"DIMSTYLE", KxDbDimStyleTable::desc, &KxDbImpHeader::setDimStyleTableId},
    {"BLOCK_RECORD", KxDbBlockTable::desc, &KxDbImpHeader::setBlockTableId},
};

/// Reads the group 0 of the next record. False at ENDTAB, and after a failure.
bool nextRecord(KxDbDxfInFileFiler& filer, const char* recordType) {
    resbuf group;
    if (!filer.nextGroup(group)) return false;
    if (group.code != KxDb::kDxfObjectType) {
        filer.fail(Ozra::eBadDxfSequence, KxDxf::kRecordExpected);
        return false;
    }
    const std::string_view type = group.text();
    // The type group is used up here, so the caller goes on with the record's own groups.
    if (type == recordType) return true;
    // ENDTAB leaves the filer's status untouched, while another type makes it fail. Callers get
    // false for both and have to ask filerStatus after their loop.
    if (type != "ENDTAB")
        filer.fail(Ozra::eBadDxfSequence, KxDxf::kWrongRecordName, recordType, group.text());
    return false;
}

/// Takes a record that its table has refused out of the drawing again.
void discard(KxDbOpened<>& record) {
    // Unbinding goes through the holder and so has to come before the close. It is needed because
    // the record already claimed its handle when it was read or made.
    record->imp()->unbindStub();
    record.close();
}

// Applications. Extended data anywhere in the section may name one, so they are made first.

/// Makes a table or a record from its name and its handle alone.
Ozra::ErrorStatus kxdbDxfCreateWithHandle(const KxRxClass* rxClass, KxDbDxfInFileFiler& filer,
                                          std::string& name, KxDbOpened<>& object) {
    KxDbHandle handle;
    // Runs up to the next group 0 and picks out only the name and the handle. The other groups
    // wait for the second pass, when the applications they may name exist.
    for (resbuf group; filer.nextGroup(group) && group.code != KxDb::kDxfObjectType;) {
        if (group.code == KxDb::kDxfName) name = group.text();
        if (group.code == KxDb::kDxfHandle) handle = group.text();
    }
    // The group 0 that ended the loop belongs to the next record, and nextRecord must see it
    // again.
    if (filer.pushBackItem() != Ozra::eOk) return filer.filerStatus();
    if (handle.isNull()) kxdbDxfGiveFreshHandle(filer.state(), handle);
    object = KxDbOpened<>(static_cast<KxDbObject*>(rxClass->create()));
    return kxdbDxfClaimHandle(handle, object, filer);
}

// True leaves the reader just behind the table's name, ready for kxdbDxfCreateWithHandle. False
// covers both the end of the section and a failure, which the filer's status tells apart.
bool findApplicationTable(KxDbDxfInFileFiler& filer) {
    for (resbuf group; filer.nextGroup(group);) {
        // Only a group 0 is compared, as the same words could be plain values in other groups. The
        // view may point into the group, so it is not used once the next group has been read
        // below.
        const std::string_view type = group.code == KxDb::kDxfObjectType ? group.text() : "";
        if (type == "ENDSEC") return false;
        if (type != "TABLE" || !filer.nextGroup(group)) continue;
        if (group.code != KxDb::kDxfName) {
            filer.fail(Ozra::eBadDxfSequence, KxDxf::kOtherGroupExpected, KxDb::kDxfName,
                       group.code);
        } else if (group.text() == std::string_view(kApplications)) {
            return true;
        }
    }
    return false;
}

Ozra::ErrorStatus kxdbDxfPrescanAppIds(KxDbDxfInFileFiler& filer) {
    // A file without applications gets the table made after the section.
    if (!findApplicationTable(filer)) return filer.filerStatus();
    std::string name;
    KxDbOpened<> table;
    Ozra::ErrorStatus status = kxdbDxfCreateWithHandle(KxDbRegAppTable::desc(), filer, name, table);
    // The header learns of the table before its records are read; readApplications later opens it
    // through this id.
    if (status == Ozra::eOk) status = filer.state().header.setRegAppTableId(table->objectId());

    while (status == Ozra::eOk && nextRecord(filer, kApplications)) {
        KxDbOpened<> object;
        // The name is assigned only if the record has one, so without this a nameless record would
        // take over the name before it.
        name.clear();
        status = kxdbDxfCreateWithHandle(KxDbRegAppTableRecord::desc(), filer, name, object);
        if (status != Ozra::eOk) break;
        KxDbSymbolTableRecord* record = KxDbSymbolTableRecord::cast(object.get());
        // The name has to be stored before the table is asked to take the record, because nothing
        // else has named it yet.
        record->imp()->storeName(kxdbUpperCaseName(name.c_str()));
        status = KxDbSymbolTable::cast(table.get())->imp()->addExisting(record);
        // Any refusal, a duplicate included, ends this pass, unlike in kxdbDxfReadTableRecords,
        // where a duplicate is dropped and reading goes on.
        if (status != Ozra::eOk) discard(object);
    }
    return status == Ozra::eOk ? filer.filerStatus() : status;
}

// Second pass over the records: each is looked up by its name and filled, none is made. The name
// is found ahead of the read, so that dxfIn still gets the record from its beginning.
Ozra::ErrorStatus kxdbDxfFillAppIds(KxDbDxfInFileFiler& filer, const KxDbSymbolTable& table) {
    resbuf name;
    while (nextRecord(filer, kApplications) && filer.findGroupAhead(KxDb::kDxfName, &name)) {
        KxDbOpened<KxDbSymbolTableRecord> record;
        record.openWith(
            [&](auto*& found) { return table.getAt(name.text(), found, KxDb::kForWrite); });
        // Freed only now, since the lookup above still needed the text.
        kxdbFreeResBufContents(&name);
        const Ozra::ErrorStatus status = record ? record->dxfIn(&filer) : record.status();
        if (status != Ozra::eOk) return filer.fail(status, KxDxf::kObjectNotCreated, kApplications);
    }
    return filer.filerStatus();
}

// Relies on the first pass having given the header its application table.
Ozra::ErrorStatus readApplications(KxDbDxfInFileFiler& filer) {
    const KxDbOpened<KxDbSymbolTable> table(filer.state().header.regAppTableId(), KxDb::kForWrite);
    const Ozra::ErrorStatus status = table ? table->dxfIn(&filer) : table.status();
    if (status != Ozra::eOk) return filer.fail(status, KxDxf::kObjectNotCreated, kApplications);
    return kxdbDxfFillAppIds(filer, *table);
}

// The other tables.

/// The solid linetype has the index 0, whether or not the file lists it first.
Ozra::ErrorStatus addLinetype(KxDbImpSymbolTable& table, KxDbLinetypeTableRecord* record) {
    const std::string& name = record->imp()->storedName();
    // The two special linetypes go to fixed indices wherever the file lists them. The table is
    // asked first, so a second one is answered as a duplicate and not placed over the first.
    for (const auto& [specialName, index] :
         {std::pair(KxDb::kByBlockLinetypeName, KxDb::kByBlockLinetypeIndex),
          std::pair(KxDb::kByLayerLinetypeName, KxDb::kByLayerLinetypeIndex)}) {
        if (name != specialName) continue;
        return table.has(specialName) ? Ozra::eDuplicateRecordName : table.addAt(index, record);
    }
    if (table.count() > 0) return table.addExisting(record);
    // A first record that is the solid linetype itself, without dashes, takes index 0 directly.
    if (name == KxDb::kContinuousLinetypeName && record->imp()->dashes.empty())
        return table.addAt(0, record);

    // Another linetype came first, so a solid one is made for index 0 and the record is added
    // behind it. If a dashed linetype opens the table, the made one gets 0 and the dashed one
    // follows.
    const KxDbOpened solid(new KxDbLinetypeTableRecord);
    solid->imp()->storeName(KxDb::kContinuousLinetypeName);
    solid->setAsciiDescription(kSolidLineDescription);
    const Ozra::ErrorStatus status = table.addAt(0, solid.get());
    return status == Ozra::eOk ? table.addExisting(record) : status;
}

// Chooses the place by class and name: linetypes have their own rules, the paper and model space
// blocks get fixed indices, and other records are added in file order.
Ozra::ErrorStatus addRecord(KxDbImpSymbolTable& table, KxDbSymbolTableRecord* record) {
    if (auto* linetype = KxDbLinetypeTableRecord::cast(record)) return addLinetype(table, linetype);
    if (KxDbBlockTableRecord::cast(record)) {
        const std::string& name = record->imp()->storedName();
        if (name == KxDb::kPaperSpaceName) return table.addAt(KxDb::kPaperSpaceIndex, record);
        if (name == KxDb::kModelSpaceName) return table.addAt(KxDb::kModelSpaceIndex, record);
    }
    return table.addExisting(record);
}

Ozra::ErrorStatus kxdbDxfReadTableRecords(KxDbDxfInFileFiler& filer, KxDbImpSymbolTable& table,
                                          const char* recordType) {
    auto* const recordClass = const_cast<KxRxClass*>(table.recordClass());
    while (nextRecord(filer, recordType)) {
        KxDbOpened<> object;
        if (kxdbDxfReadObject(recordClass, recordType, filer, true, object) != Ozra::eOk) break;
        KxDbSymbolTableRecord* record = KxDbSymbolTableRecord::cast(object.get());
        const Ozra::ErrorStatus status = record ? addRecord(table, record) : Ozra::eWrongObjectType;
        // A duplicate costs only itself: the record already in the table stays, and reading goes
        // on. The record is not null here, since a null one gets eWrongObjectType.
        if (status == Ozra::eDuplicateRecordName) {
            kxdbDxfReport(KxDxf::kDuplicateRecord, record->imp()->storedName().c_str(), recordType);
            discard(object);
        } else if (status != Ozra::eOk) {
            filer.fail(status, KxDxf::kObjectNotAdded);
        }
    }
    return filer.filerStatus();
}

Ozra::ErrorStatus readTable(KxDbDxfInFileFiler& filer, const TableKind& kind) {
    KxDbOpened<> object;
    Ozra::ErrorStatus status = kxdbDxfReadObject(kind.tableClass(), kind.name, filer, true, object);
    if (status != Ozra::eOk) return status;
    KxDbSymbolTable* table = KxDbSymbolTable::cast(object.get());
    // Adoption by the header comes between the table's own groups and its records, so the table
    // belongs to the drawing before the first record is added.
    status = table ? (filer.state().header.*kind.adopt)(table->objectId(), nullptr)
                   : Ozra::eWrongObjectType;
    if (status != Ozra::eOk) return filer.fail(status, KxDxf::kObjectNotAdded);
    return kxdbDxfReadTableRecords(filer, *table->imp(), kind.name);
}

Ozra::ErrorStatus skipToNextTable(KxDbDxfInFileFiler& filer, const std::string& name) {
    kxdbDxfReport(KxDxf::kTableSkipped, name.c_str());
    for (resbuf group; filer.nextGroup(group);) {
        if (group.code == KxDb::kDxfObjectType && group.text() == std::string_view("TABLE")) {
            // Pushed back so that the loop in kxdbDxfReadTables meets the TABLE group as usual.
            return filer.pushBackItem();
        }
    }
    return filer.reportError();
}

Ozra::ErrorStatus readNamedTable(KxDbDxfInFileFiler& filer, const std::string& name) {
    const auto* kind = std::ranges::find(kTableKinds, name, &TableKind::name);
    const bool isApplications = name == kApplications;
    // Applications are not in the list, so kind is the end for them too and must not be followed;
    // the flag is therefore tested first here and below.
    if (!isApplications && kind == std::end(kTableKinds)) return skipToNextTable(filer, name);
    if ((isApplications ? readApplications(filer) : readTable(filer, *kind)) == Ozra::eOk)
        return Ozra::eOk;
    kxdbDxfReport(KxDxf::kBadTable, name.c_str());
    return filer.reportError();
}

template <class... Arguments>
Ozra::ErrorStatus badSequence(KxDxf::Message message, Arguments... arguments) {
    kxdbDxfReport(message, arguments...);
    return Ozra::eBadDxfSequence;
}

}  // namespace

Ozra::ErrorStatus kxdbDxfReadTables(KxDbDxfReadState& state) {
    const KxDbDxfReaderOps::Position start = state.reader.tell();
    KxDbDxfInFileFiler filer(state);
    if (kxdbDxfPrescanAppIds(filer) != Ozra::eOk) {
        // The failure may come from the header or the table and not from the filer, which then has
        // nothing of its own to report.
        if (!filer.isOk()) filer.reportError();
        return badSequence(KxDxf::kBadTable, kApplications);
    }
    // The first pass stopped somewhere inside the section or at its end. Both the reader's
    // position and the filer have to be set back before the tables can be read from the start.
    state.reader.seek(start);
    filer.resume();

    // Each table's reader uses up its ENDTAB, so only a group 0 with TABLE or ENDSEC may stand
    // here. The loop ends without ENDSEC only when no further group can be read, which is an
    // error.
    for (resbuf group; filer.nextGroup(group);) {
        if (group.code != KxDb::kDxfObjectType)
            return badSequence(KxDxf::kTableStartExpected, group.code);
        const std::string_view type = group.text();
        if (type == "ENDSEC") return Ozra::eOk;
        if (type != "TABLE") return badSequence(KxDxf::kTableExpected, group.text());
        if (!filer.nextGroup(group)) break;
        if (group.code != KxDb::kDxfName)
            return badSequence(KxDxf::kOtherGroupExpected, KxDb::kDxfName, group.code);
        if (const auto status = readNamedTable(filer, group.text()); status != Ozra::eOk)
            return status;
    }
    return filer.reportError();
}

void kxdbDxfReportMade(KxDbDxfReadState& state, const std::vector<std::string>& made) {
    for (const std::string& name : made) {
        // The key joins a fixed prefix to the name, so the same name on a later call stays silent.
        if (state.reader.isFirstOfKind("made " + name))
            kxdbDxfReport(KxDxf::kStandardContentsMade, name.c_str());
    }
}

Ozra::ErrorStatus kxdbDxfCheckTables(KxDbDxfReadState& state) {
    kxdbDxfReportMade(state, state.database.addMissingStandardRecords());
    // Checked after the additions, so only what could not be added leads to an error. In that case
    // the engine is not attached.
    const Ozra::ErrorStatus status = state.database.checkStandardRecords();
    if (status != Ozra::eOk) return status;
    kxdbDxfAttachEngine(state.context(), state.database);
    kxdbDxfReloadEngineCaches(state.context());
    return Ozra::eOk;
}
