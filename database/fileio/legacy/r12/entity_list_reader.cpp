// Reads the two kinds of entity list: a block's definition, and the section of both spaces.

#include <optional>
#include <unordered_set>

#include "database/core/database_impl.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12/read_context.h"
#include "database/fileio/legacy/r12/recovery.h"
#include "database/fileio/legacy/record_classes.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/rx_class.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/plain_text.h"
#include "database/runtime/real_repair.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/named_class.h"
#include "database/tables/vx_table.h"

namespace {

using namespace KxR12;
using Context = KxDbR12ReadContext;

enum Message {
    kJumpInCircles = 15219,
    kUndefinedBlockName = 16118,
    kBlockUnreachable = 16119,
    kDamageInBlock = 16120,
    kSkippedInBlock = 16121,
    kLeftInBlock = 16122,
    kNoBlockBegin = 16123,
    kSecondBlockBegin = 16124,
    kErrorsInBlock = 16126,
    kSectionUnreachable = 16127,
    kBlockEntityInSection = 16128,
    kDamageInSection = 16129,
    kMovedBack = 16130,
    kSkippedInSection = 16131,
    kLeftInSection = 16132,
    kTooManyEntities = 16133,
    kErrorsInSection = 16134,
    kSkippedInAll = 16135,
    kNoVertices = 16139,
};

// Used as a lower bound on record size to limit the loops: a block section of 1,000 bytes allows
// at most 100 records.
constexpr int kBytesPerEntity = 10;
constexpr uint32_t kInExtraSection = 0x80000000;
constexpr int32_t kOverallViewportIndex = 1;

/// What reading any list of entities takes.
class ListReader {
protected:
    explicit ListReader(Context& context) : m_context(context) {}

    int64_t position() const { return aftell(m_context.file); }
    // Refuses addresses past the end of the file; the end itself is allowed.
    bool seek(int64_t address) const {
        return address <= afsize(m_context.file) && afseek(m_context.file, address, SEEK_SET) == 0;
    }
    /// Reads a record. False when it is damaged.
    bool readRecord();
    /// Goes on at the target of a jump record. False when that is damage.
    bool jumpTo(int64_t address);
    /// Goes to the next sound record, and says how far that was. False when there is none.
    bool skipDamage(int64_t from, int64_t end, Message skipped, Message left);
    /// Mends the record, or refuses it, by what came before it.
    Ozra::ErrorStatus prepare();
    Ozra::ErrorStatus addTo(KxDbR12EntityAdder& adder, KxDbObjectId& id);
    bool hasOldPercentCodes() const { return afdwgversion(m_context.file) < kFirstWithChecksums; }

    Context& m_context;
    KxDbLegacyContext& m_legacy = m_context.legacyContext;
    // The one record of the context, overwritten by each read. Changes made to it before addTo go
    // into the entity that is made. The reference is bound through m_legacy, and that through
    // m_context, so the order of these members matters.
    KxDbEntityRecord& m_record = m_legacy.entityRecord();
    int m_errors = 0;
    int64_t m_skippedBytes = 0;

private:
    struct Polyline {
        bool isFlat;
        int vertices = 0;
    };

