// The single groups of an entity in the form of release 12.

#include <cmath>

#include "database/core/angles.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/legacy_texts.h"
#include "database/core/legacy/style_fonts.h"
#include "database/fileio/dxf/engine_link.h"
#include "database/fileio/dxf/in_filer.h"
#include "database/fileio/dxf/legacy_entities.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/shape_engine.h"
#include "database/runtime/symbol_name.h"
#include "database/tables/block_record_impl.h"

namespace {

using Field = KxDbEntityField;

/// The fields that hold what a file gives as a name.
enum IndexField {
    // takeIndex finds a field by these numbers, not by the group code under which the name came.
    // The text or shape style, block or dimension style thus reaches its field as a table index,
    // never as text.
    kDimStyleField = 63,
    kTextStyleField = 64,
    kBlockField = 65,
    kShapeField = 70,
    kShapeStyleField = 71
};

// In DXF a point's x, y and z come under codes such as 10, 20 and 30, so one axis lies 10 codes
// from the next and a family of points spans 30 codes.
constexpr int kCodesPerAxis = KxDb::kDxfPointY - KxDb::kDxfPoint;
constexpr int kAxisCodes = 3 * kCodesPerAxis;
constexpr int kDimensionTextZ = KxDb::kDxfPointZ + 1;
constexpr int kShapeFileFlag = 0x01;
constexpr double kSmallestScale = 1e-6;

/// 0 for x and for a group that is no coordinate, 1 for y and 2 for z.
int axisOf(int code) {
    // With points from code 10 on, code 21 gives (21 - 10) / 10 = 1, the y of the point whose x is
    // code 11. Codes outside both ranges fall through to 0, which lets takeField treat plain
    // values like an x.
    for (const int first : {KxDb::kDxfPoint, KxDb::kDxfNormal}) {
        if (code >= first && code < first + kAxisCodes) return (code - first) / kCodesPerAxis;
    }
    return 0;
}

// Takes the name by value because it swaps a leading star for a letter before the check: "*D12" is
// tested as "AD12", while the caller's name keeps its star. A star alone isn't swapped and is
// tested as it stands.
bool isValidNameWithStar(std::string name) {
    if (name.size() > 1 && name.front() == KxDbImpBlockTableRecord::kAnonymousMark)
        name.front() = 'A';
    return validSymbolName(name.c_str(), false);
}

}  // namespace

KxDbObjectId kxdbDxfIdFromHandleText(KxDbImpDatabase& database, const std::string& text) {
    const KxDbHandle handle(text.c_str());
    KxDbObjectId id;
    // The second argument asks for an id even where no object has the handle yet, so a reference
    // may come before the object it names. Handle 0 skips the lookup and leaves the id null.
    if (!handle.isNull()) database.getKxDbObjectId(id, true, handle);
    return id;
}

bool kxdbDxfValidBlockName(const std::string& name) {
    return isValidNameWithStar(name) || kxdbDxfFail(KxDxf::kBadBlockName, name.c_str());
}

