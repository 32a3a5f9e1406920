// The header as a whole, and the ids that it holds.

#include "database/tables/header/header.h"

#include <memory>

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/legacy/legacy_fields.h"
#include "database/include/block_table.h"
#include "database/include/entity.h"
#include "database/include/extents.h"
#include "database/include/opened.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/host_hooks.h"
#include "database/tables/standard_names.h"

namespace {

using CurrentRecords = KxDbImpHeader::CurrentRecords;

constexpr int kUndoPlainValue = 0;
constexpr char kModule[] = "dbheader";

// Ties a current record to its index in the legacy state. Both directions of the hand-over use
// this list, so a record added here travels both ways. mlineStyle is left out because the legacy
// state holds it as an id, not as an index.
std::vector<KxDbLegacyFieldDesc<CurrentRecords>> currentRecordFields(KxDbLegacyState& legacy) {
    return {
        kxdbIndexField(&CurrentRecords::layer, legacy.layerIndex, KxDb::kLayerIndex,
                       legacy.currentDrawing),
        kxdbIndexField(&CurrentRecords::textStyle, legacy.textStyleIndex, KxDb::kTextStyleIndex,
                       legacy.currentDrawing),
        kxdbIndexField(&CurrentRecords::linetype, legacy.linetypeIndex, KxDb::kLinetypeIndex,
                       legacy.currentDrawing),
        kxdbIndexField(&CurrentRecords::dimStyle, legacy.dimStyleIndex, KxDb::kDimStyleIndex,
                       legacy.currentDrawing),
        kxdbIndexField(&CurrentRecords::viewport, legacy.viewportIndex, KxDb::kVXIndex,
                       legacy.currentDrawing),
    };
}

/// The record at a legacy index of the drawing, or else `stored`.
KxDbObjectId recordOrStored(int32_t index, KxDb::LegacyIndexKind kind, KxDbObjectId stored,
                            KxDbDatabase* database) {
    KxDbObjectId id;
    const Ozra::ErrorStatus status = kxdbLookupIdFromIndex(id, index, kind, database);
    return status == Ozra::eOk && id ? id : stored;
}

Ozra::ErrorStatus checkOpens(KxDbObjectId id) {
    return KxDbOpened<>(id, KxDb::kForRead).status();
}

// Both arguments are evaluated before the call, so a step passed as `second` runs even when
// `first` has already failed.
Ozra::ErrorStatus firstFailure(Ozra::ErrorStatus first, Ozra::ErrorStatus second) {
    return first != Ozra::eOk ? first : second;
}

void cutTexts(KxDbHeaderValues& values) {
    values.menu = values.menu.substr(0, KxDbHeaderValues::kMaxMenuLength);
    for (std::string* text :
         {&values.leadingText1, &values.leadingText2, &values.leadingText3, &values.leadingText4}) {
        *text = text->substr(0, KxDbHeaderValues::kMaxLeadingTextLength);
    }
}

}  // namespace

KxDbImpHeader::KxDbImpHeader(KxDbDatabase* database) : m_database(database) {
    m_values.unnamedShort2 = static_cast<short>(currentCodePage());
}

bool KxDbImpHeader::isCurrent() const {
    return legacyState() != nullptr;
}

// Null without a database, without its implementation object, or when that has no legacy context.
// The answer is looked up on each call and not kept, so the callers follow a drawing that becomes
// current or stops being so.
KxDbLegacyContext* KxDbImpHeader::currentContext() const {
    const KxDbImpDatabase* database = m_database ? m_database->imp() : nullptr;
    return database ? database->legacyContext() : nullptr;
}

KxDbLegacyState* KxDbImpHeader::legacyState() const {
    KxDbLegacyContext* context = currentContext();
    return context ? &kxdbLegacyStateOf(*context) : nullptr;
}

// While the drawing is current the engine's copy is in force, and m_values may lag behind it until
// captureLegacyGlobals runs. The reference points into one or the other, so do not keep it across
// a change of the current drawing.
const KxDbHeaderValues& KxDbImpHeader::values() const {
    const KxDbLegacyState* legacy = legacyState();
    return legacy ? legacy->header : m_values;
}

