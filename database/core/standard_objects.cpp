// The tables, dictionaries and records that every drawing has: making them, and checking for them.

#include <cstdarg>
#include "database/core/database_impl.h"

#include "database/core/fatal.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/include/dictionary.h"
#include "database/include/host_services.h"
#include "database/include/mline_style.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/include/symbol_tables.h"
#include "database/tables/font_table.h"
#include "database/tables/new_record_defaults.h"
#include "database/tables/symbol_table_record_impl.h"
#include "database/tables/table_kinds_impl.h"
#include "database/tables/vx_table.h"

namespace {

// Builds the standard contents of a new drawing, and checks or completes those of a drawing that
// was read. Creation goes from containers to records to the spaces and the mline style, since
// later steps read ids that earlier ones left in the header. Two checking methods refuse a drawing
// with an error status and a message to the host, while two completing methods make what is absent
// and answer the names of what they made. The helpers share the header as their state: they take
// table ids from it and store new ids in it. Most creation failures go to kxdbRequire rather than
// back to the caller.
constexpr char kModule[] = "dbdbi";

constexpr char kStandardName[] = "STANDARD";
constexpr char kGroupsKey[] = "OZRA_GROUP";
constexpr char kMlineStylesKey[] = "OZRA_MLINESTYLE";
constexpr char kSolidLineDescription[] = "Solid line";
constexpr char kStandardFont[] = "txt";
constexpr uint16_t kLayerZeroColor = 7;
// Used with both signs, so the standard mline style gets elements at 0.5 and -0.5, 1.0 apart.
constexpr double kStandardMlineOffset = 0.5;

// Numbers that kxdbString turns into text. The text for kTableMissing is used as a format with one
// string argument, and that for kRecordMissing with two, the record's name before the table's. The
// other four are passed on as plain text.
enum Message {
    kTableMissing = 16172,
    kRecordMissing = 16173,
    kNamedObjectsMissing = 16174,
    kNamedObjectsOfWrongClass = 16175,
    kGroupsMissing = 16176,
    kMlineStylesMissing = 16177,
};

using IdSetter = Ozra::ErrorStatus (KxDbImpHeader::*)(KxDbObjectId, KxDbObject*);

// The setter gets a null id together with the new object, so it is the object that tells the
// header what to hold. The container stays open only until this function returns, so a caller can
// open it again by its id straight afterwards.
template <class Container>
void addContainer(KxDbImpHeader& header, IdSetter setId) {
    const KxDbOpened container(new Container);
    kxdbRequire(kModule, (header.*setId)({}, container.get()));
}

/// Leaves the record open. Without an index it is appended.
template <class Record>
Ozra::ErrorStatus addRecord(KxDbOpened<Record>& record, KxDbObjectId tableId, const char* name,
                            int index = KxDb::kUnknownTableIndex) {
    // A table that does not open ends the call before a record is made, and the caller's record
    // stays as it was.
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForWrite);
    if (!table) return table.status();

    record = KxDbOpened(new Record);
    // A record made by its class took the defaults of the current drawing.
    kxdbTakeNewRecordDefaults(*record, table->database());
    // The name is stored before the table gets the record, so that the record is already named
    // when it is added.
    record->KxDbSymbolTableRecord::imp()->storeName(name);
    if (index == KxDb::kUnknownTableIndex) return table->add(record.get());
    return table->imp()->addAt(index, record.get());
}

// For callers that cannot go on without the record. A caller that drops the result closes the
// record at the end of the statement; one that needs to set more properties keeps the result in a
// variable.
template <class Record>
KxDbOpened<Record> newRecord(KxDbObjectId tableId, const char* name,
                             int index = KxDb::kUnknownTableIndex) {
    KxDbOpened<Record> record;
    kxdbRequire(kModule, addRecord(record, tableId, name, index));
    return record;
}

// Appends the continuous linetype and notes its id in the header's standard records, where
// addRecords picks it up for layer zero. It answers a status instead of requiring success, because
// checkStandardRecords passes a failure on to its own caller.
Ozra::ErrorStatus addSolidLinetype(KxDbImpHeader& header) {
    KxDbOpened<KxDbLinetypeTableRecord> linetype;
    const auto status =
        addRecord(linetype, header.linetypeTableId(), KxDb::kContinuousLinetypeName);
    if (status != Ozra::eOk) return status;
    // Noted before the description is set, so the id is there even when the description's status
    // is an error.
    header.standardRecords().continuousLinetype = linetype->objectId();
    return linetype->setAsciiDescription(kSolidLineDescription);
}

