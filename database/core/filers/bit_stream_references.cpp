// How the bit-stream filer codes object ids, and what it does with those it has collected.

#include "database/core/database_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/id_ref_queue.h"
#include "database/include/id_mapping.h"
#include "database/runtime/global_mode.h"

namespace {

// A reference begins with a byte that holds its code and the number of handle bytes that follow.
constexpr uint8_t kCodeMask = 0xF0;
// A count of zero means that no handle bytes follow. The byte 0x52, for example, splits into the
// code 0x50 and two handle bytes.
constexpr uint8_t kCountMask = 0x0F;
// The lowest bit of the code half. The relative codes below all have it clear, and suitsKind uses
// that to tell whether a code may stand for kRelativeRef.
constexpr uint8_t kOddCode = 0x10;

/// The codes of references that count from the handle of the referring object.
enum RelativeCode : uint8_t {
    kNextHandle = 0x60,
    kPreviousHandle = 0x80,
    kAbove = 0xA0,
    kBelow = 0xC0,
};

/// The references that passReferences sifts; any further ones go unsifted.
constexpr size_t kSiftedReferences = 6;

// Undoes writeRelativeReference. From origin 0x50, code 0xA0 with distance 5 gives 0x55, and code
// 0xC0 with the same distance gives 0x4B. The two neighbour codes ignore the distance. The odd bit
// is masked off first, so 0x70 acts as 0x60, and whatever matches no case counts downwards.
KxDbHandle relativeHandle(const KxDbHandle& origin, uint8_t code, const KxDbHandle& distance) {
    switch (code & ~kOddCode) {
        case kNextHandle:
            return origin + 1;
        case kPreviousHandle:
            return origin - 1;
        case kAbove:
            return origin + distance.value();
        default:
            return origin - distance.value();
    }
}

// A plain kind is its own code and must match exactly. kRelativeRef has several codes, so there
// only the odd bit is tested: 0xA0 passes and 0xB0 does not.
bool suitsKind(uint8_t code, KxDb::ReferenceKind kind) {
    return kind == KxDb::kRelativeRef ? (code & kOddCode) == 0 : code == kind;
}

bool isOwnership(int kind) {
    return kind == KxDb::kHardOwnershipRef || kind == KxDb::kSoftOwnershipRef;
}

// Reading a hard reference has a side effect on the stub it leads to: the stub is marked as
// referenced. Null ids have no stub and are skipped.
void markIfHard(KxDbObjectId id, int kind) {
    const bool isHard = kind == KxDb::kHardOwnershipRef || kind == KxDb::kHardPointerRef;
    if (id && isHard) id->setOwn(KxDbStub::kReferenced);
}

// A refusal is recorded on the target, not on the filer that hands over. An empty queue never
// reaches the target.
Ozra::ErrorStatus handOver(KxDbIdRefQueue& references, KxDbDwgFiler* target) {
    if (references.isEmpty()) return Ozra::eOk;
    const Ozra::ErrorStatus status = target->addReferences(references);
    if (status != Ozra::eOk) target->setFilerStatus(status);
    return status;
}

}  // namespace

