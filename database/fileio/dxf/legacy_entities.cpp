/*
 * Reads legacy entities from a DXF file into one record and has the scanner make database entities
 * from it. read goes through fixed steps: reset the record, take the groups, settle what is
 * missing or contradictory, then store. Between calls the reader remembers whether a block is open
 * and which sequence of vertices or attributes is running, so entities have to come in file order.
 * finish belongs after the last one: it checks that nothing is left open and attaches the reactors
 * collected on the way.
 */
#include "database/fileio/dxf/legacy_entities.h"

#include <cmath>

#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/core/peek.h"
#include "database/fileio/dxf/legacy_xdata.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/runtime/handle_translation.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/plain_text.h"
#include "database/runtime/real_repair.h"
#include "database/tables/block_record_impl.h"

namespace {

using Field = KxDbEntityField;
using Entry = KxDbLegacyTableEntry;
using namespace KxR12;

// Serves twice in settleExtrusion: a shorter vector counts as having no direction, and a length
// this close to 1 is not worth a warning.
constexpr double kExtrusionTolerance = 1e-6;
constexpr int kFewestVertices = 2;
constexpr int kOverallViewport = 1;

/// The group in which a file gives a field.
int groupInFile(int type, int field) {
    constexpr int kDimStyleField = 63;
    constexpr int kBlockField = 65;
    // settleField puts this number in its messages, so it has to be one that the user can find in
    // the file. Field 65 and the flags of a shape both come from the name group, and field 63 from
    // the second text group.
    if (field == kBlockField || (type == kShape && field == KxDb::kDxfFlags)) return KxDb::kDxfName;
    return field == kDimStyleField ? KxDb::kDxfText2 : field;
}

// False means either that the polyline could not be opened or that its vertices could not be made;
// the caller treats both alike.
bool addMissingVertices(KxDbObjectId polylineId) {
    KxDbOpened<> polyline;
    polyline.openWith([&](auto*& found) {
        return kxdbOpenKxDbObjectIgnoreLock(found, polylineId, KxDb::kForWrite);
    });
    return polyline && kxdbEnsurePolylineVertices(polylineId, polyline.get()) == Ozra::eOk;
}

/// Entry 0 stands for no viewport, and entry 1 for paper space itself.
bool startVxTable(KxDbObjectId table) {
    Entry entry;
    if (smioPutEntryNoId(table, 0, entry) != Ozra::eOk) return false;
    entry.name = std::to_string(kOverallViewport);
    entry.flags = Entry::Vx::kOnFlag;
    // The entry has a name but no viewport id yet. chooseVxEntry then finds it by that name, and
    // storeViewport fills in the id.
    return smioPutEntryNoId(table, kOverallViewport, entry) == Ozra::eOk;
}

bool hasOverallViewport(KxDbObjectId table) {
    Entry entry;
    return smioGetEntry(table, kOverallViewport, entry) && entry.vx.viewportId;
}

/// Answers the index of the entry for the viewport with that number, which may be a new one.
int32_t chooseVxEntry(KxDbObjectId table, int number, Entry& entry) {
    const std::string name = number != 0 ? std::to_string(number) : "";
    const int32_t found = number != 0 ? smioFindEntry(table, name.c_str(), entry) : -1;
    if (found == kOverallViewport) {
        // The overall viewport from the file takes the place of the one that the entry had, which
        // is erased; the entry and its index stay.
        if (const KxDbOpened<> old(entry.vx.viewportId, KxDb::kForWrite); old) old->erase();
        return found;
    }
    // An entry that has the number but no viewport yet is waiting to be filled.
    if (found > kOverallViewport && !entry.vx.viewportId) return found;
    // A new entry goes at the end. It gets the number as its name only if no entry has it: a
    // second viewport 3 stays unnamed, so that looking up 3 still finds the first.
    entry = {};
    if (found < 0) entry.name = name;
    return smioEntryCount(table);
}

}  // namespace

bool KxDbDxfLegacyEntityReader::read(int16_t type) {
    // The record may still be owed to an entity of the plain road, which would overwrite it.
    m_state.context().settleRecord();
    m_record.type = type;
    // The record is used again for each entity, so a value left from the last one would pass for a
    // value of this one.
    m_record.resetCommonValues();
    m_record.extrusion = KxGeVector3d(0, 0, 1);
    xdReset(m_state.context().entityXdata(), m_legacy.currentDrawing);
    m_fields = kxdbEntityFields(m_state.context(), type);
    m_given = {};
    // The order counts: settleFields judges by the counts that reading the groups left behind, and
    // nothing is stored if one of these steps fails.
    if (!checkNesting() || !readGroups() || !settleLayerAndHandle() || !settleFields())
        return false;
    settleExtrusion();
    settleElevation();
    // Must follow settleElevation, as it sets to 0 the elevation that was just copied into the
    // points, and turns a 3D line into a plain one.
    settleByType();
    // The sequence is settled first, so that missing vertices are added before the sequence end is
    // stored, and so that make can add the id to a newly opened sequence.
    return settleSequence() && store();
}