// The dictionary is opened for write only for this call. The id answered is the one that setAt
// fills in for the new entry.
KxDbObjectId addEntry(KxDbObjectId dictionaryId, const char* key, KxDbObject* object) {
    const KxDbOpened<KxDbDictionary> dictionary(dictionaryId, KxDb::kForWrite);
    kxdbRequire(kModule, dictionary.status());
    KxDbObjectId id;
    kxdbRequire(kModule, dictionary->setAt(key, object, id));
    return id;
}

// The header must already name the named-objects dictionary. The new dictionary is closed on
// return, which lets addMlineStyles open it for write through addEntry.
KxDbObjectId addNamedDictionary(const KxDbImpHeader& header, const char* key) {
    const KxDbOpened dictionary(new KxDbDictionary);
    return addEntry(header.namedObjectsDictionaryId(), key, dictionary.get());
}

// The named-objects dictionary has to be set before the last line, which adds the group dictionary
// as an entry of it. The mline style dictionary is not made here but in addMlineStyles.
void addContainers(KxDbImpHeader& header) {
    addContainer<KxDbBlockTable>(header, &KxDbImpHeader::setBlockTableId);
    addContainer<KxDbLayerTable>(header, &KxDbImpHeader::setLayerTableId);
    addContainer<KxDbTextStyleTable>(header, &KxDbImpHeader::setTextStyleTableId);
    addContainer<KxDbFontTable>(header, &KxDbImpHeader::setFontTableId);
    addContainer<KxDbLinetypeTable>(header, &KxDbImpHeader::setLinetypeTableId);
    addContainer<KxDbViewTable>(header, &KxDbImpHeader::setViewTableId);
    addContainer<KxDbUCSTable>(header, &KxDbImpHeader::setUCSTableId);
    addContainer<KxDbViewportTable>(header, &KxDbImpHeader::setViewportTableId);
    addContainer<KxDbRegAppTable>(header, &KxDbImpHeader::setRegAppTableId);
    addContainer<KxDbDimStyleTable>(header, &KxDbImpHeader::setDimStyleTableId);
    addContainer<KxDbVXTable>(header, &KxDbImpHeader::setVXTableId);
    addContainer<KxDbDictionary>(header, &KxDbImpHeader::setNamedObjectsDictionaryId);
    kxdbRequire(kModule, header.setGroupDictionaryId(addNamedDictionary(header, kGroupsKey)));
}

// The by-block and by-layer linetypes go to indexes of their own through addAt, while the solid
// one is appended. By-layer becomes the current linetype, which addMlineStyles later gives to its
// elements.
void addLinetypes(KxDbImpHeader& header) {
    using Linetype = KxDbLinetypeTableRecord;
    const KxDbObjectId table = header.linetypeTableId();
    newRecord<Linetype>(table, KxDb::kByBlockLinetypeName, KxDb::kByBlockLinetypeIndex);
    header.setCeltype(
        newRecord<Linetype>(table, KxDb::kByLayerLinetypeName, KxDb::kByLayerLinetypeIndex)
            ->objectId());
    kxdbRequire(kModule, addSolidLinetype(header));
}

// Layer zero and the text style are made first and kept open, and get their properties once the
// linetypes exist. No dimension style is made here; addStandardDimStyle does that on request.
void addRecords(KxDbImpHeader& header, bool withActiveViewport) {
    const auto layer = newRecord<KxDbLayerTableRecord>(header.layerTableId(), KxDb::kLayerZeroName);
    const auto style =
        newRecord<KxDbTextStyleTableRecord>(header.textStyleTableId(), kStandardName);
    newRecord<KxDbRegAppTableRecord>(header.regAppTableId(), KxDb::kOwnApplicationName);
    if (withActiveViewport) {
        newRecord<KxDbViewportTableRecord>(header.viewportTableId(), KxDb::kActiveViewportName);
    }

    // Must come before the layer's linetype is set, because it fills in continuousLinetype;
    // earlier, the layer would not get the new linetype's id.
    addLinetypes(header);

    KxCmColor color;
    color.setColorIndex(kLayerZeroColor);
    layer->setLinetypeObjectId(header.standardRecords().continuousLinetype);
    layer->setColor(color);
    header.setClayer(layer->objectId());

    // Takes the header's text size as it is now, so a later change of the header does not reach
    // this style.
    style->setPriorSize(header.textsize());
    style->setXScale(1.0);
    style->setFileName(kStandardFont);
    header.setTextstyle(style->objectId());
}