// Sends one group to the method that knows it; whatever has no case of its own goes to takeField,
// which looks for it among the fields of the entity's type. False means that the group was
// refused. Control strings must pass the check for application lists, or the closing brace would
// never be seen and the rest of the entity would be skipped.
bool KxDbDxfLegacyEntityReader::takeGroup() {
    const auto integer = static_cast<int16_t>(m_group.shortValue);
    // What an application keeps in a list of its own is not read.
    if (m_given.inApplicationList && m_group.code != KxDb::kDxfControlString) return true;
    switch (m_group.code) {
        case KxDb::kDxfLayerName:
            return takeLayer();
        case KxDb::kDxfLinetypeName:
            return takeLinetype();
        case KxDb::kDxfHandle:
            return takeHandle();
        case KxDb::kDxfEntitiesFollow:
            return takeFollowFlag();
        case KxDb::kDxfName:
            return takeName();
        case KxDb::kDxfText2:
            return is(KxR12::kDimension) ? takeDimStyle() : takeField();
        case KxDb::kDxfTextStyleName: {
            const std::string name = kxdbUpperCaseName(m_group.text.c_str());
            // A style name that isn't found gives a negative index, which is raised to 0, so the
            // entity falls back on the first entry instead of being refused.
            return takeIndex(kTextStyleField,
                             std::max(0, smioFindIndex(m_legacy.tables.textStyle, name.c_str())));
        }
        case KxDb::kDxfColor:
            m_record.color = integer;
            return (integer >= 0 && integer <= KxDb::kColorByLayer) ||
                   kxdbDxfFail(KxDxf::kBadColor, integer);
        case KxDb::kDxfElevation:
            m_record.elevation = m_group.z;
            m_given.hasElevation = true;
            return true;
        case KxDb::kDxfThickness:
            m_record.thickness = m_group.z;
            return true;
        case KxDb::kDxfPaperSpace:
            m_record.paperSpace = integer;
            return true;
        case KxDb::kDxfVisibility:
            m_record.invisible = integer;
            return true;
        case KxDb::kDxfLinetypeScale:
            // A scale of zero or less is dropped without a message, and the record keeps the value
            // it had.
            if (m_group.z > 0) m_record.linetypeScale = m_group.z;
            return true;
        case KxDb::kDxfSubclass:
            return true;
        case KxDb::kDxfControlString:
            takeListControl();
            return true;
        case KxDb::kDxfHardOwner:
            // The same code also occurs outside the dictionary list, where it is accepted and
            // ignored.
            if (m_given.inDictionaryList)
                m_given.extensionDictionary =
                    kxdbDxfIdFromHandleText(m_state.database, m_group.text);
            return true;
        case KxDb::kDxfSoftPointer:
            if (m_given.inReactorList) {
                m_given.reactors.push_back(kxdbDxfIdFromHandleText(m_state.database, m_group.text));
            } else {
                kxdbDxfNotePassedOver(m_state, BaseDxfInFiler::PassedOver::kOwner, "");
            }
            return true;
        case KxDb::kDxfFlags:
            if (!is(KxR12::kBlock)) return takeField();
            // The exchange stores the new flags and hands back the old optional, so the test is
            // true only while none had been given. A block's flags wait in m_given rather than in
            // a record field.
            return !std::exchange(m_given.blockFlags, integer) ||
                   kxdbDxfFail(KxDxf::kSecondBlockFlags);
        case KxDb::kDxfViewportStatus:
            // A number above the header's limit becomes -1: with a limit of 64, 64 stays and 65
            // turns into -1. Only a viewport stops here; for other types the same code may belong
            // to a field, so it goes on to takeField.
            m_given.stackingNumber = integer > m_state.header.maxactvp() ? -1 : integer;
            return is(KxR12::kViewport) || takeField();
        default:
            return takeField();
    }
}

bool KxDbDxfLegacyEntityReader::takeLayer() {
    if (std::exchange(m_given.hasLayer, true)) return kxdbDxfFail(KxDxf::kSecondLayer);
    // The key is the name exactly as the file spells it, so two spellings of one layer take two
    // entries, each resolved by smioFindOrAddLayer. A failed lookup is remembered as well: its
    // negative index refuses the name again without another search.
    const auto [known, isNew] = m_layerIndexes.try_emplace(m_group.text);
    if (isNew) known->second = smioFindOrAddLayer(m_state.context(), m_group.text.c_str());
    m_record.layerIndex = known->second;
    return m_record.layerIndex >= 0 || kxdbDxfFail(KxDxf::kBadLayerName, m_group.text.c_str());
}

bool KxDbDxfLegacyEntityReader::takeLinetype() {
    const std::optional<int32_t> index = linetypeIndexOf(kxdbUpperCaseName(m_group.text.c_str()));
    if (!index) return kxdbDxfFail(KxDxf::kBadLinetypeName);
    m_record.linetypeIndex = *index;
    return true;
}