// Like the two setters below, writes the index for the engine and the id for this header. The
// status of the index lookup is not passed on.
Ozra::ErrorStatus KxDbImpHeader::setClayer(KxDbObjectId id) {
    if (KxDbLegacyState* legacy = legacyState())
        kxdbLookupIndexFromId(legacy->layerIndex, id, KxDb::kLayerIndex);
    m_current.layer = id;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setTextstyle(KxDbObjectId id) {
    if (KxDbLegacyState* legacy = legacyState())
        kxdbLookupIndexFromId(legacy->textStyleIndex, id, KxDb::kTextStyleIndex);
    m_current.textStyle = id;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setCeltype(KxDbObjectId id) {
    if (KxDbLegacyState* legacy = legacyState())
        kxdbLookupIndexFromId(legacy->linetypeIndex, id, KxDb::kLinetypeIndex);
    m_current.linetype = id;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHeader::setCmlstyleID(KxDbObjectId id) {
    if (KxDbLegacyState* legacy = legacyState()) legacy->mlineStyleId = id;
    m_current.mlineStyle = id;
    return Ozra::eOk;
}

// For a current drawing the engine's index wins, and the stored id serves only when that index
// gives no record. dimstyle and currentViewportId work the same way.
KxDbObjectId KxDbImpHeader::textStyleInForce() const {
    const KxDbLegacyState* legacy = legacyState();
    if (!legacy) return m_current.textStyle;
    return recordOrStored(legacy->textStyleIndex, KxDb::kTextStyleIndex, m_current.textStyle,
                          m_database);
}

KxDbObjectId KxDbImpHeader::dimstyle() const {
    const KxDbLegacyState* legacy = legacyState();
    if (!legacy) return m_current.dimStyle;
    return recordOrStored(legacy->dimStyleIndex, KxDb::kDimStyleIndex, m_current.dimStyle,
                          m_database);
}

Ozra::ErrorStatus KxDbImpHeader::setDimstyle(KxDbObjectId id) {
    if (KxDbLegacyState* legacy = legacyState()) {
        // Checked before anything changes, so a failure leaves both the index and the stored id as
        // they were. A drawing that is not current stores the id without this check.
        if (const auto status = checkOpens(id); status != Ozra::eOk) return status;

        int32_t& index = legacy->dimStyleIndex;
        // Saved before the lookup writes the new index, or undo would bring back the new value
        // instead of the old one.
        kxdbSaveVarForUndo(kUndoPlainValue, &index, sizeof index, 1);
        kxdbLookupIndexFromId(index, id, KxDb::kDimStyleIndex);
    }
    m_current.dimStyle = id;
    return Ozra::eOk;
}

KxDbObjectId KxDbImpHeader::currentViewportId() const {
    const KxDbLegacyState* legacy = legacyState();
    if (!legacy) return m_current.viewport;
    return recordOrStored(legacy->viewportIndex, KxDb::kVXIndex, m_current.viewport, m_database);
}

Ozra::ErrorStatus KxDbImpHeader::setCurrentViewportId(KxDbObjectId id) {
    if (KxDbLegacyState* legacy = legacyState()) {
        if (const auto status = checkOpens(id); status != Ozra::eOk) return status;
        kxdbLookupIndexFromId(legacy->viewportIndex, id, KxDb::kVXIndex);
    }
    m_current.viewport = id;
    return Ozra::eOk;
}

KxDbObjectId KxDbImpHeader::ucsname() const {
    return ucsnameOf(&KxDbHeaderValues::model);
}

KxDbObjectId KxDbImpHeader::pucsname() const {
    return ucsnameOf(&KxDbHeaderValues::paper);
}

Ozra::ErrorStatus KxDbImpHeader::setUcsname(KxDbObjectId id) {
    return setUcsnameOf(&KxDbHeaderValues::model, id);
}

Ozra::ErrorStatus KxDbImpHeader::setPucsname(KxDbObjectId id) {
    return setUcsnameOf(&KxDbHeaderValues::paper, id);
}

// The member pointer selects model or paper space, so one body serves both. A null name in force
// falls back to m_values; for a drawing that is not current the two are the same.
KxDbObjectId KxDbImpHeader::ucsnameOf(KxDbSpaceVars KxDbHeaderValues::*space) const {
    const KxDbObjectId inForce = (values().*space).ucsname;
    return inForce ? inForce : (m_values.*space).ucsname;
}

Ozra::ErrorStatus KxDbImpHeader::setUcsnameOf(KxDbSpaceVars KxDbHeaderValues::*space,
                                              KxDbObjectId id) {
    if (KxDbLegacyState* state = legacyState()) {
        // A null id is accepted and clears the name, so it skips the check.
        const Ozra::ErrorStatus status = id ? checkOpens(id) : Ozra::eOk;
        if (status != Ozra::eOk) return status;

        // The name is set both here and in m_values. Were m_values left alone, clearing the name
        // would have no effect, as ucsnameOf would fall back to the old id.
        KxDbObjectId& legacy = (state->header.*space).ucsname;
        kxdbSaveVarForUndo(kUndoPlainValue, &legacy, sizeof legacy, 1);
        legacy = id;
    }
    (m_values.*space).ucsname = id;
    return Ozra::eOk;
}

// Without an object the given id is taken; an object that has an id overrides the given one; an
// object without an id is added to the database, which supplies it. The field changes only after
// the checks have passed, so an error leaves it as it was.
Ozra::ErrorStatus KxDbImpHeader::adopt(KxDbObjectId& field, KxDbObjectId id, KxDbObject* object) {
    if (object) id = object->objectId();
    if (object && !id) {
        const Ozra::ErrorStatus status = m_database->imp()->addKxDbObject(id, object);
        if (status != Ozra::eOk) return status;
    }
    if (!id) return Ozra::eNullObjectPointer;
    if (id.database() != m_database) return Ozra::eWrongDatabase;

    field = id;
    if (KxDbLegacyState* legacy = legacyState()) legacy->tables = m_tables;
    return Ozra::eOk;
}

// KXDB_HEADER_TABLES expands this for the tables that it lists, so a table added there gets its
// setter here. The getter name comes with the list and is not used.
#define KXDB_TABLE(field, getter, setter)                                         \
    Ozra::ErrorStatus KxDbImpHeader::setter(KxDbObjectId id, KxDbObject* table) { \
        return adopt(m_tables.field, id, table);                                  \
    }
KXDB_HEADER_TABLES(KXDB_TABLE)
#undef KXDB_TABLE

Ozra::ErrorStatus KxDbImpHeader::setGroupDictionaryId(KxDbObjectId id, KxDbObject* dictionary) {
    return adopt(m_groupDictionary, id, dictionary);
}

Ozra::ErrorStatus KxDbImpHeader::setMLStyleDictionaryId(KxDbObjectId id, KxDbObject* dictionary) {
    return adopt(m_mlineStyleDictionary, id, dictionary);
}

Ozra::ErrorStatus KxDbImpHeader::setNamedObjectsDictionaryId(KxDbObjectId id,
                                                             KxDbObject* dictionary) {
    return adopt(m_namedObjectsDictionary, id, dictionary);
}

// Stores the extents of model space, from the kept measurement when there is one and otherwise by
// walking the entities. A failure to open or to iterate returns before the stored extents are
// touched.
Ozra::ErrorStatus KxDbImpHeader::updateExt() {
    // The read that filled the drawing measured its model space as it appended, and nothing has
    // changed since.
    if (const KxDbExtents* kept = m_database ? m_database->imp()->keptExtents().kept() : nullptr) {
        setExtmin(kept->minPoint());
        return setExtmax(kept->maxPoint());
    }

    KxDbOpened<KxDbBlockTable> blocks(m_tables.block, KxDb::kForRead);
    if (!blocks) return blocks.status();

    KxDbOpened<KxDbBlockTableRecord> space;
    space.openWith(
        [&](auto*& found) { return blocks->getAt(KxDb::kModelSpaceName, found, KxDb::kForRead); });
    // The table is needed only for the lookup, so it is closed before the walk over the entities.
    blocks.close();
    if (!space) return space.status();

    KxDbBlockTableRecordIterator* made = nullptr;
    if (const auto status = space->newIterator(made); status != Ozra::eOk) return status;

    KxDbExtents all;
    for (const std::unique_ptr<KxDbBlockTableRecordIterator> walk(made); !walk->done();
         walk->step()) {
        // Fresh in each round, so the previous entity's id cannot be taken for this one.
        KxDbObjectId id;
        walk->getEntityId(id);
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        // An entity that does not open or that gives no extents adds nothing to the total.
        KxDbExtents extents;
        if (entity && entity->getGeomExtents(extents) == Ozra::eOk) all.addExt(extents);
    }
    setExtmin(all.minPoint());
    return setExtmax(all.maxPoint());
}

Ozra::ErrorStatus KxDbImpHeader::restoreLegacyGlobals() const {
    return restoreLegacyGlobals(handOverContext());
}

// A failing step does not stop the ones after it: the first error is kept and returned at the end.
Ozra::ErrorStatus KxDbImpHeader::restoreLegacyGlobals(KxDbLegacyContext& context) const {
    KxDbLegacyState& legacy = kxdbLegacyStateOf(context);
    legacy.header = m_values;
    // Cuts only the engine's copy; m_values keeps the full texts.
    cutTexts(legacy.header);
    legacy.mlineStyleId = m_current.mlineStyle;

    Ozra::ErrorStatus status = kxdbDimVarsToLegacy(context, m_dimVars);
    // One by one: an id that leads nowhere must not leave another drawing's indexes in place.
    for (const auto& field : currentRecordFields(legacy)) {
        status = firstFailure(status, kxdbFieldsToLegacy(m_current, {&field, 1}));
    }
    return status;
}

Ozra::ErrorStatus KxDbImpHeader::captureLegacyGlobals() {
    return captureLegacyGlobals(handOverContext());
}

// The engine's values replace m_values, the dimension variables and the current records. The
// records are transferred even when the dimension variables fail.
Ozra::ErrorStatus KxDbImpHeader::captureLegacyGlobals(KxDbLegacyContext& context) {
    KxDbLegacyState& legacy = kxdbLegacyStateOf(context);
    m_values = legacy.header;
    const Ozra::ErrorStatus status = kxdbDimVarsFromLegacy(context, m_dimVars);
    return firstFailure(status, kxdbFieldsFromLegacy(m_current, currentRecordFields(legacy)));
}

KxDbLegacyContext& KxDbImpHeader::handOverContext() const {
    KxDbLegacyContext* context = currentContext();
    // Only a drawing that is current has values in the engine.
    if (!context) kxdbFatal(kModule);
    return *context;
}

Ozra::ErrorStatus KxDbImpHeader::copyFrom(const KxDbImpHeader& other) {
    m_values = other.values();
    m_dimVars = other.m_dimVars;
    // Overwrites only the KxDbDimVars part with the values in force; whatever else m_dimVars holds
    // keeps the copy made just above. In the other order the stored values would win.
    static_cast<KxDbDimVars&>(m_dimVars) = other.dimVarsInForce();
    m_handseed = other.m_handseed;
    m_current = other.m_current;
    // Has to follow the copy of m_current, which would otherwise overwrite it. The getters ask the
    // engine's indexes when `other` is current.
    m_current.dimStyle = other.dimstyle();
    m_current.viewport = other.currentViewportId();
    m_tables = other.m_tables;
    m_groupDictionary = other.m_groupDictionary;
    m_mlineStyleDictionary = other.m_mlineStyleDictionary;
    m_namedObjectsDictionary = other.m_namedObjectsDictionary;
    m_standardRecords = other.m_standardRecords;
    // Without this the engine would still hold the old values, and values() would go on answering
    // from them.
    if (isCurrent()) restoreLegacyGlobals();
    return Ozra::eOk;
}