void addSpaces(const KxDbImpHeader& header) {
    using Block = KxDbBlockTableRecord;
    newRecord<Block>(header.blockTableId(), KxDb::kPaperSpaceName, KxDb::kPaperSpaceIndex);
    newRecord<Block>(header.blockTableId(), KxDb::kModelSpaceName, KxDb::kModelSpaceIndex);
}

// Needs the named-objects dictionary and the current linetype in the header. Besides adding the
// dictionary and its one style, it makes that style the current one, also when it is called to
// complete a drawing that was read.
void addMlineStyles(KxDbImpHeader& header) {
    const KxDbObjectId styles = addNamedDictionary(header, kMlineStylesKey);
    kxdbRequire(kModule, header.setMLStyleDictionaryId(styles));

    const KxDbOpened style(new KxDbMlineStyle);
    style->initMlineStyle();
    style->setName(kStandardName);
    // The style joins the dictionary before it gets its elements, and stays open for write access
    // through the local variable meanwhile.
    header.setCmlstyleID(addEntry(styles, kStandardName, style.get()));

    KxCmColor byLayer;
    byLayer.setColorIndex(KxDb::kColorByLayer);
    for (const double offset : {kStandardMlineOffset, -kStandardMlineOffset}) {
        // Receives the new element's index, which nothing here needs; it starts afresh for each of
        // the two elements.
        int index = 0;
        kxdbRequire(kModule, style->addElement(index, offset, byLayer, header.celtype()));
    }
}

/// The checks follow a DXF read, and tell the host with the reader's other messages.
void tellReader(const char* format, ...) {
    // Without a host the message is dropped, and the check still answers its error status.
    KxDbHostApplicationServices* host = kxdbHostApplicationServices();
    if (!host) return;
    va_list arguments;
    va_start(arguments, format);
    host->dxfinMessage(format, arguments);
    va_end(arguments);
}

// Hands the status back so that a check can report and return in one statement. The arguments go
// through C varargs to a format that comes from the resources, so their number, order and types
// must fit that text; the compiler cannot check them.
template <class... Arguments>
Ozra::ErrorStatus report(Ozra::ErrorStatus status, Message message, Arguments... arguments) {
    tellReader(kxdbString(message), arguments...);
    return status;
}

Ozra::ErrorStatus reportMissingDictionary(Message message) {
    // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
    tellReader("%s", kxdbString(message));
    return Ozra::eMissingStandardDictionary;
}

// False has two meanings: the table has no such record, or the table did not open. Callers that
// would add the record must first make sure that the table is there.
bool hasRecord(KxDbObjectId tableId, const char* name) {
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    return table && table->has(name);
}

// Stops at the first table that fails, so one message is reported even when several are absent. A
// table that does not open and one of another class give the same message; the name in the list
// serves only that message.
Ozra::ErrorStatus checkTables(const KxDbTableIds& ids) {
    const struct {
        KxDbObjectId id;
        const KxRxClass* tableClass;
        const char* name;
    } tables[] = {
        {ids.view, KxDbViewTable::desc(), "VIEW"},
        {ids.ucs, KxDbUCSTable::desc(), "UCS"},
        {ids.block, KxDbBlockTable::desc(), "BLOCK_RECORD"},
        {ids.linetype, KxDbLinetypeTable::desc(), "LTYPE"},
        {ids.viewport, KxDbViewportTable::desc(), "VPORT"},
        {ids.dimStyle, KxDbDimStyleTable::desc(), "DIM"},
        {ids.regApp, KxDbRegAppTable::desc(), "APPID"},
        {ids.layer, KxDbLayerTable::desc(), "LAYER"},
        {ids.textStyle, KxDbTextStyleTable::desc(), "TEXT"},
        {ids.font, KxDbFontTable::desc(), "FONT"},
        {ids.vx, KxDbVXTable::desc(), "VX"},
    };
    for (const auto& [id, tableClass, name] : tables) {
        const KxDbOpened<> table(id, KxDb::kForRead);
        if (!table || !table->isKindOf(tableClass)) {
            return report(Ozra::eMissingStandardDictionary, kTableMissing, name);
        }
    }
    return Ozra::eOk;
}