// Expects the name in capitals, since the map is keyed by it. Special names are settled before the
// map and the validity check. A valid name that the table lacks is remembered as by-layer; an
// invalid one gives nullopt and isn't remembered.
std::optional<int32_t> KxDbDxfLegacyEntityReader::linetypeIndexOf(const std::string& name) {
    const int32_t special = kxdbDxfSpecialLinetypeIndex(m_state, name);
    if (special >= 0) return special;
    // No section adds linetypes, so a name stands for the same one throughout.
    const auto known = m_linetypeIndexes.find(name);
    if (known != m_linetypeIndexes.end()) return known->second;
    if (!validSymbolName(name.c_str(), false)) return std::nullopt;
    const int32_t index = smioFindIndex(m_legacy.tables.linetype, name.c_str());
    const int32_t found = index < 0 ? KxDb::kByLayerLinetypeIndex : index;
    m_linetypeIndexes.emplace(name, found);
    return found;
}

bool KxDbDxfLegacyEntityReader::takeHandle() {
    if (std::exchange(m_given.hasHandle, true)) return kxdbDxfFail(KxDxf::kSecondHandle);
    KxDbHandle handle;
    if (!kxdbHexToHandle(m_group.text.c_str(), handle))
        return kxdbDxfFail(KxDxf::kBadHandle, m_group.text.c_str());

    // Three cases: when only entities are read, the file's handle is kept aside and the record's
    // stays untouched; with handles off it is dropped with a warning; otherwise the entity takes
    // it.
    if (m_state.entitiesOnly) {
        m_given.oldHandle = handle;
    } else if (!m_state.handlesOn) {
        m_state.warnHandleSeed();
    } else {
        const KxDbStub* stub = m_state.database.makeHandleTable().findStub(handle);
        // A stub without an object is no conflict. kxdbDxfIdFromHandleText may have made it for a
        // reactor that named this handle before its entity was read.
        if (stub && stub->hasObject())
            return kxdbDxfFail(KxDxf::kHandleTaken, m_group.text.c_str());
        m_record.handle = handle;
    }
    return true;
}

void KxDbDxfLegacyEntityReader::takeListControl() {
    const std::string_view text = m_group.text;
    if (text == "}") {
        // One closing brace ends whichever list is open, so the flags are cleared together.
        m_given.inDictionaryList = m_given.inReactorList = m_given.inApplicationList = false;
    } else if (text == "{OZRA_XDICTIONARY") {
        m_given.inDictionaryList = true;
    } else if (text == "{OZRA_REACTORS") {
        m_given.inReactorList = true;
    } else if (text.starts_with('{')) {
        m_given.inApplicationList = true;
        kxdbDxfNotePassedOver(m_state, BaseDxfInFiler::PassedOver::kApplicationList,
                              std::string(text.substr(1)));
    }
}

bool KxDbDxfLegacyEntityReader::takeFollowFlag() {
    // A vertex's flag is accepted without being recorded, so hasFollowFlag stays false for it. Of
    // the other types, a polyline must have a nonzero flag, an insert may have either, and the
    // rest must have zero.
    if (is(KxR12::kVertex)) return true;
    m_given.hasFollowFlag = true;
    m_record.entitiesFollow = m_group.shortValue != 0;
    if (is(KxR12::kPolyline))
        return m_record.entitiesFollow || kxdbDxfFail(KxDxf::kVerticesMustFollow);
    return is(KxR12::kInsert) || !m_record.entitiesFollow || kxdbDxfFail(KxDxf::kNothingMayFollow);
}