    std::optional<Polyline> m_polyline;
    std::unordered_set<int64_t> m_jumpTargets;
};

// Damaged records count against recordsLeft too, and a record is decoded only if it could be read.
bool ListReader::readRecord() {
    kxdbProgressMeter.step();
    --m_context.recordsLeft;
    return kxdbReadEntityRecord(m_legacy, m_context.file) == 0 &&
           kxdbDecodeEntityRecord(m_legacy) == 0;
}

// A target may be used once per list. A second jump to the same address would read the same
// records again without end, so it counts as damage, as does a target that cannot be reached.
bool ListReader::jumpTo(int64_t address) {
    if (m_jumpTargets.insert(address).second && seek(address)) return true;
    kxdbNoteDamage(m_legacy.state(), kJumpInCircles, static_cast<long>(position()));
    return false;
}

// The search starts one byte after the damaged record, so that the same record is not found again.
// From 1,000 with the next sound record at 1,040, 40 bytes are skipped; with none before an end of
// 1,500, the remaining 500 are counted. A start beyond the end counts as 0.
bool ListReader::skipDamage(int64_t from, int64_t end, Message skipped, Message left) {
    int64_t found = 0;
    const bool isFound =
        kxdbR12FindEntity(m_context.file, from + 1, end, found) == 0 && seek(found);
    const int64_t distance = std::max<int64_t>((isFound ? found : end) - from, 0);
    m_skippedBytes += distance;
    kxdbPrintMessage(isFound ? skipped : left, static_cast<long>(distance));
    return isFound;
}

Ozra::ErrorStatus ListReader::prepare() {
    switch (m_record.type) {
        case kRepeat:
        case kEndRepeat:
            return Ozra::eRepeatEntity;
        case kPolyline:
            // Starts a new vertex count. The flatness is remembered because the vertices that
            // follow are corrected by it.
            m_polyline = Polyline{(m_record.polylineFlags & k3dPolyline) == 0};
            break;
        case kVertex:
            if (m_polyline) ++m_polyline->vertices;
            // A vertex of a flat polyline loses its 3D flag, so that it agrees with its polyline.
            if (m_polyline && m_polyline->isFlat) m_record.vertexFlags &= ~k3dPolylineVertex;
            break;
        case kSequenceEnd:
            // Only a plain read refuses a polyline without vertices here; in recovery the sequence
            // goes on to the checking adder. The sequence end of an insert passes, since no
            // polyline is being tracked then.
            if (m_polyline && m_polyline->vertices == 0 && !m_context.recover) {
                kxdbPrintMessage(kNoVertices);
                ++m_errors;
                return Ozra::eBadDwgTrailer;
            }
            m_polyline.reset();
            break;
        case kDimension:
            if (hasOldPercentCodes()) kxdbConvertOldPercentCodes(m_record.dimensionText);
            break;
    }
    return Ozra::eOk;
}

// The handle and type come from the shared record, so no other record may be read between making
// the entity and adding it. A failure to make it shows as an empty guard that holds the status.
Ozra::ErrorStatus ListReader::addTo(KxDbR12EntityAdder& adder, KxDbObjectId& id) {
    KxDbR12EntityAdder::Entity entity;
    entity.openWith([&](KxDbEntity*& made) {
        return kxdbR12MakeEntity(m_legacy, made, m_context.database.database());
    });
    if (!entity) return entity.status();
    entity->recordGraphicsModified(false);
    return adder.add(std::move(entity), KxDbHandle(m_record.handle), m_record.type, id);
}

// Blocks ----------------------------------------------------------------------------------------

class BlockReader : ListReader {
public:
    BlockReader(Context& context, const KxDbImpBlockTableRecord& block)
        : ListReader(context), m_block(block), m_adder(context.newAdder()) {}

    Ozra::ErrorStatus run(int32_t address);

private:
    Ozra::ErrorStatus readEntities();
    Ozra::ErrorStatus checkBlockBegin();
    Ozra::ErrorStatus addEntity();

