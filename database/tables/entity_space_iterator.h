#pragma once

#include <array>
#include <memory>
#include <vector>

#include "database/tables/entity_space.h"
#include "database/tables/link_trail.h"

class KxDbFilter;
class KxDbFilterIndexSet;
struct KxDbScanner;

/// The filters of each level of a nested block walk. Those of the last level apply.
using KxDbFilterStack = std::vector<std::vector<const KxDbFilter*>>;

/// Walks an entity list in either direction, and can stand on the markers that frame it.
///
///     for (KxDbEntitySpaceIterator walk(space, true); !walk.done(); walk.step(false, true)) ...
///
/// Links that a file has damaged end the walk, and `status` then tells so. The operations for ids
/// are fatal on a list in memory, and those for pointers on a resident one.
class KxDbEntitySpaceIterator {
public:
    enum State { kOnMember = 0, kOnBeginMarker = 1, kOnEndMarker = 2 };

    KxDbEntitySpaceIterator() = default;
    /// Stands on the first member.
    explicit KxDbEntitySpaceIterator(const KxDbEntitySpace& space, bool skipErased = false);

    /// Stands on the first member, erased or not. From the end, a resident walk stands nowhere
    /// until it steps backward onto the last; one in memory stands on the last.
    void start(const KxDbEntitySpace* space, bool fromEnd = false);
    void startInside(KxDbObjectId ownerId, bool fromEnd = false);
    void startOnObject(const KxDbObject* owner, bool fromEnd = false);
    /// Stands on the first or the last member that is wanted, in either mode.
    void startOnMember(const KxDbEntitySpace* space, bool fromEnd, bool skipErased);
    /// Stands on a member of a list in either mode.
    void startMemory(KxDbEntity* entity);
    /// Stands on any member or marker.
    void seek(KxDbObjectId id);
    /// Stands past the end of the owner's list, where a step from its last member leaves an
    /// unfiltered walk, without looking at that member.
    void standPastEndOf(KxDbObjectId ownerId);

    bool done() const { return m_state == kOnMember && !m_currentId && !m_currentEntity; }
    State state() const { return m_state; }
    bool isResident() const { return m_isResident; }
    KxDbObjectId ownerId() const { return m_ownerId; }
    /// Why the last step ended the walk early, or eOk.
    Ozra::ErrorStatus status() const { return m_status; }

    KxDbObjectId current() const {
        // A member of a resident list, which every step of a block's walk stands on, is answered
        // here; the rest, with the checks of misuse, away.
        if (m_state == kOnMember && !m_currentEntity) return m_currentId;
        return currentOffMember();
    }
    /// Answers the new current id; null at the end.
    KxDbObjectId step(bool backward = false, bool skipErased = false);

    KxDbEntity* currentMemory() const;
    KxDbEntity* stepMemory(bool backward = false);

    // A walk of a block that follows the block's indexes instead of its list.

    /// The stack must outlive the walk. Null ends the filtering.
    void setFilterStack(const KxDbFilterStack* stack);
    const KxDbFilterStack* filterStack() const { return m_filterStack; }
    /// After a failure the walk goes on without filters.
    Ozra::ErrorStatus buildFilteredIteration();
    void checkFilteredPosition();
    /// Goes on without filters. The walk of a scanner also resets that scanner's scan stack.
    void abandonFiltering();
    /// Makes this the walk of the release-12 scanner, whose scan stack it saves to.
    void setScanner(KxDbScanner* scanner) { m_scanner = scanner; }
    void saveToScanStack(KxDbScanner& scanner) const;
    void restoreFromScanStack(KxDbScanner& scanner);

private:
    bool isFiltering() const { return m_filterStack && m_isBlockSpace && m_filtered; }
    /// What `current` answers on a marker, or on a list in memory.
    KxDbObjectId currentOffMember() const;
    void standOn(KxDbObjectId id);
    KxDbObjectId stepFromMarker(bool backward, bool skipErased);
    void followLink(bool backward);
    Ozra::ErrorStatus buildIndexSet();

    State m_state = kOnMember;
    bool m_isResident = false;
    bool m_isBlockSpace = false;
    Ozra::ErrorStatus m_status = Ozra::eOk;
    KxDbObjectId m_ownerId;
    KxDbObjectId m_currentId;
    KxDbEntity* m_currentEntity = nullptr;
    KxDbLinkTrail m_trail;
    const KxDbFilterStack* m_filterStack = nullptr;
    std::shared_ptr<KxDbFilterIndexSet> m_filtered;
    KxDbScanner* m_scanner = nullptr;
};

/// Where the release-12 scanner keeps the filter state of the blocks that it has descended from.
struct KxDbScanStack {
    static constexpr int kLevels = 51;

    struct Saved {
        const KxDbFilterStack* filterStack = nullptr;
        std::shared_ptr<KxDbFilterIndexSet> filtered;
        bool isBlockSpace = false;
        KxDbObjectId currentId;
        bool isUsed = false;
    };

    int level = 0;
    std::array<Saved, kLevels> saved;
    std::array<std::shared_ptr<KxDbFilterIndexSet>, kLevels> holders;
};

/// Drops every level of the scanner's scan stack, ends the filtering of its own walk, and lets that
/// walk keep its filter state again among vertices and attributes.
void kxdbResetScanStack(KxDbScanner& scanner);
