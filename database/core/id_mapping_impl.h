#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "database/include/id_mapping.h"

struct KxDbBindState;

/// The pairs of a KxDbIdMapping, and what it knows of its clone operation.
class KxDbImpIdMapping {
public:
    KxDbImpIdMapping();
    ~KxDbImpIdMapping();
    KxDbImpIdMapping(const KxDbImpIdMapping&) = delete;
    KxDbImpIdMapping& operator=(const KxDbImpIdMapping&) = delete;

    Ozra::ErrorStatus assign(const KxDbIdPair& pair);
    bool compute(KxDbIdPair& pair) const;
    bool change(const KxDbIdPair& pair);
    bool del(KxDbObjectId key);
    void copyFrom(const KxRxObject* other);

    Ozra::ErrorStatus destDb(KxDbDatabase*& database) const;
    Ozra::ErrorStatus setDestDb(KxDbDatabase* database);
    Ozra::ErrorStatus origDb(KxDbDatabase*& database) const;
    void setOrigDb(KxDbDatabase* database) { m_source = database; }
    KxDb::DeepCloneType deepCloneContext() const { return m_kind; }
    void setDeepCloneContext(KxDb::DeepCloneType kind) { m_kind = kind; }

    /// A mapping serves one operation, so nothing clears this.
    bool isInUse() const { return m_inUse; }
    void setInUse() { m_inUse = true; }

    /// What the clones of a bind of external references share, made when first asked for: the
    /// bind that the mapping serves owns it, so that no other bind sees it.
    KxDbBindState& bindState();

private:
    friend class KxDbImpIdMappingIter;

    /// A deleted pair keeps its slot, so that no walk loses its place.
    struct Slot {
        KxDbIdPair pair;
        bool isDeleted = false;
    };
    using Slots = std::multimap<KxDbHandle, Slot>;

    Slot* findSlot(KxDbObjectId key) const;
    Slot* findLiveSlot(KxDbObjectId key) const;

    Slots m_slots;
    std::unordered_map<KxDbObjectId, Slot*> m_slotByKey;
    KxDb::DeepCloneType m_kind = KxDb::kCloneCopy;
    KxDbDatabase* m_destination = nullptr;
    KxDbDatabase* m_source = nullptr;
    bool m_inUse = false;
    std::unique_ptr<KxDbBindState> m_bindState;
};

class KxDbImpIdMappingIter {
public:
    explicit KxDbImpIdMappingIter(const KxDbIdMapping& mapping) { iterateOn(mapping); }

    Ozra::ErrorStatus iterateOn(const KxDbIdMapping& mapping);
    void start();
    bool next();
    bool done() const { return m_position == m_slots->end(); }
    bool getMap(KxDbIdPair& pair) const;

private:
    void skipDeleted();

    const KxDbImpIdMapping::Slots* m_slots = nullptr;
    KxDbImpIdMapping::Slots::const_iterator m_position;
};
