// A walk's read of an entity, taken in place where the open and close would only count a reader.

#include "database/include/read_peek.h"

#include <algorithm>
#include <array>
#include <span>

#include "database/core/entity_impl.h"
#include "database/core/stub.h"

namespace {

/// The library marks a handful of its own classes; room for more costs every walk a look.
constexpr size_t kMostClassesReadInPlace = 16;

struct ClassesReadInPlace {
    std::array<KxRxClass* const*, kMostClassesReadInPlace> descriptors{};
    size_t count = 0;
};

bool g_readsInPlace = true;

ClassesReadInPlace& classesReadInPlace() {
    static ClassesReadInPlace classes;
    return classes;
}

/// An object of a class that reads in place, taken in place; null, with nothing changed, where the
/// whole road must go.
KxDbObject* takeInPlace(KxDbObjectId id, const KxRxClass*& type) {
    if (!g_readsInPlace) return nullptr;
    KxDbObject* object = id->residentObject();
    if (!object) return nullptr;
    type = object->isA();
    if (!kxdbReadsInPlace(type)) return nullptr;
    return object->imp()->takeReadInPlace() ? object : nullptr;
}

}  // namespace

void kxdbMarkReadInPlace(KxRxClass* const* descriptorOfClass) {
    ClassesReadInPlace& classes = classesReadInPlace();
    const auto marked = std::span(classes.descriptors).first(classes.count);
    if (!descriptorOfClass || std::ranges::find(marked, descriptorOfClass) != marked.end()) return;
    if (classes.count == kMostClassesReadInPlace) return;
    classes.descriptors[classes.count] = descriptorOfClass;
    ++classes.count;
}

void kxdbSetReadsInPlace(bool allowed) {
    g_readsInPlace = allowed;
}

bool kxdbReadsInPlace(const KxRxClass* type) {
    if (!type) return false;
    const ClassesReadInPlace& classes = classesReadInPlace();
    for (size_t index = 0; index < classes.count; ++index) {
        if (*classes.descriptors[index] == type) return true;
    }
    return false;
}

KxDbReadPeek::KxDbReadPeek(KxDbObjectId id) {
    if (!id) return;
    const KxRxClass* type = nullptr;
    if (KxDbObject* object = takeInPlace(id, type)) {
        m_entity = static_cast<KxDbEntity*>(object);
        m_type = type;
        m_status = Ozra::eOk;
        m_isInPlace = true;
        return;
    }

    KxDbEntity* entity = nullptr;
    m_status = kxdbOpenObject(entity, id, KxDb::kForRead);
    if (m_status != Ozra::eOk) return;
    m_entity = entity;
    m_type = type ? type : entity->isA();
}

Ozra::ErrorStatus KxDbReadPeek::close() {
    const bool wasInPlace = m_isInPlace;
    KxDbEntity* entity = release();
    if (!entity) return Ozra::eOk;
    if (wasInPlace && entity->imp()->endReadInPlace()) return Ozra::eOk;

    // As KxDbOpened closes: an object that left its database under the read is the holder's.
    if (entity->objectId()) return entity->close();
    delete entity;
    return Ozra::eOk;
}

KxDbEntity* KxDbReadPeek::release() {
    m_isInPlace = false;
    m_type = nullptr;
    return std::exchange(m_entity, nullptr);
}