Ozra::ErrorStatus KxDbBitStreamFiler::writeId(KxDbObjectId id, KxDb::ReferenceKind kind) {
    if (!isOk()) return filerStatus();
    // Comes before the mapping, so that the mapping is asked about null and not about the erased
    // object.
    if (m_nullErasedRefs && id.isErased()) id.setNull();
    if (m_mapping) id = kxdbMappedId(*m_mapping, id);
    // The id is kept after nulling and mapping, so writeReferences must not apply them again. In a
    // filer that does not separate its references, the same id is also written at once.
    if (m_collecting) m_collected.push_back({id, kind});
    if (!m_separateReferences) return writeReference({id, kind});
    return m_collecting ? Ozra::eOk : fail(Ozra::eNullObjectPointer);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeReference(const Reference& reference) {
    const KxDbHandle handle = reference.id.handle();
    // Kinds below kRelativeRef are written as the code itself, with the full handle behind it.
    if (reference.kind < KxDb::kRelativeRef) return writeHandleBytes(reference.kind, handle);
    // An erased owner is written as null even when setNullErasedRefs is off.
    if (reference.id.isErased()) return writeHandleBytes(KxDb::kSoftPointerRef, kNullHandle);
    return writeRelativeReference(handle);
}

// Picks the shortest form. From origin 0x50, target 0x51 becomes the single byte 0x60, and target
// 0x40 becomes kBelow with distance 0x10. Target 0x05 lies 0x4B away, which is more than its own
// value, so the handle is written in full. A target equal to the origin becomes kBelow with
// distance zero.
Ozra::ErrorStatus KxDbBitStreamFiler::writeRelativeReference(const KxDbHandle& target) {
    if (!m_referringStub) return writeHandleBytes(KxDb::kSoftPointerRef, target);
    const KxDbHandle origin = m_referringStub->handle();
    const bool isAbove = target > origin;
    const KxDbHandle distance = isAbove ? target - origin : origin - target;
    // Tested before the distance, because from origin 1 a null target would also be at distance 1.
    if (target.isNull()) return writeHandleBytes(KxDb::kSoftPointerRef, target);
    // The code goes out as a bare byte. Its lower half is zero, which tells the reader that no
    // handle bytes follow.
    if (distance.value() == 1) return writeUInt8(isAbove ? kNextHandle : kPreviousHandle);
    if (target <= distance) return writeHandleBytes(KxDb::kSoftPointerRef, target);
    return writeHandleBytes(isAbove ? kAbove : kBelow, distance);
}

// Goes through writeReference and not writeId, so nothing is collected a second time. The list is
// kept, so passReferences still works afterwards, and a second call writes the ids again.
Ozra::ErrorStatus KxDbBitStreamFiler::writeReferences() {
    if (!m_collecting) return Ozra::eNullObjectPointer;
    for (const Reference& reference : m_collected) writeReference(reference);
    return filerStatus();
}

Ozra::ErrorStatus KxDbBitStreamFiler::setReferenceArea(int64_t bitPosition) {
    // A position right at the end is accepted and means an empty reference area.
    if (bitPosition < 0 || bitPosition > m_stream.bitSize()) return fail(Ozra::eOutOfRange);
    m_separateReferences = true;
    m_dataEnd = bitPosition;
    m_referencePosition = bitPosition;
    return filerStatus();
}

// Decodes at the stream's current position. The id must already be null, because some paths return
// without setting it.
Ozra::ErrorStatus KxDbBitStreamFiler::decodeReference(KxDbObjectId& id, uint8_t& code) {
    const auto first = static_cast<uint8_t>(m_stream.readBits(KxDbBitStream::kByteBits));
    code = first & kCodeMask;
    const int count = first & kCountMask;
    const bool isRelative = code >= kNextHandle;
    // An absolute reference without handle bytes is a null id, and it needs no database. Relative
    // codes go on, since the neighbour codes rightly have a count of zero.
    if (!isRelative && (count == 0 || count > KxDbHandle::kMaxBytes)) return m_stream.status();

    KxDbHandle handle = readHandleBytes(count);
    if (m_stream.status() != Ozra::eOk) return m_stream.status();
    if (isRelative && m_referringStub) {
        handle = relativeHandle(m_referringStub->handle(), code, handle);
    }
    if (!m_database) return fail(Ozra::eWrongDatabase);
    const KxDbHandleTable* table = m_database->imp()->handleTable();
    if (table) id = table->findStub(handle);
    // The unknown handle is returned without a call to fail, so the remaining ids can still be
    // read.
    return id ? Ozra::eOk : Ozra::eUnknownHandle;
}

// Once references are separate, one stream serves two cursors. The stream is moved to the
// reference cursor, one id is decoded, the cursor is stored where decoding stopped, and the data
// position is put back so that the next field reads from the right bit.
Ozra::ErrorStatus KxDbBitStreamFiler::readNextReference(KxDbObjectId& id, uint8_t& code) {
    id.setNull();
    if (!m_separateReferences) return decodeReference(id, code);
    const int64_t dataPosition = m_stream.bitPosition();
    m_stream.seekBit(m_referencePosition);
    const Ozra::ErrorStatus status = decodeReference(id, code);
    m_referencePosition = m_stream.bitPosition();
    m_stream.seekBit(dataPosition);
    return status;
}

Ozra::ErrorStatus KxDbBitStreamFiler::readId(KxDbObjectId& id, KxDb::ReferenceKind kind) {
    uint8_t code = 0;
    const Ozra::ErrorStatus status = readNextReference(id, code);
    // The code is compared with the wanted kind only while the global word is positive. Otherwise
    // a reference of another kind is accepted.
    if (kxdbGlobalModeWord > 0 && !suitsKind(code, kind)) {
        id.setNull();
        return fail(Ozra::eWrongObjectType);
    }
    // Marks by the kind the caller asked for, whereas copyReferencesTo goes by the code found in
    // the stream.
    markIfHard(id, kind);
    return status;
}

Ozra::ErrorStatus KxDbBitStreamFiler::addReferences(KxDbIdRefQueue& references) {
    if (!m_addedReferences) m_addedReferences = std::make_unique<KxDbIdRefQueue>();
    m_addedReferences->appendAll(references);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBitStreamFiler::passReferences(KxDbDwgFiler* target, bool all) {
    if (!target) return Ozra::eInvalidInput;
    if (!m_collecting) return Ozra::eNullObjectPointer;
    KxDbIdRefQueue references;
    for (size_t i = 0; i < m_collected.size(); ++i) {
        const auto& [id, kind] = m_collected[i];
        // With `all` off, the first six collected ids pass only if they are non-null ownerships.
        // Of eight ids, the last two go along whatever they are, null included.
        const bool isWanted = all || i >= kSiftedReferences || (id && isOwnership(kind));
        if (isWanted && references.append(id, kind) != Ozra::eOk) {
            return target->fail(Ozra::eOutOfMemory);
        }
    }
    // References from addReferences are passed on unsifted, whatever `all` says.
    if (m_addedReferences) references.appendAll(*m_addedReferences);
    return handOver(references, target);
}

Ozra::ErrorStatus KxDbBitStreamFiler::copyDataTo(KxDbBitStream& target) {
    // Taken before the seek below, which moves the position to the end of the data.
    const int64_t first = m_stream.bitPosition();
    if (first > m_dataEnd) return Ozra::ePastEndOfData;
    m_stream.seekBit(m_dataEnd);
    return m_stream.copyBitsTo(target, first, m_dataEnd);
}

Ozra::ErrorStatus KxDbBitStreamFiler::copyReferencesTo(KxDbBitStream& target) {
    if (!m_separateReferences) return Ozra::eInvalidInput;
    // Less than a byte at the end is the padding of the record.
    while (isOk() && m_stream.bitSize() - m_referencePosition >= KxDbBitStream::kByteBits) {
        KxDbObjectId id;
        uint8_t code = 0;
        readNextReference(id, code);
        if (!isOk()) break;
        markIfHard(id, code);
        // The id is already resolved here, so a relative code would mean nothing to the target,
        // and a soft pointer takes its place. An unknown handle goes over as a null id under its
        // code.
        target.writeRaw<uint8_t>(code >= kNextHandle ? uint8_t{KxDb::kSoftPointerRef} : code);
        target.writeRaw(id.asOldId());
    }
    return isOk() ? target.status() : filerStatus();
}

Ozra::ErrorStatus KxDbBitStreamFiler::readHardOwnershipId(KxDbHardOwnershipId* id) {
    return readId(*id, KxDb::kHardOwnershipRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeHardOwnershipId(const KxDbHardOwnershipId& id) {
    return writeId(id, KxDb::kHardOwnershipRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readSoftOwnershipId(KxDbSoftOwnershipId* id) {
    return readId(*id, KxDb::kSoftOwnershipRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeSoftOwnershipId(const KxDbSoftOwnershipId& id) {
    return writeId(id, KxDb::kSoftOwnershipRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readHardPointerId(KxDbHardPointerId* id) {
    return readId(*id, KxDb::kHardPointerRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeHardPointerId(const KxDbHardPointerId& id) {
    return writeId(id, KxDb::kHardPointerRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::readSoftPointerId(KxDbSoftPointerId* id) {
    return readId(*id, KxDb::kSoftPointerRef);
}

Ozra::ErrorStatus KxDbBitStreamFiler::writeSoftPointerId(const KxDbSoftPointerId& id) {
    return writeId(id, KxDb::kSoftPointerRef);
}