// Runs after checkTables, so that a false answer from hasRecord means an absent record and not an
// absent table. The solid linetype is not in the list, because checkStandardRecords adds it
// instead of refusing the drawing.
Ozra::ErrorStatus checkRequiredRecords(const KxDbTableIds& ids) {
    const struct {
        KxDbObjectId tableId;
        const char* tableName;
        const char* name;
    } records[] = {
        {ids.regApp, "APPID", KxDb::kOwnApplicationName},
        {ids.layer, "LAYER", KxDb::kLayerZeroName},
        {ids.linetype, "LTYPE", KxDb::kByLayerLinetypeName},
        {ids.linetype, "LTYPE", KxDb::kByBlockLinetypeName},
        {ids.block, "BLOCK_RECORD", KxDb::kModelSpaceName},
        {ids.block, "BLOCK_RECORD", KxDb::kPaperSpaceName},
    };
    for (const auto& [tableId, tableName, name] : records) {
        if (!hasRecord(tableId, name)) {
            return report(Ozra::eMissingStandardTableOrRecord, kRecordMissing, name, tableName);
        }
    }
    return Ozra::eOk;
}

// Lets the table's implementation do its work on the records after a read; a table that does not
// open counts as missing.
Ozra::ErrorStatus postReadRecords(KxDbObjectId tableId) {
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    return table ? table->imp()->postReadRecords() : Ozra::eMissingStandardTableOrRecord;
}

/// Makes the container when the header names none. A container of the wrong class stays, for
/// the check to refuse.
template <class Container>
void addMissingContainer(KxDbImpHeader& header, KxDbObjectId id, IdSetter setId, const char* name,
                         std::vector<std::string>& made) {
    // An id that is set is left alone whatever it refers to, and adds nothing to the list.
    if (id) return;
    addContainer<Container>(header, setId);
    made.emplace_back(name);
}

// The font and VX tables are not among these, although checkTables asks for them;
// createEmptyTables is what makes those two on their own.
void addMissingTables(KxDbImpHeader& header, std::vector<std::string>& made) {
    const KxDbTableIds& ids = header.tableIds();
    addMissingContainer<KxDbViewTable>(header, ids.view, &KxDbImpHeader::setViewTableId,
                                       "VIEW table", made);
    addMissingContainer<KxDbUCSTable>(header, ids.ucs, &KxDbImpHeader::setUCSTableId, "UCS table",
                                      made);
    addMissingContainer<KxDbBlockTable>(header, ids.block, &KxDbImpHeader::setBlockTableId,
                                        "BLOCK_RECORD table", made);
    addMissingContainer<KxDbLinetypeTable>(header, ids.linetype, &KxDbImpHeader::setLinetypeTableId,
                                           "LTYPE table", made);
    addMissingContainer<KxDbViewportTable>(header, ids.viewport, &KxDbImpHeader::setViewportTableId,
                                           "VPORT table", made);
    addMissingContainer<KxDbDimStyleTable>(header, ids.dimStyle, &KxDbImpHeader::setDimStyleTableId,
                                           "DIMSTYLE table", made);
    addMissingContainer<KxDbRegAppTable>(header, ids.regApp, &KxDbImpHeader::setRegAppTableId,
                                         "APPID table", made);
    addMissingContainer<KxDbLayerTable>(header, ids.layer, &KxDbImpHeader::setLayerTableId,
                                        "LAYER table", made);
    addMissingContainer<KxDbTextStyleTable>(
        header, ids.textStyle, &KxDbImpHeader::setTextStyleTableId, "STYLE table", made);
}

/// Only into a table of the right class.
template <class Table, class Record>
void addMissingRecord(KxDbObjectId tableId, const char* name, int index,
                      std::vector<std::string>& made) {
    // The peek has to come first: hasRecord is also false for a table that does not open, and
    // newRecord would then fail its requirement.
    if (!kxdbPeek<Table>(tableId) || hasRecord(tableId, name)) return;
    newRecord<Record>(tableId, name, index);
    made.push_back(std::string(name) + " record");
}