bool KxDbDxfLegacyEntityReader::finish() {
    if (m_inBlock) return kxdbDxfFail(KxDxf::kBlockNotEnded);
    if (m_sequence.type != kNoEntity) return kxdbDxfFail(KxDxf::kSequenceNotEnded);
    for (const auto& [id, reactors] : m_reactors) {
        KxDbImpEntity* entity = kxdbPeekEntity(id);
        // Goes from the last reactor to the first, and passes over null ids and entities that can
        // no longer be found.
        for (auto reactor = reactors.rbegin(); entity && reactor != reactors.rend(); ++reactor) {
            if (*reactor) entity->attachPersistentReactor(*reactor);
        }
    }
    return true;
}

bool KxDbDxfLegacyEntityReader::checkNesting() {
    if (is(kBlock)) {
        if (!m_state.inBlocks) return kxdbDxfFail(KxDxf::kBlockOutsideBlocks);
        // The exchange marks the block as open and tells whether one was open already, so a block
        // within a block fails here.
        if (std::exchange(m_inBlock, true)) return kxdbDxfFail(KxDxf::kNestedBlock);
    } else if (is(kEndBlock)) {
        if (!std::exchange(m_inBlock, false)) return kxdbDxfFail(KxDxf::kBlockEndOutsideBlock);
        if (m_sequence.type != kNoEntity) return kxdbDxfFail(KxDxf::kBlockEndInSequence);
        m_inDimensionBlock = false;
    }
    return true;
}

bool KxDbDxfLegacyEntityReader::readGroups() {
    while (m_state.reader.readGroup()) {
        // Group 0 begins the next entity. It stays the reader's current group and is not consumed.
        if (m_group.code == KxDb::kDxfObjectType) return true;
        // Extended data ends the entity's own groups: its reader takes over, and its result is the
        // result of the whole loop.
        if (m_group.code == KxDb::kDxfXDataApplication)
            return kxdbDxfReadLegacyXdata(m_state.context(), m_state.reader);
        if (!takeGroup()) return false;
    }
    return kxdbDxfFail(KxDxf::kEntityUnreadable);
}

bool KxDbDxfLegacyEntityReader::settleLayerAndHandle() {
    if (!m_given.hasLayer && is(kSequenceEnd)) {
        // A sequence end without a layer goes on the layer of the entity that opened the sequence.
        m_record.layerIndex = m_sequence.layerIndex;
    } else if (!m_given.hasLayer) {
        // Blocks, repeats and their ends may lack a layer and are put on layer 0, which is added
        // if need be. Any other entity without one is an error.
        if (!is(kBlock) && !is(kEndBlock) && !is(kRepeat) && !is(kEndRepeat))
            return kxdbDxfFail(KxDxf::kEntityLacksLayer);
        m_record.layerIndex = smioFindOrAddLayer(m_state.context(), KxDb::kLayerZeroName);
        if (m_record.layerIndex < 0) return kxdbDxfFail(KxDxf::kNoLayerZero);
    }
    // A handle is demanded only if the file uses handles and a whole drawing is read, and then not
    // within the BLOCKS section.
    const bool needsHandle = m_state.handlesOn && !m_state.inBlocks && !m_state.entitiesOnly;
    if (!needsHandle || m_given.hasHandle) return true;
    if (m_state.isRelease12()) return kxdbDxfFail(KxDxf::kEntityLacksHandle);
    // From release 13 on, an entity without a handle gets a new one, as an object does.
    if (m_state.reader.isFirstOfKind("no handle")) kxdbDxfReport(KxDxf::kHandleGiven);
    return true;
}

bool KxDbDxfLegacyEntityReader::settleFields() {
    // The counts run parallel to the fields, so both must be indexed alike.
    for (size_t index = 0; index < m_fields.size(); ++index) {
        if (!settleField(m_fields[index], m_given.counts[index])) return false;
    }
    return true;
}

