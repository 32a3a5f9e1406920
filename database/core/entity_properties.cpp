// The colour, layer, linetype, linetype scale and visibility of an entity.

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/object_extras.h"
#include "database/core/peek.h"
#include "database/include/dwg_filer.h"
#include "database/include/layer_table.h"
#include "database/include/linetype_table.h"
#include "database/include/memory.h"
#include "database/include/opened.h"
#include "database/tables/symbol_table_record_impl.h"

namespace {

enum UndoOpcode : int16_t {
    kUndoColor = 1,
    kUndoLayer = 2,
    kUndoLinetype = 3,
    kUndoLinetypeScale = 4,
    kUndoVisibility = 5,
};

constexpr uint16_t kColorIndexMask = 0x1FF;
constexpr uint8_t kInvisibleBit = 0x1;
constexpr uint8_t kInvisibilityMask = 0x3;

/// A file can supply any id, so one that names no such record gives the fallback.
template <class Record>
std::string nameOf(KxDbObjectId id, const char* fallback) {
    const Record* record = kxdbPeek<Record>(id);
    const char* name = nullptr;
    return record && record->getName(name) == Ozra::eOk && name ? name : fallback;
}

char* copyOf(const std::string& text) {
    char* copy = nullptr;
    newString(text.c_str(), copy);
    return copy;
}

template <class Record>
Ozra::ErrorStatus checkRecordId(KxDbObjectId id, bool mayBeErased) {
    const Ozra::ErrorStatus status = KxDbOpened<Record>(id, KxDb::kForRead, mayBeErased).status();
    return status == Ozra::eNotThatKindOfClass ? Ozra::eWrongObjectType : status;
}

Ozra::ErrorStatus findRecord(const KxDbSymbolTable& table, const char* name, KxDbObjectId& id) {
    if (!name) return Ozra::eKeyNotFound;
    if (table.getAt(name, id) == Ozra::eOk) return Ozra::eOk;
    return table.getAt(name, id, true) == Ozra::eOk ? Ozra::eDeletedEntry : Ozra::eKeyNotFound;
}

/// Whether the entity's drawing is being made ready for a release-13 save, which decomposes it.
bool isDecomposedForR13Save(const KxDbEntity& entity) {
    const KxDbDatabase* drawing = entity.database();
    const KxDbLegacyState* legacy = drawing ? drawing->imp()->ownLegacyState() : nullptr;
    return legacy && legacy->wblockR13Active;
}

}  // namespace

KxCmColor KxDbImpEntity::color() const {
    KxCmColor color;
    color.setColorIndex(m_colorIndex);
    return color;
}

KxDb::Visibility KxDbImpEntity::visibility() const {
    return (m_invisibility & kInvisibleBit) ? KxDb::kInvisible : KxDb::kVisible;
}

std::string KxDbImpEntity::layerName() const {
    return nameOf<KxDbLayerTableRecord>(m_layerId, KxDb::kLayerZeroName);
}

std::string KxDbImpEntity::linetypeName() const {
    return nameOf<KxDbLinetypeTableRecord>(linetypeId(), KxDb::kByLayerLinetypeName);
}

char* KxDbImpEntity::layer() const {
    return copyOf(layerName());
}

char* KxDbImpEntity::linetype() const {
    return copyOf(linetypeName());
}

const KxDbDatabase* KxDbImpEntity::linetypeDrawing() const {
    if (stub()) return database();
    if (const KxDbDatabase* layerDrawing = m_layerId.database()) return layerDrawing;
    return workingDatabase();
}

KxDbObjectId KxDbImpEntity::standardLinetypeId(LinetypeCode code) const {
    const KxDbDatabase* owner = linetypeDrawing();
    if (!owner) return {};

    const KxDbStandardRecordIds& records = owner->imp()->header().standardRecords();
    if (code == kByLayer) return records.byLayerLinetype;
    return code == kByBlock ? records.byBlockLinetype : records.continuousLinetype;
}

KxDbObjectId KxDbImpEntity::linetypeId() const {
    if (m_linetypeCode == kOtherLinetype) return otherLinetypeId();
    return standardLinetypeId(m_linetypeCode);
}

KxDbObjectId KxDbImpEntity::otherLinetypeId() const {
    return extras() ? extras()->linetypeId : KxDbObjectId();
}

void KxDbImpEntity::keepOtherLinetypeId(KxDbObjectId id) {
    if (id) {
        makeExtras().linetypeId = id;
    } else if (extras()) {
        extras()->linetypeId = {};
        releaseEmptyExtras();
    }
}