// Separate from addMissingRecord because the layer also needs a color and a linetype. Unlike
// addRecords, it leaves the header's current layer as it is.
void addMissingLayerZero(KxDbImpHeader& header, std::vector<std::string>& made) {
    const KxDbObjectId tableId = header.layerTableId();
    if (!kxdbPeek<KxDbLayerTable>(tableId) || hasRecord(tableId, KxDb::kLayerZeroName)) return;
    const auto layer = newRecord<KxDbLayerTableRecord>(tableId, KxDb::kLayerZeroName);
    KxCmColor color;
    color.setColorIndex(kLayerZeroColor);
    layer->setColor(color);
    KxDbObjectId solid;
    // Looked up by name in the table, so a linetype that came with the drawing is found as well as
    // one that was just added. Where there is none, the id stays null and the layer keeps the
    // linetype it was made with.
    if (const auto* linetypes = kxdbPeek<KxDbSymbolTable>(header.linetypeTableId()))
        linetypes->imp()->getIdByName(KxDb::kContinuousLinetypeName, solid);
    if (solid) layer->setLinetypeObjectId(solid);
    made.push_back(std::string(KxDb::kLayerZeroName) + " layer");
}

// The solid linetype must be added before layer zero, which looks it up by name. It is the one
// record made here that does not appear in the list of what was made.
void addMissingRecords(KxDbImpHeader& header, std::vector<std::string>& made) {
    constexpr int kAppended = KxDb::kUnknownTableIndex;
    const KxDbTableIds& ids = header.tableIds();
    addMissingRecord<KxDbRegAppTable, KxDbRegAppTableRecord>(ids.regApp, KxDb::kOwnApplicationName,
                                                             kAppended, made);
    // Layer 0 draws with the solid linetype.
    if (kxdbPeek<KxDbLinetypeTable>(ids.linetype) &&
        !hasRecord(ids.linetype, KxDb::kContinuousLinetypeName)) {
        kxdbRequire(kModule, addSolidLinetype(header));
    }
    addMissingLayerZero(header, made);
    addMissingRecord<KxDbLinetypeTable, KxDbLinetypeTableRecord>(
        ids.linetype, KxDb::kByBlockLinetypeName, KxDb::kByBlockLinetypeIndex, made);
    addMissingRecord<KxDbLinetypeTable, KxDbLinetypeTableRecord>(
        ids.linetype, KxDb::kByLayerLinetypeName, KxDb::kByLayerLinetypeIndex, made);
    addMissingRecord<KxDbBlockTable, KxDbBlockTableRecord>(ids.block, KxDb::kPaperSpaceName,
                                                           KxDb::kPaperSpaceIndex, made);
    addMissingRecord<KxDbBlockTable, KxDbBlockTableRecord>(ids.block, KxDb::kModelSpaceName,
                                                           KxDb::kModelSpaceIndex, made);
}

}  // namespace

// The answer is always eOk, since the steps that make the objects report failure through
// kxdbRequire.
Ozra::ErrorStatus KxDbImpDatabase::initContents(bool withActiveViewport) {
    makeHandleTable();
    createStandardObjects(withActiveViewport);
    return Ozra::eOk;
}

// The order matters: the records need the tables, and the mline style needs the named-objects
// dictionary from the first step and the current linetype from the second.
void KxDbImpDatabase::createStandardObjects(bool withActiveViewport) {
    addContainers(m_header);
    addRecords(m_header, withActiveViewport);
    addSpaces(m_header);
    addMlineStyles(m_header);
}

// Makes only the font and VX tables and leaves the header's other table and dictionary ids alone.
// The completing methods can later make the others where they are still absent.
Ozra::ErrorStatus KxDbImpDatabase::createEmptyTables() {
    makeHandleTable();
    addContainer<KxDbFontTable>(m_header, &KxDbImpHeader::setFontTableId);
    addContainer<KxDbVXTable>(m_header, &KxDbImpHeader::setVXTableId);
    return Ozra::eOk;
}

// Does not look for a style of that name first, and hands any failure to the caller.
Ozra::ErrorStatus KxDbImpDatabase::addStandardDimStyle() {
    KxDbOpened<KxDbDimStyleTableRecord> style;
    return addRecord(style, m_header.dimStyleTableId(), kStandardName);
}