bool KxDbDxfLegacyEntityReader::takeName() {
    switch (m_record.type) {
        case KxR12::kBlock:
            if (m_given.blockName) return kxdbDxfFail(KxDxf::kSecondBlockName);
            m_given.blockName = kxdbUpperCaseName(m_group.text.c_str());
            return kxdbDxfValidBlockName(*m_given.blockName);
        case KxR12::kDimension:
            // When only entities are read, a dimension's block name is not looked up and adds no
            // table entry. The field gets -1 but still counts as given.
            return m_state.entitiesOnly ? takeIndex(kBlockField, -1) : takeBlockReference();
        case KxR12::kInsert:
            return takeBlockReference();
        case KxR12::kShape:
            return takeShapeName();
        default:
            return takeField();
    }
}

/// A block may be defined after its first use: until then an empty entry holds its place.
bool KxDbDxfLegacyEntityReader::takeBlockReference() {
    // Looks in the map first, then in the block table, and adds an entry only when both lack the
    // name. The name is checked before the table is touched, so a bad one leaves no entry behind.
    const std::string name = kxdbUpperCaseName(m_group.text.c_str());
    // An entry keeps its place, so a name that was found once stands for the same entry.
    if (const auto known = m_blockIndexes.find(name); known != m_blockIndexes.end())
        return takeIndex(kBlockField, known->second);
    if (!kxdbDxfValidBlockName(name)) return false;
    const KxDbObjectId blocks = m_legacy.tables.block;
    int32_t index = smioFindIndex(blocks, name.c_str());
    if (index >= 0) {
        m_blockIndexes.emplace(name, index);
        return takeIndex(kBlockField, index);
    }

    KxDbLegacyTableEntry entry;
    entry.name = name;
    if (name.front() == KxDbImpBlockTableRecord::kAnonymousMark)
        entry.flags = KxDbImpBlockTableRecord::kAnonymousFlag;
    // Indexes start at 0, so the count is the first free place: with 7 entries the new one gets
    // index 7. The name enters the map only after the entry is stored, so a failed store leaves no
    // index that points at nothing.
    index = smioEntryCount(blocks);
    if (smioPutEntryNoId(blocks, index, entry) != Ozra::eOk)
        return kxdbDxfFail(KxDxf::kEntryNotStored, name.c_str());
    m_blockIndexes.emplace(name, index);
    return takeIndex(kBlockField, index);
}

bool KxDbDxfLegacyEntityReader::takeDimStyle() {
    const std::string name = kxdbUpperCaseName(m_group.text.c_str());
    if (!isValidNameWithStar(name)) return kxdbDxfFail(KxDxf::kBadDimStyleName, name.c_str());
    const int32_t index = smioFindIndex(m_legacy.tables.dimStyle, name.c_str());
    // An unknown but valid name falls back on the current style, which currentDimStyle keeps from
    // being negative.
    return takeIndex(kDimStyleField, index >= 0 ? index : currentDimStyle());
}

bool KxDbDxfLegacyEntityReader::takeShapeName() {
    const std::string name = kxdbUpperCaseName(m_group.text.c_str());
    KxDbLegacyEntryHead style;
    // The file names a shape but not its style, so the text styles are tried in table order and
    // the first that has the shape wins. Each must be loaded before kxdbShapeNumber, which is
    // given the name alone. A number of 0 means that the shape isn't there, and the search goes
    // on.
    for (int32_t index = 0; smioReadEntryById(m_legacy.tables.textStyle, index, style); ++index) {
        const bool isUsable = !style.isErased() && (style.flags & kShapeFileFlag) &&
                              smioLoadTextStyle(m_state.context(), index) > 0;
        if (!isUsable) continue;
        if (const int number = kxdbShapeNumber(name.c_str())) {
            return takeIndex(kShapeField, number) && takeIndex(kShapeStyleField, index);
        }
    }
    return kxdbDxfFail(KxDxf::kUnknownShape, name.c_str());
}