bool KxDbDxfLegacyEntityReader::settleField(const Field& field, const Counts& counts) {
    const int group = groupInFile(m_record.type, field.group);
    // The axis given most often decides. Groups 10, 20, 10 count as 2, 1, 0 and make the point a
    // repeated one.
    const int most = std::ranges::max(counts);
    if (most > 1) return kxdbDxfFail(KxDxf::kEntityRepeatsGroup, group);
    const bool isRequired = field.presence == Field::kRequired;
    // The default is for a field with none of its groups. One that is partly there goes on to the
    // check below and fails.
    if (most == 0 && !isRequired) {
        field.setDefault();
        return true;
    }

    const bool isPoint = field.kind == Field::kPoint2d || field.kind == Field::kPoint3d;
    // A vector needs all its axes, a point needs X and Y, and any other field just the first
    // count. Counts of 1, 0, 0 are thus a complete real, but a point that lacks its Y.
    const int neededAxes = field.kind == Field::kVector ? kAxes : isPoint ? kZ : kY;
    if (std::count(counts.begin(), counts.begin() + neededAxes, 0) > 0) {
        return kxdbDxfFail(isRequired ? KxDxf::kEntityLacksGroup : KxDxf::kIncompleteField, group);
    }
    // A missing Z is filled from the elevation for the types named here and is 0 for other points.
    // A block's base point is left as it is.
    if (isPoint && counts[kZ] == 0 && !is(kBlock)) {
        const bool isRaised = is(kLine) || is(kPoint) || is(kVertex) || is(kDimension);
        field.value<KxGePoint3d>().z = isRaised ? m_record.elevation : 0;
    }
    return true;
}

void KxDbDxfLegacyEntityReader::settleExtrusion() {
    KxGeVector3d& extrusion = m_record.extrusion;
    const double length = extrusion.length();
    // Comparing with NaN gives false, so the test for a finite length is what catches it.
    const bool isDegenerate = length < kExtrusionTolerance || !std::isfinite(length);
    extrusion = isDegenerate ? KxGeVector3d(0, 0, 1) : extrusion / length;
    // Looks at the length before the division. (0, 0, 2) becomes (0, 0, 1) with a warning, while a
    // vector that is off by rounding is put right in silence.
    if (std::abs(length - 1) < kExtrusionTolerance) return;
    kxdbDxfReport(isDegenerate ? KxDxf::kZeroExtrusion : KxDxf::kExtrusionNormalized);
    m_state.reader.reportWarningPosition();
}

// Tells whether the coordinates themselves give the height, in which case they win over the
// elevation group.
bool KxDbDxfLegacyEntityReader::hasExplicitZ() const {
    if (m_given.hasExplicitZ) return true;
    switch (m_record.type) {
        case kPolyline:
        case kPoint:
            return m_given.z.has_value();
        case kVertex:
            return m_given.z || m_record.vertexFlags >= k3dPolylineVertex;
        case kLine:
            // A line needs Z at both ends. With one alone it counts as flat, and settleElevation
            // then sets both ends to the elevation.
            return m_given.counts[0][kZ] > 0 && m_given.counts[1][kZ] > 0;
        case kBlock:
            // For a block it is the other way round: an elevation group, if there is one, keeps Z
            // from counting.
            return m_given.z && !m_given.hasElevation;
        default:
            return false;
    }
}

void KxDbDxfLegacyEntityReader::settleElevation() {
    const bool isExplicit = hasExplicitZ();
    if (isExplicit && m_given.hasElevation) {
        kxdbDxfReport(KxDxf::kElevationIgnored);
        m_state.reader.reportWarningPosition();
    }
    if (isExplicit) {
        const bool isOfPolyline = m_sequence.type == kPolyline && (is(kVertex) || is(kSequenceEnd));
        // Vertices and the end of a polyline take the height of the polyline and not their own.
        // Where there is no Z to take, the elevation stays as it was.
        m_record.elevation = (isOfPolyline ? m_sequence.z : m_given.z).value_or(m_record.elevation);
    } else if (is(kVertex)) {
        m_record.vertexPosition.z = 0;
    } else if (is(kLine) || is(kPoint) || is(kDimension)) {
        for (const Field& field : m_fields) {
            if (field.kind == Field::kPoint3d) field.value<KxGePoint3d>().z = m_record.elevation;
        }
    }
}

