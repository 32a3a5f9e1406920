#pragma once

#include <cstddef>
#include <cstdint>

#include "database/include/object_id.h"

class KxDbEntitySpace;
class KxDbGraphicsCache;
class KxDbHandleTable;

/// What the release-12 scanner wants to know of an entity without keeping it open.
struct KxDbLegacyScanRecord {
    enum Kind : uint8_t { kSimple = 0, kComplex = 1, kBlockMarker = 2, kSequenceEnd = 3 };
    static constexpr uint8_t kErasedKindBit = 8;
    enum Flag : uint8_t {
        kCacheBit29 = 0x10,
        kCacheBit30 = 0x20,
        kSecondCoordinateOdd = 0x40,
        kFirstCoordinateOdd = 0x80,
    };

    uint8_t kind = kSimple;
    uint8_t flags = 0;
    int32_t layerIndex = 0;
    /// Set for a sequence end only.
    KxDbObjectId ownerId;
    uint32_t cacheData = 0;
    uint32_t coordinates[2] = {};
};

/// Stubs live in blocks of this many bytes that their handle table makes, each aligned to its size
/// and beginning with a KxDbStubBlockHead, so that a stub finds its table from its own address.
inline constexpr std::size_t kKxDbStubBlockSize = std::size_t{256} * 1024;

struct KxDbStubBlockHead {
    KxDbHandleTable* table;
    /// The table's drawing, which it has for as long as it lives, beside it: objects ask their
    /// stubs for their drawing at nearly every step.
    KxDbDatabase* database;
};

/// What an object id points to. It never moves, lives as long as its handle table, and leads to
/// the object in memory, to the object's place in the drawing file, or to another stub. Only a
/// handle table makes stubs, in its blocks.
///
/// Every operation acts on the last stub of the forwarding chain, unless its name says "own".
class KxDbStub {
public:
    enum Flag : uint16_t {
        kOnFile = 0x0001,    ///< The drawing file holds the object as it is now.
        kHeldAway = 0x0002,  ///< A host keeps the object outside the file.
        kFileState = kOnFile | kHeldAway,
        kReferenced = 0x0004,
        kErased = 0x0008,
        kPinned = 0x0010,
        kSortMark = 0x0020,  ///< Queued in a handle sort list that is not sorted yet.
        kResident = 0x0040,
        kForwarded = 0x0080,
        kHasReactors = 0x0100,
        kHasXData = 0x0200,
        kReaderMark = 0x0400,
        kChanged = 0x1000,
        kOwnsSubEntities = 0x2000,
        kGeneratedRegApp = 0x4000,
    };
    static constexpr uint8_t kMaxReaders = 255;

    KxDbStub(const KxDbStub&) = delete;
    KxDbStub& operator=(const KxDbStub&) = delete;

    const KxDbStub* last() const {
        const KxDbStub* stub = this;
        while (stub->m_flags & kForwarded) stub = stub->m_target.forward;
        return stub;
    }
    KxDbStub* last() { return const_cast<KxDbStub*>(static_cast<const KxDbStub*>(this)->last()); }

    KxDbHandle handle() const { return last()->ownHandle(); }
    KxDbHandle ownHandle() const {
        return m_isHandleApart ? handleApart() : KxDbHandle(m_handleLow);
    }
    KxDbHandleTable* ownTable() const { return blockHead()->table; }
    KxDbDatabase* database() const { return last()->blockHead()->database; }

    /// Whether any of the flags is set.
    bool has(uint16_t flags) const { return last()->hasOwn(flags); }
    void set(uint16_t flags, bool on = true) { last()->setOwn(flags, on); }
    void clear(uint16_t flags) { set(flags, false); }
    bool hasOwn(uint16_t flags) const { return (m_flags & flags) != 0; }
    void setOwn(uint16_t flags, bool on = true) {
        m_flags = on ? (m_flags | flags) : (m_flags & ~flags);
    }

    bool isErased() const { return has(kErased); }
    bool isForwarded() const { return hasOwn(kForwarded); }
    /// The next stub of the forwarding chain; null when this one does not forward.
    KxDbStub* forwardTarget() const { return isForwarded() ? m_target.forward : nullptr; }
    /// Notes that the object no longer is what the drawing file holds.
    void markChanged() {
        KxDbStub* stub = last();
        if (stub->hasOwn(kResident)) stub->setOwn(kFileState, false);
        stub->setOwn(kChanged);
    }
    Ozra::ErrorStatus setOwnsSubEntities(bool owns);

