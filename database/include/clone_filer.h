#pragma once

#include <memory>

#include "database/include/forwarding_filer.h"

class KxDbSystemInternals;

/// Copies an object's fields for a deep clone, and queues the objects that it owns. It is a handle
/// over an implementation, which derives from this class itself.
class KxDbDeepCloneFiler : public KxDbForwardingFiler {
public:
    KXRX_DECLARE_CLASS(KxDbDeepCloneFiler);

    KxDbDeepCloneFiler();

    /// Takes the next owned object off the queue; false when there is none.
    virtual bool getNextOwnedObject(KxDbObjectId& id);
    virtual bool moreOwnedObjects() const;

protected:
    /// For an implementation, which sets its target and overrides the two operations above.
    explicit KxDbDeepCloneFiler(KxDbSystemInternals*) {}

    void setImplementation(std::unique_ptr<KxDbDeepCloneFiler> implementation);

private:
    std::unique_ptr<KxDbDeepCloneFiler> m_implementation;
};

/// The same for a wblock, which also queues the objects that hard pointers lead to.
class KxDbWblockCloneFiler : public KxDbDeepCloneFiler {
public:
    KXRX_DECLARE_CLASS(KxDbWblockCloneFiler);

    KxDbWblockCloneFiler();

    virtual bool getNextHardObject(KxDbObjectId& id);
    virtual bool moreHardObjects() const;

protected:
    explicit KxDbWblockCloneFiler(KxDbSystemInternals* internals) : KxDbDeepCloneFiler(internals) {}
};

/// The implementations behind the two handles.
std::unique_ptr<KxDbDeepCloneFiler> kxdbNewImpDeepCloneFiler();
std::unique_ptr<KxDbWblockCloneFiler> kxdbNewImpWblockCloneFiler();