KxDbImpEntity::LinetypeCode KxDbImpEntity::standardLinetypeCode(KxDbObjectId id) const {
    const KxDbDatabase* owner = id ? linetypeDrawing() : nullptr;
    if (!owner) return kOtherLinetype;

    const KxDbStandardRecordIds& records = owner->imp()->header().standardRecords();
    if (id == records.byLayerLinetype) return kByLayer;
    if (id == records.continuousLinetype) return kContinuous;
    return id == records.byBlockLinetype ? kByBlock : kOtherLinetype;
}

void KxDbImpEntity::storeLinetypeId(KxDbObjectId id) {
    m_linetypeCode = standardLinetypeCode(id);
    keepOtherLinetypeId(m_linetypeCode == kOtherLinetype ? id : KxDbObjectId());
}

double KxDbImpEntity::linetypeScale() const {
    return extras() ? extras()->linetypeScale : Extras::kDefaultLinetypeScale;
}

void KxDbImpEntity::storeLinetypeScale(double scale) {
    if (scale != Extras::kDefaultLinetypeScale) {
        makeExtras().linetypeScale = scale;
    } else if (extras()) {
        extras()->linetypeScale = scale;
        releaseEmptyExtras();
    }
}

void KxDbImpEntity::storeColorIndex(uint16_t index) {
    m_colorIndex = index & kColorIndexMask;
}

void KxDbImpEntity::storeInvisibility(uint16_t bits) {
    m_invisibility = bits & kInvisibilityMask;
}

KxDbDwgFiler* KxDbImpEntity::beginPropertyChange(int16_t opcode) {
    // Marking the entity changed does not change whether its changes are recorded.
    const bool isRecording = isUndoRecording();
    assertWriteEnabled(false, isRecording);
    return isRecording ? beginPartialUndo(KxDbEntity::desc(), opcode) : nullptr;
}

void KxDbImpEntity::beginColorChange() {
    if (KxDbDwgFiler* undo = beginPropertyChange(kUndoColor)) undo->writeUInt16(m_colorIndex);
}

void KxDbImpEntity::beginLayerChange() {
    if (KxDbDwgFiler* undo = beginPropertyChange(kUndoLayer)) undo->writeHardPointer(m_layerId);
}

void KxDbImpEntity::beginLinetypeChange() {
    if (KxDbDwgFiler* undo = beginPropertyChange(kUndoLinetype)) {
        undo->writeHardPointer(linetypeId());
    }
}

