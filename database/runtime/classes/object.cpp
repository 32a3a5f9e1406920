/*
 * The default behaviour of runtime objects: identity, cloning, comparison and protocol lookup.
 * Answers that depend on the class start from isA(), and the methods fall back in their own ways
 * where it is null. Cloning needs a class that can create an object and an override of copyFrom to
 * fill it, as the one here aborts.
 */
#include "database/include/fatal_error.h"
#include "database/include/rx_class.h"

KxRxClass* KxRxObject::gpDesc = nullptr;

void KxRxObject::rxInit() {
    if (gpDesc) kxrx_abort("KxRxObject class object not found.");
    kxrxRegisterClass(gpDesc, "KxRxObject", "", {});
}

std::int32_t KxRxObject::QueryInterface(const void* /*interfaceId*/, void** result) {
    if (result) *result = nullptr;
    return KxRx::kNoInterface;
}

// The count is fixed at 1 and Release frees nothing, so a balanced pair of calls has no effect on
// the object's life.
std::uint32_t KxRxObject::AddRef() {
    return 1;
}

std::uint32_t KxRxObject::Release() {
    return 1;
}

KxRxClass* KxRxObject::isA() const {
    return desc();
}

KxRxObject* KxRxObject::clone() const {
    const KxRxClass* ownClass = isA();
    KxRxObject* copy = ownClass ? ownClass->create() : nullptr;
    if (copy) copy->copyFrom(this);
    return copy;
}

void KxRxObject::copyFrom(const KxRxObject* /*other*/) {
    kxrx_abort("Unimplemented %s::copyFrom() function invoked.\n", isA() ? isA()->name() : "");
}

bool KxRxObject::isEqualTo(const KxRxObject* other) const {
    return this == other;
}

KxRx::Ordering KxRxObject::comparedTo(const KxRxObject* /*other*/) const {
    return KxRx::kNotOrderable;
}

// An object without a class descriptor counts as every kind.
bool KxRxObject::isKindOf(const KxRxClass* kind) const {
    const KxRxClass* ownClass = isA();
    return !ownClass || ownClass == kind || ownClass->isDerivedFrom(kind);
}

KxRxObject* KxRxObject::x(const KxRxClass* protocol) const {
    return (isA() ? isA() : desc())->getX(protocol);
}

KxRxObject* KxRxObject::queryX(const KxRxClass* protocol) const {
    return isA() ? isA()->queryX(protocol) : nullptr;
}