    const KxDbImpBlockTableRecord& m_block;
    std::unique_ptr<KxDbR12EntityAdder> m_adder;
    bool m_hasBegin = false;
    bool m_hasEnd = false;
};

Ozra::ErrorStatus BlockReader::checkBlockBegin() {
    const bool isBegin = m_record.type == kBlock;
    // The first record must be the begin and no later one may be, so the two flags differ in a
    // sound block. Both false means that the begin is missing, both true that it is a second one.
    // In recovery the checking adder deals with this.
    if (m_context.recover || isBegin != m_hasBegin) return Ozra::eOk;
    kxdbPrintMessage(isBegin ? kSecondBlockBegin : kNoBlockBegin);
    ++m_errors;
    return Ozra::eDwgNotRecoverable;
}

Ozra::ErrorStatus BlockReader::addEntity() {
    Ozra::ErrorStatus status = checkBlockBegin();
    if (status == Ozra::eOk) status = prepare();
    if (status != Ozra::eOk) return status;

    if (m_record.type == kText && hasOldPercentCodes() && m_block.storedName().starts_with("*D")) {
        kxdbConvertOldPercentCodes(m_record.text);
    }
    if (m_record.type == kDimension) m_record.dimensionType &= ~kOwnsBlock;
    m_hasBegin = m_hasBegin || m_record.type == kBlock;
    m_hasEnd = m_record.type == kEndBlock;
    KxDbObjectId id;
    return addTo(*m_adder, id);
}

Ozra::ErrorStatus BlockReader::readEntities() {
    const KxDbR12Directory& directory = m_context.directory;
    // Widened before the addition, as the sum of two 32-bit values could overflow.
    const int64_t end = int64_t{directory.blocksStart} + directory.blocksSize;
    for (int32_t left = directory.blocksSize / kBytesPerEntity; left > 0 && !m_hasEnd; --left) {
        const int64_t start = position();
        // Leaving the loop here still returns eOk. In a plain read, run then turns the missing end
        // marker into an error; in recovery the adder's end gets its chance to complete the block.
        if (start > end || m_context.recordsLeft < 0) {
            ++m_errors;
            break;
        }

        bool isSound = readRecord();
        if (isSound && m_record.type == kJump) {
            // Jump addresses in the block section count from its start: with blocksStart at 1000
            // hex, a masked address of 200 hex leads to 1200 hex.
            isSound = jumpTo(directory.blocksStart + int64_t{m_legacy.recordBuffer().jumpAddress &
                                                             KxDbR12Directory::kAddressMask});
        }
        if (!isSound) {
            kxdbPrintMessage(kDamageInBlock, kxdbTakeDamage(m_legacy.state()).c_str());
            ++m_errors;
            if (!m_context.recover) return Ozra::eBadDwgTrailer;
            if (!skipDamage(start, end - 1, kSkippedInBlock, kLeftInBlock)) break;
        } else if (m_record.type > 0 && m_record.type != kJump) {
            if (const auto status = addEntity(); status != Ozra::eOk) return status;
        }
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus BlockReader::run(int32_t address) {
    Ozra::ErrorStatus status = m_adder->begin(m_block.objectId(), true);
    // The address counts from the start of the block section. A block that cannot be reached has
    // neither marker, so a plain read fails at the check below, while recovery goes on.
    if (seek(int64_t{m_context.directory.blocksStart} + address)) {
        if (status == Ozra::eOk) status = readEntities();
    } else {
        kxdbPrintMessage(kBlockUnreachable);
        ++m_errors;
    }
    if (status == Ozra::eOk && !m_context.recover && !(m_hasBegin && m_hasEnd)) {
        status = Ozra::eDwgNotRecoverable;
    }

    if (m_errors > 0) kxdbPrintMessage(kErrorsInBlock, m_errors, m_block.name().c_str());
    // Called even after a failure, so that the adder lets go of the owner. The earlier status wins
    // over this one.
    const Ozra::ErrorStatus endStatus = m_adder->end();
    return status == Ozra::eOk ? endStatus : status;
}

Ozra::ErrorStatus kxdbR12ReadBlockDefinition(Context& context, KxDbObjectId blockId,
                                             int32_t address) {
    return BlockReader(context, *kxdbPeek<KxDbBlockTableRecord>(blockId)->imp()).run(address);
}

// Gives a block without a definition a new name, built from its old one, and a single text entity.
// Without the text class, only the name changes.
Ozra::ErrorStatus fillUndefinedBlock(KxDbBlockTableRecord& block) {
    static constinit KxDbNamedClass textClass("KxDbText");
    block.imp()->storeName(
        kxdbFormat(kxdbString(kUndefinedBlockName), block.imp()->storedName().c_str()));
    if (!textClass.desc()) return Ozra::eOk;

    const KxDbOpened text(static_cast<KxDbEntity*>(textClass.desc()->create()));
    KxDbObjectId id;
    return block.appendKxDbEntity(id, text.get());
}

/// Gives a block what its definition did not. Closing it makes the markers that it lacks.
Ozra::ErrorStatus completeBlock(KxDbObjectId id, bool isDefined) {
    KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForWrite);
    if (!block) return block.status();
    // For a block without a definition no adder has run, so nothing from the file has set either
    // marker. A null id is set for one that is still awaited.
    if (block->imp()->awaitsBeginMarker()) block->imp()->setBeginMarker({});
    if (block->imp()->awaitsEndMarker()) block->imp()->setEndMarker({});

    const Ozra::ErrorStatus status = isDefined ? Ozra::eOk : fillUndefinedBlock(*block);
    return status == Ozra::eOk ? block.close() : status;
}

// The entity section ----------------------------------------------------------------------------

class SectionReader : ListReader {
public:
    explicit SectionReader(Context& context) : ListReader(context) {}

    Ozra::ErrorStatus run();

private:
    // Measured from the start of the file, with the extra section added. It serves as the bound
    // for the record count and as the base of the percentage.
    int64_t size() const { return int64_t{m_directory.entitiesEnd} + m_directory.extraSize; }
    int64_t jumpTarget() const;
    Ozra::ErrorStatus readEntities();
    Ozra::ErrorStatus addEntity();
    void kxdbR12CarryPolylineValues();
    KxDbVXTableRecord* vxRecordOfViewport();

    const KxDbR12Directory& m_directory = m_context.directory;
    // Each space has an adder of its own, because each can have its own polyline or insert open.
    std::unique_ptr<KxDbR12EntityAdder> m_modelSpace = m_context.newAdder();
    std::unique_ptr<KxDbR12EntityAdder> m_paperSpace = m_context.newAdder();
    // Initialised from m_modelSpace, so it has to be declared after it.
    KxDbR12EntityAdder* m_adder = m_modelSpace.get();
    std::optional<double> m_polylineElevation;
};

// A word whose only bit outside the mask is the top one is an offset into the extra section:
// 80000120 hex with extraStart at 9000 hex gives 9120 hex. Any other word is used whole, as a file
// address.
int64_t SectionReader::jumpTarget() const {
    const uint32_t word = m_legacy.recordBuffer().jumpAddress;
    const int64_t address = word & KxDbR12Directory::kAddressMask;
    return word - address == kInExtraSection ? m_directory.extraStart + address : word;
}

// Vertices of a planar polyline take its elevation: after a polyline at 5.0, a vertex is stored at
// 5.0 whatever its own record holds. A polyline with kNotPlanar clears the value, and its vertices
// keep their own.
void SectionReader::kxdbR12CarryPolylineValues() {
    if (m_record.type == kVertex && m_polylineElevation) m_record.elevation = *m_polylineElevation;
    if (m_record.type != kPolyline) return;

    m_polylineElevation.reset();
    if (!(m_record.polylineFlags & kNotPlanar)) m_polylineElevation = m_record.elevation;
}

// Null for anything but a paper space viewport with a live table record. If the index leads to no
// such record, it is set to 1 in the entity record, which is why this runs before the entity is
// made.
KxDbVXTableRecord* SectionReader::vxRecordOfViewport() {
    if (m_record.type != kViewport || m_record.paperSpace != 1) return nullptr;

    const KxDbObjectId id =
        getIdFromIndex(m_record.viewportIndex, KxDb::kVXIndex, m_legacy.state().currentDrawing);
    if (id && !id.isErased()) return kxdbPeek<KxDbVXTableRecord>(id);
    m_record.viewportIndex = kOverallViewportIndex;
    return nullptr;
}

Ozra::ErrorStatus SectionReader::addEntity() {
    if (const auto status = prepare(); status != Ozra::eOk) return status;
    const KxDbVXTableRecord* vxRecord = vxRecordOfViewport();
    kxdbR12CarryPolylineValues();

    const int type = m_record.type;
    // Attributes, vertices and sequence ends stay with the adder that took their polyline or
    // insert, whatever space their own record names. The other adder may have nothing open and
    // would refuse them.
    if (type != kAttribute && type != kSequenceEnd && type != kVertex) {
        m_adder = m_record.paperSpace == 1 ? m_paperSpace.get() : m_modelSpace.get();
    }
    KxDbObjectId id;
    const Ozra::ErrorStatus status = addTo(*m_adder, id);
    // The link back waits until now because the id is known only once the adder has placed the
    // viewport.
    if (vxRecord && status == Ozra::eOk) vxRecord->imp()->viewportId = id;
    return status;
}

Ozra::ErrorStatus SectionReader::readEntities() {
    const int64_t end = m_directory.entitiesEnd;
    int64_t lastGood = position();
    // Compares for equality because a jump can lead to an extra section that lies beyond the end;
    // reading goes on there until a jump returns.
    for (int64_t count = 0; position() != end; ++count) {
        // Bounds the loop in case the position never meets the end exactly. Reaching a limit
        // prints a message but leaves the status eOk.
        if (count > size() / kBytesPerEntity || m_context.recordsLeft < 0) {
            kxdbPrintMessage(kTooManyEntities);
            break;
        }
        // Moves on only within the main section. If a jump at 2000 hex leads beyond the end and a
        // record there is damaged, the search resumes just after 2000 hex.
        if (position() < end) lastGood = position();

        // A jump is followed only when its record is sound, and a refused jump makes the record
        // count as damaged.
        const bool isSound = readRecord() && (m_record.type != kJump || jumpTo(jumpTarget()));
        const bool isStray = isSound && (m_record.type == kBlock || m_record.type == kEndBlock);
        if (isStray) {
            kxdbNoteDamage(m_legacy.state(), kBlockEntityInSection,
                           kxdbLegacyTypeName(m_record.type));
        }
        if (!isSound || isStray) {
            kxdbPrintMessage(kDamageInSection, kxdbTakeDamage(m_legacy.state()).c_str());
            ++m_errors;
            // A stray block marker is skipped even in a plain read; an unsound record ends it.
            if (!isSound && !m_context.recover) return Ozra::eBadDwgTrailer;
            if (position() != lastGood) kxdbPrintMessage(kMovedBack);
            if (!skipDamage(lastGood, end, kSkippedInSection, kLeftInSection)) break;
        } else if (m_record.type > 0 && m_record.type != kJump) {
            if (const auto status = addEntity(); status != Ozra::eOk) return status;
        }
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus SectionReader::run() {
    // In recovery an unreachable section gives a drawing without these entities. The adders have
    // not begun yet, so there is nothing to end.
    if (!seek(m_directory.entitiesStart)) {
        kxdbPrintMessage(kSectionUnreachable);
        return m_context.recover ? Ozra::eOk : Ozra::eBadDwgTrailer;
    }
    m_paperSpace->begin(m_legacy.state().paperSpaceId, false);
    m_modelSpace->begin(m_legacy.state().modelSpaceId, false);

    Ozra::ErrorStatus status = readEntities();
    // Both adders are ended even after a failure, and the first error is the one returned.
    for (KxDbR12EntityAdder* adder : {m_paperSpace.get(), m_modelSpace.get()}) {
        const Ozra::ErrorStatus endStatus = adder->end();
        if (status == Ozra::eOk) status = endStatus;
    }
    if (m_errors > 0) {
        kxdbPrintMessage(kErrorsInSection, m_errors);
        // Multiplied before the division to keep whole percents: 300 bytes skipped of 12,000 give
        // 2. The lower bound of 1 prevents a division by zero.
        const int64_t percent = m_skippedBytes * 100 / std::max<int64_t>(size(), 1);
        kxdbPrintMessage(kSkippedInAll, static_cast<long>(m_skippedBytes),
                         static_cast<long>(percent), static_cast<long>(size()));
    }
    return status;
}

}  // namespace

// Corrects the shared record before the entity is made from it: a layer index that leads to no
// live layer becomes 0, and the radius of a circle or arc is checked.
Ozra::ErrorStatus kxdbR12MakeEntity(KxDbLegacyContext& context, KxDbEntity*& entity,
                                    KxDbDatabase* database) {
    KxDbEntityRecord& record = context.entityRecord();
    const KxDbObjectId layer = getIdFromIndex(record.layerIndex, KxDb::kLayerIndex, database);
    if (!layer || layer.isErased()) record.layerIndex = 0;
    if (record.type == kCircle) kxdbCheckRadius(record.radius, KxRadiusOwner::kCircle, false);
    if (record.type == kArc) kxdbCheckRadius(record.radius, KxRadiusOwner::kArc, false);
    return kxdbNewEntityForLegacyType(context, entity);
}

Ozra::ErrorStatus kxdbR12ReadBlocks(Context& context) {
    // The position in blockAddresses is also the index in the block table, so the two must stay in
    // step. Erased blocks are passed over.
    for (int32_t index = 0; index < std::ssize(context.blockAddresses); ++index) {
        const KxDbObjectId id =
            getIdFromIndex(index, KxDb::kBlockIndex, context.database.database());
        if (id.isErased()) continue;

        const int32_t address = context.blockAddresses[index];
        const bool isDefined = address != KxDbLegacyTableEntry::Block::kNoDefinition;
        auto status = isDefined ? kxdbR12ReadBlockDefinition(context, id, address) : Ozra::eOk;
        if (status == Ozra::eOk) status = completeBlock(id, isDefined);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbR12ReadEntities(Context& context) {
    // Reading the blocks has used up part of the allowance, so the entity section starts with a
    // full one.
    context.recordsLeft = afsize(context.file) / kRecordHeaderSize;
    return SectionReader(context).run();
}
