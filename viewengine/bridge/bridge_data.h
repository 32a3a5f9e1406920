#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "database/include/object_id.h"
#include "viewengine/include/basics.h"

/// The engine's table index of each database object that has been looked up. The ids asked for
/// last are answered from a small table, without hashing: entities take their layers and
/// linetypes from a few records, one entity after another.
class DwgIndexCache {
public:
    DwgIndexCache() = default;
    DwgIndexCache(const DwgIndexCache& other) : m_recent(other.m_recent), m_all(other.m_all) {}
    DwgIndexCache& operator=(const DwgIndexCache& other) {
        m_recent = other.m_recent;
        m_all = other.m_all;
        m_version = nextVersion();
        return *this;
    }

    /// Names what the cache holds: no other cache and no other state of this one has the same
    /// version, so an answer `find` gave at a version is what it gives while the version is kept.
    uint64_t version() const { return m_version; }

    /// The index of `id`, or none when it was not added.
    std::optional<int> find(KxDbObjectId id) {
        if (const std::optional<int> recent = findRecent(id)) return recent;
        const auto known = m_all.find(id);
        if (known == m_all.end()) return std::nullopt;
        m_recent[slotOf(id)] = {id, known->second};
        return known->second;
    }

    /// What `find` answers for `id` where the ids found lately hold it, asked without looking
    /// further or changing anything; none where they do not.
    std::optional<int> findRecent(KxDbObjectId id) const {
        const Recent& recent = m_recent[slotOf(id)];
        if (recent.id == id && id) return recent.index;
        return std::nullopt;
    }

    /// Adds `id` with `index`, or gives it that index in place of the one it had.
    void set(KxDbObjectId id, int index) {
        m_all.insert_or_assign(id, index);
        Recent& recent = m_recent[slotOf(id)];
        if (recent.id == id) recent.index = index;
        m_version = nextVersion();
    }

    void clear() {
        m_all.clear();
        m_recent = {};
        m_version = nextVersion();
    }

private:
    struct Recent {
        KxDbObjectId id;
        int index = 0;
    };
    static constexpr std::size_t kRecentCount = 64;
    /// Stubs lie side by side, a few dozen bytes apart: the low bits of their addresses are the
    /// same.
    static constexpr int kStubAlignmentBits = 5;

    static std::size_t slotOf(KxDbObjectId id) {
        return (std::hash<KxDbObjectId>()(id) >> kStubAlignmentBits) % kRecentCount;
    }
    static uint64_t nextVersion() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }

    std::array<Recent, kRecentCount> m_recent{};
    std::unordered_map<KxDbObjectId, int> m_all;
    uint64_t m_version = nextVersion();
};

/// The index that a cache last answered for an id, kept for the entities after it: while the id
/// and the cache's version are the same, the cache answers the same.
struct DwgKnownIndex {
    KxDbObjectId id;
    uint64_t version = 0;
    int index = 0;

    bool isAnswerOf(KxDbObjectId asked, const DwgIndexCache& cache) const {
        return asked && asked == id && version == cache.version();
    }
};

/// The engine id that the walk worked out for the object id it stands on, where it did: an
/// object's engine id is the same for as long as its drawing lives.
struct DwgWalkedEntity {
    KxDbObjectId object;
    DwgEntId id = 0;

    bool isAnswerOf(KxDbObjectId asked) const { return asked && asked == object && id != 0; }
};

/// The layer's and the linetype's index that the entity before was given, for the entity after,
/// and the entity's own engine id where the walk found it already.
struct DwgKnownIndexes {
    DwgKnownIndex layer;
    DwgKnownIndex linetype;
    DwgWalkedEntity entity;
};

/// What the bridge keeps beside one database, and nobody else reads.
struct DwgBridgeData {
    using IndexCache = DwgIndexCache;

    /// The polylines and meshes that VERTEX records are being added to.
    struct PendingSequence {
        enum Kind { kPolyline2d, kPolyline3d, kPolyFace, kMesh, kKindCount };

        Kind kind = kPolyline2d;
        std::array<KxDbObjectId, kKindCount> owners;
        double startWidth = 0;
        double endWidth = 0;
    };

    /// Objects whose handles are too large to give an entity id.
    std::vector<KxDbObjectId> numberedObjects;
    std::unordered_map<KxDbObjectId, DwgEntId> objectNumbers;

    IndexCache layers, linetypes, textStyles, dimStyles, blocks;
    /// How many of the engine's blocks have been entered in `blocks`.
    int indexedBlocks = 0;
    /// The layers that the sheet's own viewport freezes, in order; read once for each draw.
    std::optional<std::vector<uint16_t>> sheetFrozenLayers;

    /// Made by dwg13NewDatabase, and not read from a file.
    bool isNew = false;
    PendingSequence pendingSequence;
    /// The block reference that ATTRIB records are being added to.
    KxDbObjectId pendingReference;
};