void KxDbDxfLegacyEntityReader::settleByType() {
    if (m_state.isVeryOld() && (is(k3dLine) || is(k3dFace))) {
        m_record.thickness = 0;
        m_record.linetypeIndex = 0;
    }
    switch (m_record.type) {
        case kCircle:
        case kArc:
            kxdbCheckRadius(m_record.radius,
                            is(kArc) ? KxRadiusOwner::kArc : KxRadiusOwner::kCircle,
                            kxdbMessagesWanted());
            break;
        case kText:
            // Confined to texts in a dimension's block, which storeBlock recognises by its name.
            if (m_state.hasOldTexts() && m_inDimensionBlock)
                kxdbConvertOldPercentCodes(m_record.text);
            break;
        case kDimension:
            if (m_state.hasOldTexts()) kxdbConvertOldPercentCodes(m_record.dimensionText);
            // A negative index means that the file named no style, so the drawing's current one is
            // used.
            if (m_record.dimStyleIndex < 0) m_record.dimStyleIndex = m_legacy.dimStyleIndex;
            break;
        case k3dLine:
            // Changed before the test at the end, so that the converted line has its elevation
            // cleared like any other.
            m_record.type = kLine;
            if (kxdbMessagesWanted()) kxdbDxfReport(KxDxf::k3dLineConverted);
            break;
        case k3dFace:
            m_record.thickness = 0;
            break;
    }
    const bool isSpatialVertex = is(kVertex) && m_record.vertexFlags >= k3dPolylineVertex;
    // These types have their heights in their points, so the elevation must not remain as a second
    // source.
    if (is(kLine) || is(kPoint) || is(k3dFace) || isSpatialVertex) m_record.elevation = 0;
}

bool KxDbDxfLegacyEntityReader::settleSequence() {
    if (is(kPolyline) && !m_given.hasFollowFlag)
        return kxdbDxfFail(KxDxf::kPolylineLacksFollowFlag);
    if (is(kVertex) && m_sequence.type != kPolyline)
        return kxdbDxfFail(KxDxf::kVertexOutsidePolyline);
    if ((is(kAttribute) || is(kSequenceEnd)) && m_sequence.type == kNoEntity)
        return kxdbDxfFail(KxDxf::kOutsideSequence);

    // Vertices and the sequence end take the colour that the polyline left in the sequence, if it
    // left one.
    if (is(kVertex) || is(kSequenceEnd)) m_record.color = m_sequence.color.value_or(m_record.color);
    if (is(kVertex)) ++m_sequence.vertexCount;
    if (is(kSequenceEnd)) {
        // Emptied before anything can fail; the copy still has the id and the count for the check
        // below.
        const Sequence ended = std::exchange(m_sequence, {});
        if (ended.type == kPolyline && ended.vertexCount < kFewestVertices &&
            !addMissingVertices(ended.id)) {
            return kxdbDxfFail(KxDxf::kPolylineLacksVertices);
        }
    } else if (m_record.entitiesFollow) {
        // Starts blank, so that no count or colour of an earlier sequence is carried over. The id
        // follows in make, once the entity exists.
        m_sequence = {};
        m_sequence.type = m_record.type;
        m_sequence.layerIndex = m_record.layerIndex;
        m_sequence.z = m_given.z;
        // The vertices of a polyface mesh keep their own colours, so a mesh leaves none for them.
        if (is(kPolyline) && !(m_record.polylineFlags & kPolyFaceMesh))
            m_sequence.color = m_record.color;
    }
    return true;
}

bool KxDbDxfLegacyEntityReader::store() {
    if (is(kBlock)) return storeBlock();
    // Viewports in model space or within a block get no entry in the table and are made like other
    // entities.
    if (is(kViewport) && m_record.paperSpace && !m_state.inBlocks) return storeViewport();
    return make();
}

bool KxDbDxfLegacyEntityReader::storeBlock() {
    if (!m_given.blockName) return kxdbDxfFail(KxDxf::kBlockLacksName);
    if (!m_given.blockFlags) return kxdbDxfFail(KxDxf::kBlockLacksFlags);
    const std::string& name = *m_given.blockName;
    if (name == KxDb::kModelSpaceName || name == KxDb::kPaperSpaceName) return skipSpaceBlock();
    const bool isAnonymous = *m_given.blockFlags & KxDbImpBlockTableRecord::kAnonymousFlag;
    // The flag and the mark at the start of the name have to agree; either one without the other
    // is an error.
    if (isAnonymous != name.starts_with(KxDbImpBlockTableRecord::kAnonymousMark)) {
        return kxdbDxfFail(KxDxf::kWrongAnonymousFlag, name.c_str());
    }

    const KxDbObjectId blocks = m_legacy.tables.block;
    Entry entry;
    const int32_t found = smioFindEntry(blocks, name.c_str(), entry);
    // An entry without a beginning has a name but no definition yet. It is filled in at its own
    // index, so references by index stay good; one with a beginning means a second definition.
    if (found >= 0 && entry.block.beginId)
        return kxdbDxfFail(KxDxf::kBlockDefinedTwice, name.c_str());
    entry.name = name;
    // The file's bits for these three states are masked out, so an entry cannot be stored as
    // dependent, resolved or erased on the file's word.
    entry.flags = static_cast<uint8_t>(*m_given.blockFlags &
                                       ~(Entry::kDependent | Entry::kResolved | Entry::kErased));
    if (smioPutEntryNoId(blocks, found >= 0 ? found : smioEntryCount(blocks), entry) != Ozra::eOk) {
        return kxdbDxfFail(KxDxf::kEntryNotStored, name.c_str());
    }
    // Remembered for settleByType until the block ends: a text in *D12 may have its old percent
    // codes converted, one in another block not.
    m_inDimensionBlock = name.starts_with("*D");
    return make();
}

