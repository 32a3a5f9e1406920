#pragma once

#include "database/core/id_ref_queue.h"
#include "database/include/clone_filer.h"

/// Stands in front of another filer, and queues the objects that what is written owns. It derives
/// from the public clone filers for their queue operations only.
class KxDbIdRefFiler : public KxDbWblockCloneFiler {
public:
    /// The target stays the caller's.
    explicit KxDbIdRefFiler(KxDbDwgFiler* target);

    KxRxClass* isA() const override { return KxDbDwgFiler::desc(); }
    Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                 KxDb::MaintenanceReleaseVersion& maintenance) const override;

    Ozra::ErrorStatus writeHardOwnershipId(const KxDbHardOwnershipId& id) override;
    Ozra::ErrorStatus writeSoftOwnershipId(const KxDbSoftOwnershipId& id) override;
    /// Empties the other queue. If anything in it is owned, its entries go before this filer's.
    Ozra::ErrorStatus addReferences(KxDbIdRefQueue& references) override;

    /// Taking an id, which may be null, drops the entries of other kinds that stand before it.
    bool getNextOwnedObject(KxDbObjectId& id) override;
    bool moreOwnedObjects() const override;
    bool getNextHardObject(KxDbObjectId& id) override;
    bool moreHardObjects() const override;

protected:
    /// Queues an id unless writing it has failed.
    Ozra::ErrorStatus queueAfter(Ozra::ErrorStatus written, KxDbObjectId id,
                                 KxDb::ReferenceKind kind);
    void putInFront(KxDbIdRefQueue& references);

private:
    // Hard ownership is wanted in every walk, along with one other kind.
    bool takeNext(KxDb::ReferenceKind otherKind, KxDbObjectId& id);
    bool holdsAny(KxDb::ReferenceKind otherKind) const;

    KxDbIdRefQueue m_queue;
};