// The block and dimension style tables finish their work after the read before any dictionary is
// looked at, and a failure there returns without a message from this method. The group dictionary
// is tested only for its entry, while the mline style dictionary must also open as a dictionary.
Ozra::ErrorStatus KxDbImpDatabase::checkStandardObjects() {
    Ozra::ErrorStatus status = postReadRecords(m_header.blockTableId());
    if (status == Ozra::eOk) status = postReadRecords(m_header.dimStyleTableId());
    if (status != Ozra::eOk) return status;

    const KxDbOpened<KxDbDictionary> named(m_header.namedObjectsDictionaryId(), KxDb::kForRead);
    if (!named) {
        // Tells a dictionary id that refers to another kind of object from one that does not open
        // at all; the status returned is the same, only the message differs.
        const bool isOtherClass = named.status() == Ozra::eNotThatKindOfClass;
        return reportMissingDictionary(isOtherClass ? kNamedObjectsOfWrongClass
                                                    : kNamedObjectsMissing);
    }
    if (!named->has(kGroupsKey)) return reportMissingDictionary(kGroupsMissing);

    KxDbObjectId stylesId;
    // The status is not looked at: without the entry the id stays null, opening it fails, and the
    // next test reports the dictionary as missing.
    named->getAt(kMlineStylesKey, stylesId);
    const KxDbOpened<KxDbDictionary> styles(stylesId, KxDb::kForRead);
    if (!styles) return reportMissingDictionary(kMlineStylesMissing);
    // The engine takes the current style by the name that the file's header gave it.
    if (KxDbLegacyState* legacy = ownLegacyState()) {
        styles->getAt(legacy->mlineStyleName.c_str(), legacy->mlineStyleId);
    }
    return Ozra::eOk;
}

// Absent tables and most absent records are refused, but the solid linetype and the standard text
// style are added quietly. Each step runs only while the status is eOk, so the layers' work after
// the read happens last, on a drawing that has passed everything before it.
Ozra::ErrorStatus KxDbImpDatabase::checkStandardRecords() {
    const KxDbTableIds& tables = m_header.tableIds();
    Ozra::ErrorStatus status = checkTables(tables);
    if (status == Ozra::eOk) status = checkRequiredRecords(tables);

    if (status == Ozra::eOk && !hasRecord(tables.linetype, KxDb::kContinuousLinetypeName)) {
        status = addSolidLinetype(m_header);
    }
    if (status == Ozra::eOk && !hasRecord(tables.textStyle, kStandardName)) {
        KxDbOpened<KxDbTextStyleTableRecord> style;
        status = addRecord(style, tables.textStyle, kStandardName);
    }
    return status == Ozra::eOk ? postReadRecords(tables.layer) : status;
}

// Tables come first, so that the records have somewhere to go. For a drawing without a layer
// table, the list gets "LAYER table" and then the entry for layer zero, which a new table lacks.
std::vector<std::string> KxDbImpDatabase::addMissingStandardRecords() {
    std::vector<std::string> made;
    addMissingTables(m_header, made);
    addMissingRecords(m_header, made);
    return made;
}

// When the header names no named-objects dictionary, the new one is empty, so the list becomes
// "named-object dictionary", "OZRA_GROUP", "OZRA_MLINESTYLE". When both entries exist, nothing is
// made and the list is empty.
std::vector<std::string> KxDbImpDatabase::addMissingStandardDictionaries() {
    std::vector<std::string> made;
    addMissingContainer<KxDbDictionary>(m_header, m_header.namedObjectsDictionaryId(),
                                        &KxDbImpHeader::setNamedObjectsDictionaryId,
                                        "named-object dictionary", made);
    const auto* named = kxdbPeek<KxDbDictionary>(m_header.namedObjectsDictionaryId());
    // Reached with null when the header's id refers to something that is not a dictionary; it is
    // left in place and no entries are added.
    if (!named) return made;
    if (!named->has(kGroupsKey)) {
        kxdbRequire(kModule,
                    m_header.setGroupDictionaryId(addNamedDictionary(m_header, kGroupsKey)));
        made.emplace_back(kGroupsKey);
    }
    if (!named->has(kMlineStylesKey)) {
        addMlineStyles(m_header);
        made.emplace_back(kMlineStylesKey);
    }
    return made;
}
