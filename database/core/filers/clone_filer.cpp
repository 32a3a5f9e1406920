/*
 * Gives a clone filer an implementation object that it owns and also sets as its target, and
 * forwards the questions about owned and hard objects to it.
 */
#include "database/include/clone_filer.h"

KXRX_DEFINE_CLASS(KxDbDeepCloneFiler, KxDbDwgFiler);
KXRX_DEFINE_CLASS(KxDbWblockCloneFiler, KxDbDeepCloneFiler);

KxDbDeepCloneFiler::KxDbDeepCloneFiler() {
    setImplementation(kxdbNewImpDeepCloneFiler());
}

void KxDbDeepCloneFiler::setImplementation(std::unique_ptr<KxDbDeepCloneFiler> implementation) {
    m_implementation = std::move(implementation);
    setTarget(m_implementation.get());
}

bool KxDbDeepCloneFiler::getNextOwnedObject(KxDbObjectId& id) {
    return m_implementation->getNextOwnedObject(id);
}

bool KxDbDeepCloneFiler::moreOwnedObjects() const {
    return m_implementation->moreOwnedObjects();
}

// Avoids the base's default constructor, which would make a deep-clone implementation just to have
// it replaced here.
KxDbWblockCloneFiler::KxDbWblockCloneFiler() : KxDbDeepCloneFiler(nullptr) {
    setImplementation(kxdbNewImpWblockCloneFiler());
}

bool KxDbWblockCloneFiler::getNextHardObject(KxDbObjectId& id) {
    return static_cast<KxDbWblockCloneFiler*>(target())->getNextHardObject(id);
}

bool KxDbWblockCloneFiler::moreHardObjects() const {
    return static_cast<const KxDbWblockCloneFiler*>(target())->moreHardObjects();
}