    uint8_t readers() const { return last()->m_readers; }
    void setReaders(uint8_t count) { last()->m_readers = count; }

    /// The object if it is in memory; nothing is read.
    KxDbObject* residentObject() const {
        const KxDbStub* stub = last();
        return stub->hasOwn(kResident) ? stub->m_target.object : nullptr;
    }
    /// Where the object waits in the drawing file; 0 when it is in memory or gone.
    int64_t filePosition() const {
        const KxDbStub* stub = last();
        return stub->hasOwn(kResident) ? 0 : stub->m_target.position;
    }
    /// Whether there is an object, in memory or on file.
    bool hasObject() const {
        const KxDbStub* stub = last();
        if (stub->hasOwn(kResident)) return stub->m_target.object != nullptr;
        return stub->m_target.position != 0;
    }

    void bind(KxDbObject* object) {
        KxDbStub* stub = last();
        stub->m_target.object = object;
        stub->setOwn(kResident);
    }
    void unbind();
    /// For the reader of an object map: the object is to be read from this position on first use.
    void setFilePosition(int64_t position);

    /// Gives the object without opening it. A stub that never had one gives eOk and null.
    Ozra::ErrorStatus fetchObject(KxDbObject*& object);
    Ozra::ErrorStatus getObject(KxDbObject*& object) {
        object = residentObject();
        return object ? Ozra::eOk : fetchObject(object);
    }
    Ozra::ErrorStatus readFromFile(int64_t position, KxDbObject*& object);
    /// A nested open is not refused for a locked layer.
    Ozra::ErrorStatus openObject(KxDbObject*& object, KxDb::OpenMode mode, bool openErased = false,
                                 bool nested = false);
    Ozra::ErrorStatus openEntity(KxDbEntity*& entity, KxDb::OpenMode mode, bool openErased = false,
                                 bool nested = false);
    /// Fetches the object and keeps it in memory. Null when there is none.
    KxDbObject* pinObject();
    void unpinObject() { clear(kPinned); }

    /// Retires this stub's object, and lets the target answer for this stub from now on.
    Ozra::ErrorStatus forwardTo(KxDbStub* target, bool keepObject);
    /// Makes this stub ready to be bound to the object. It must be forwarding.
    Ozra::ErrorStatus endForwarding(const KxDbObject* object);
    /// Exchanges the objects of two stubs. Each stub keeps its handle.
    void swapWith(KxDbStub* other);

    // These give null when the object is no entity or cannot be had.
    KxDbEntitySpace* ownerEntitySpace();
    const KxDbGraphicsCache* graphicsCache();
    /// Minimum x, y, z and maximum x, y, z from the graphics cache, else the default extents.
    void getCachedExtents(int32_t extents[6]);
    /// With an out pointer the entity is handed out: open for read, unless keepOpen says that the
    /// caller has it open already.
    Ozra::ErrorStatus fillLegacyScanRecord(KxDbLegacyScanRecord& record, KxDbEntity** out,
                                           bool keepOpen);

private:
    friend class KxDbHandleTable;  // which alone makes stubs and gives a stub another handle

    KxDbStub() = default;
    const KxDbStubBlockHead* blockHead() const {
        const std::uintptr_t block =
            reinterpret_cast<std::uintptr_t>(this) & ~std::uintptr_t{kKxDbStubBlockSize - 1};
        return reinterpret_cast<const KxDbStubBlockHead*>(block);
    }
    /// A handle of more than 32 bits, which the table keeps.
    KxDbHandle handleApart() const;
    Ozra::ErrorStatus retireObject(bool keepObject);

    union Target {
        KxDbObject* object;
        KxDbStub* forward;
        int64_t position;
    };

    Target m_target = {nullptr};
    /// The handle, unless it takes more than 32 bits.
    uint32_t m_handleLow = 0;
    uint16_t m_flags = kResident;
    uint8_t m_readers = 0;
    bool m_isHandleApart = false;
};

/// The handle of the stub itself, whether or not it forwards.
inline KxDbHandle kxdbStubHandle(const KxDbStub* stub) {
    return stub->ownHandle();
}