Ozra::ErrorStatus KxDbImpEntity::setColor(const KxCmColor& color, bool /*doSubents*/) {
    beginColorChange();
    storeColorIndex(color.colorIndex());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::setColorIndex(uint16_t index, bool /*doSubents*/) {
    beginColorChange();
    if (index > KxDb::kColorByLayer) return Ozra::eInvalidIndex;
    m_colorIndex = index;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::setLayer(KxDbObjectId layerId, bool /*doSubents*/) {
    beginLayerChange();
    const auto status = checkRecordId<KxDbLayerTableRecord>(layerId, hasState(kOpenForUndo));
    if (status == Ozra::eOk) m_layerId = layerId;
    return status;
}

Ozra::ErrorStatus KxDbImpEntity::setLayer(const char* name, bool /*doSubents*/) {
    return setLayerIn(workingDatabase(), name);
}

Ozra::ErrorStatus KxDbImpEntity::setLayerIn(const KxDbDatabase* drawing, const char* name) {
    beginLayerChange();
    if (!drawing) return Ozra::eNoDatabase;
    const KxDbOpened<KxDbLayerTable> layers(drawing->layerTableId(), KxDb::kForRead);
    if (!layers) return Ozra::eLayerOrLinetypeRefused;

    KxDbObjectId id;
    const Ozra::ErrorStatus status = findRecord(*layers, name, id);
    if (status == Ozra::eOk) m_layerId = id;
    return status;
}

Ozra::ErrorStatus KxDbImpEntity::setLinetype(KxDbObjectId linetypeId, bool /*doSubents*/) {
    beginLinetypeChange();
    const auto status = checkRecordId<KxDbLinetypeTableRecord>(linetypeId, hasState(kOpenForUndo));
    if (status == Ozra::eOk) storeLinetypeId(linetypeId);
    return status;
}

Ozra::ErrorStatus KxDbImpEntity::setLinetype(const char* name, bool /*doSubents*/) {
    // A name stands for the linetype of the drawing whose standard linetypes the entity names.
    return setLinetypeIn(linetypeDrawing(), name);
}

Ozra::ErrorStatus KxDbImpEntity::setLinetypeIn(const KxDbDatabase* drawing, const char* name) {
    beginLinetypeChange();
    if (!drawing) return Ozra::eNoDatabase;
    const KxDbOpened<KxDbLinetypeTable> linetypes(drawing->linetypeTableId(), KxDb::kForRead);
    if (!linetypes) return Ozra::eUndefinedLineType;

    KxDbObjectId id;
    const Ozra::ErrorStatus status = findRecord(*linetypes, name, id);
    if (status == Ozra::eOk) storeLinetypeId(id);
    return status;
}

Ozra::ErrorStatus KxDbImpEntity::setLinetypeScale(double scale, bool /*doSubents*/) {
    if (KxDbDwgFiler* undo = beginPropertyChange(kUndoLinetypeScale)) {
        undo->write(linetypeScale());
    }
    if (scale < 0) return Ozra::eNegativeValueNotAllowed;
    storeLinetypeScale(scale);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::setVisibility(KxDb::Visibility visibility, bool /*doSubents*/) {
    if (KxDbDwgFiler* undo = beginPropertyChange(kUndoVisibility)) {
        undo->writeUInt16(m_invisibility);
    }
    if (visibility != KxDb::kVisible && visibility != KxDb::kInvisible) return Ozra::eOutOfRange;
    m_invisibility = (m_invisibility & ~kInvisibleBit) | visibility;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpEntity::setPropertiesFrom(const KxDbEntity* source, bool doSubents) {
    assertWriteEnabled(false, false);
    if (!source) return Ozra::eNullEntityPointer;

    // The source may come from a file, with values that the setters refuse. The others are taken
    // all the same, and the first refusal is the answer.
    Ozra::ErrorStatus first = Ozra::eOk;
    const auto note = [&](Ozra::ErrorStatus status) {
        first = first == Ozra::eOk ? status : first;
    };
    const KxDbDatabase* fallback = isDecomposedForR13Save(*source) ? source->database() : nullptr;

    note(setColor(source->color(), doSubents));
    if (source->layerId()) {
        const Ozra::ErrorStatus status = setLayer(source->layerId(), doSubents);
        note(status != Ozra::eOk && fallback ? setLayer(fallback->clayer(), doSubents) : status);
    }
    if (source->linetypeId()) {
        const Ozra::ErrorStatus status = setLinetype(source->linetypeId(), doSubents);
        note(status != Ozra::eOk && fallback ? setLinetype(fallback->celtype(), doSubents)
                                             : status);
    }
    note(setLinetypeScale(source->linetypeScale(), doSubents));
    note(setVisibility(source->visibility(), doSubents));
    return first;
}

void KxDbImpEntity::setDatabaseDefaults(KxDbDatabase* database, bool withScale) {
    if (!database) return;

    storeDatabaseDefaults(database, withScale);
    entity()->subSetDatabaseDefaults(database);
    markStubChanged();
}

void KxDbImpEntity::storeDatabaseDefaults(KxDbDatabase* database, bool withScale) {
    if (m_colorIndex == KxDb::kColorNotSet) storeColorIndex(database->cecolor().colorIndex());
    if (!m_layerId) m_layerId = database->clayer();
    if (!linetypeId()) storeLinetypeId(database->celtype());
    if (withScale && linetypeScale() == 1.0) storeLinetypeScale(database->celtscale());
}

Ozra::ErrorStatus KxDbImpEntity::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) {
    if (recordClass != KxDbEntity::desc()) {
        return KxDbImpObject::applyPartialUndo(filer, recordClass);
    }

    // The old value is stored as it was, even one that a setter would refuse.
    switch (filer->next<int16_t>()) {
        case kUndoColor:
            beginColorChange();
            storeColorIndex(filer->next<uint16_t>());
            break;
        case kUndoLayer:
            beginLayerChange();
            filer->readHardPointer(m_layerId);
            break;
        case kUndoLinetype:
            beginLinetypeChange();
            storeLinetypeId(filer->next<KxDbHardPointerId>());
            break;
        case kUndoLinetypeScale:
            setLinetypeScale(linetypeScale(), false);
            storeLinetypeScale(filer->next<double>());
            break;
        case kUndoVisibility:
            setVisibility(visibility(), false);
            storeInvisibility(filer->next<uint16_t>());
            break;
    }
    return filer->filerStatus();
}
