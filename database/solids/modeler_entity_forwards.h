#pragma once

// clang-format off
/// The bodies of KXDB_DECLARE_MODELER_ENTITY.
#define KXDB_DEFINE_MODELER_ENTITY(Class) \
    bool Class::isNull() const { return imp()->isNull(); } \
    void* Class::body() const { return imp()->body(); } \
    Ozra::ErrorStatus Class::setBody(const void* body) { \
        return imp()->setBody(const_cast<void*>(body)); \
    } \
    KxDbSubentId Class::internalSubentId(void* part) const { \
        return imp()->internalSubentId(part); \
    } \
    void* Class::internalSubentPtr(const KxDbSubentId& id) const { \
        return imp()->internalSubentPtr(id); \
    } \
    uint32_t Class::numChanges() const { return imp()->numChanges(); }
// clang-format on