/// The drawing has its spaces already. What follows is taken to be the block's end.
bool KxDbDxfLegacyEntityReader::skipSpaceBlock() {
    kxdbDxfReport(KxDxf::kSpaceBlockSkipped, m_given.blockName->c_str());
    // checkNesting opened the block but will not see its end, which is passed over here. The
    // reader already stands at the group 0 of that end, so the loop runs through its groups to the
    // next one.
    m_inBlock = false;
    while (m_state.reader.readGroup()) {
        if (m_group.code == KxDb::kDxfObjectType) return true;
    }
    return kxdbDxfFail(KxDxf::kEntityUnreadable);
}

bool KxDbDxfLegacyEntityReader::storeViewport() {
    const KxDbObjectId table = m_legacy.tables.vx;
    int number = m_record.viewportIndex;
    if (smioEntryCount(table) <= kOverallViewport) {
        if (!startVxTable(table)) return kxdbDxfFail(KxDxf::kEntryNotStored, "VX");
    } else if (m_state.entitiesOnly && std::exchange(number, 0) == kOverallViewport) {
        // The drawing's own overall viewport stays; one that only its entry stands for is taken.
        if (hasOverallViewport(table)) return true;
        // The exchange has set the number to 0, so that viewports added to an existing drawing get
        // new entries and do not claim one by number. The overall viewport gets its number back.
        number = kOverallViewport;
    }

    Entry entry;
    const int32_t index = chooseVxEntry(table, number, entry);
    m_record.viewportIndex = index;
    // The entry is stored twice: now, so that the index in the record stands for an entry when the
    // entity is made, and again below with the id that only make can bring about.
    if (smioPutEntryNoId(table, index, entry) != Ozra::eOk)
        return kxdbDxfFail(KxDxf::kEntryNotStored, "VX");
    if (!make()) return false;

    const int place = m_given.stackingNumber;
    // A stacking number of 0 means that the viewport is off.
    entry.flags = place != 0 ? Entry::Vx::kOnFlag : 0;
    entry.vx = {scandrCurrentId(m_state.context().scanner()), 0};
    m_state.stackViewport(place, index);
    return smioPutEntryNoId(table, index, entry) == Ozra::eOk ||
           kxdbDxfFail(KxDxf::kEntryNotStored, "VX");
}

bool KxDbDxfLegacyEntityReader::make() {
    // Read off the record before the scanner works on it; the steps after the call use these
    // copies.
    const int16_t type = m_record.type;
    const bool opensSequence = m_record.entitiesFollow;
    const bool keepsHandle = !m_record.handle.isNull();
    KxDbLegacyContext& context = m_state.context();
    // 0 means success. Entities of the BLOCKS section go to the block being read, others to the
    // current space.
    if ((m_state.inBlocks ? scandrMakeInBlock(context, keepsHandle)
                          : scandrMakeInCurrentSpace(context, keepsHandle, false)) != 0) {
        return kxdbDxfFail(KxDxf::kEntityNotAppended, kxdbLegacyTypeName(type));
    }

    const KxDbObjectId id = scandrCurrentId(m_state.context().scanner());
    m_state.noteStored(id);
    // Completes what settleSequence began: the sequence end needs this id if vertices have to be
    // added.
    if (opensSequence) m_sequence.id = id;
    if (m_given.extensionDictionary && !m_state.entitiesOnly) {
        kxdbPeekEntity(id)->setExtensionDictionary(m_given.extensionDictionary);
    }
    // Kept with the id until finish attaches them.
    if (!m_given.reactors.empty()) m_reactors.emplace_back(id, std::move(m_given.reactors));
    // A failure here costs the old handle but not the entity, so it is reported and reading goes
    // on.
    if (!m_given.oldHandle.isNull() &&
        kxdbXhndInsert(m_state.handleTranslation, m_given.oldHandle, id.handle(), id) != 0) {
        kxdbDxfReport(KxDxf::kLegacyHandleNotKept, m_given.oldHandle.text().c_str());
    }
    return true;
}