bool KxDbDxfLegacyEntityReader::takeIndex(int fieldGroup, int32_t index) {
    const auto field = std::ranges::find(m_fields, fieldGroup, &Field::group);
    // Fails when the entity's type has no such field; the message carries the group code from the
    // file, not the field number.
    if (field == m_fields.end()) return kxdbDxfFail(KxDxf::kUnknownEntityGroup, m_group.code);
    field->value<int32_t>() = index;
    ++m_given.counts[field - m_fields.begin()][kX];
    return true;
}

bool KxDbDxfLegacyEntityReader::takeField() {
    // For a dimension the elevation comes from the z one code after the usual one, for other types
    // from the first point's z. Only the first such value is kept. This happens before the
    // polyline's early return, which would otherwise lose it.
    const int code = m_group.code;
    if (code == (is(KxR12::kDimension) ? kDimensionTextZ : KxDb::kDxfPointZ) && !m_given.z)
        m_given.z = m_group.z;
    // The place of a polyline is there only for its z.
    if (is(KxR12::kPolyline) &&
        (code == KxDb::kDxfPoint || code == KxDb::kDxfPointY || code == KxDb::kDxfPointZ))
        return true;

    // A block's z is a field of its own under its own code, so it is looked up as if it were an x.
    // Elsewhere the axis is taken off the code: 21 is y, and 21 - 10 finds field 11.
    const auto axis =
        static_cast<Axis>(is(KxR12::kBlock) && code == KxDb::kDxfPointZ ? kX : axisOf(code));
    const auto field = std::ranges::find(m_fields, code - axis * kCodesPerAxis, &Field::group);
    if (field == m_fields.end()) return kxdbDxfFail(KxDxf::kUnknownEntityGroup, code);
    // Counted per axis because a repeated group overwrites the value and would leave no other
    // trace.
    ++m_given.counts[field - m_fields.begin()][axis];

    if (auto* const* real = std::get_if<double*>(&field->slot)) {
        **real = realOf(*field);
    } else if (auto* const* integer = std::get_if<int32_t*>(&field->slot)) {
        // Byte kinds wrap into 0 to 255, so -1 is stored as 255; the other integers keep their
        // sign and -1 stays -1.
        const bool isByte = field->kind == Field::kByte || field->kind == Field::kFlagByte;
        **integer = isByte ? static_cast<uint8_t>(m_group.shortValue)
                           : static_cast<int16_t>(m_group.shortValue);
    } else if (auto* const* text = std::get_if<std::string*>(&field->slot)) {
        **text = m_group.text;
    } else {
        takeCoordinate(*field, axis);
    }
    return true;
}

void KxDbDxfLegacyEntityReader::takeCoordinate(const Field& field, Axis axis) {
    const double value = std::array{m_group.x, m_group.y, m_group.z}[axis];
    if (field.kind == Field::kVector) {
        field.value<KxGeVector3d>()[axis] = value;
    } else {
        field.value<KxGePoint3d>()[axis] = value;
    }
    // Any part of a vector counts as an explicit z, but for a point only a z given to a 2D kind
    // does. The flag stays set for the rest of the entity.
    m_given.hasExplicitZ |=
        field.kind == Field::kVector || (field.kind == Field::kPoint2d && axis == kZ);
}

double KxDbDxfLegacyEntityReader::realOf(const Field& field) const {
    switch (field.kind) {
        case Field::kAngle:
        case Field::kPlainReal:
        case Field::kAxisAngle:
            return kxdbNormalizeAngle(m_group.angle);
        case Field::kScaleFactor:
            // Compares the magnitude, so a mirroring scale such as -2 is kept, while 0 or
            // -0.0000001 is reported and replaced by 1. The read goes on.
            if (std::abs(m_group.z) >= kSmallestScale) return m_group.z;
            kxdbDxfReport(KxDxf::kZeroScale);
            return 1;
        default:
            return m_group.z;
    }
}

int32_t KxDbDxfLegacyEntityReader::currentDimStyle() const {
    // A negative index, which stands for no entry, becomes 0, so takeDimStyle has an index it can
    // store.
    return std::max(0, m_legacy.dimStyleIndex);
}
