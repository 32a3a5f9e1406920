#include "database/include/object_id.h"

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/object_impl.h"
#include "database/include/dwg_filer.h"
#include "database/include/kds.h"
#include "database/include/opened.h"

namespace {

/// Enough to cancel every reader that an object can have.
constexpr int kMaxForcedRetries = KxDbStub::kMaxReaders + 2;

uintptr_t finalAddress(const KxDbStub* stub) {
    return reinterpret_cast<uintptr_t>(stub ? stub->last() : nullptr);
}

}  // namespace

KxDbDatabase* KxDbObjectId::database() const {
    return m_stub ? m_stub->database() : nullptr;
}

KxDbHandle KxDbObjectId::handle() const {
    return m_stub ? m_stub->handle() : kNullHandle;
}

bool KxDbObjectId::isErased() const {
    return m_stub && m_stub->isErased();
}

KxDbObjectId KxDbObjectId::resolved() const {
    return m_stub ? m_stub->last() : nullptr;
}

bool c5ObjIdIsEqualTo(const KxDbStub* left, const KxDbStub* right) {
    return finalAddress(left) == finalAddress(right);
}

bool c5ObjIdIsLessThan(const KxDbStub* left, const KxDbStub* right) {
    return finalAddress(left) < finalAddress(right);
}

bool c5ObjIdIsGreaterThan(const KxDbStub* left, const KxDbStub* right) {
    return finalAddress(left) > finalAddress(right);
}

bool c5ObjIdLessThanOrEqual(const KxDbStub* left, const KxDbStub* right) {
    return finalAddress(left) <= finalAddress(right);
}

bool c5ObjIdGreaterThanOrEqual(const KxDbStub* left, const KxDbStub* right) {
    return finalAddress(left) >= finalAddress(right);
}

bool c4ObjIdIsEqualTo(intptr_t left, intptr_t right) {
    return KxDbObjectId::fromOldId(left) == KxDbObjectId::fromOldId(right);
}

bool c4ObjIdIsLessThan(intptr_t left, intptr_t right) {
    return KxDbObjectId::fromOldId(left) < KxDbObjectId::fromOldId(right);
}

bool c4ObjIdIsGreaterThan(intptr_t left, intptr_t right) {
    return KxDbObjectId::fromOldId(left) > KxDbObjectId::fromOldId(right);
}

bool c4ObjIdLessThanOrEqual(intptr_t left, intptr_t right) {
    return KxDbObjectId::fromOldId(left) <= KxDbObjectId::fromOldId(right);
}

bool c4ObjIdGreaterThanOrEqual(intptr_t left, intptr_t right) {
    return KxDbObjectId::fromOldId(left) >= KxDbObjectId::fromOldId(right);
}

bool c4ObjIdNotEqualTo(intptr_t left, intptr_t right) {
    return KxDbObjectId::fromOldId(left) != KxDbObjectId::fromOldId(right);
}

Ozra::ErrorStatus kxdbOpenKxDbObject(KxDbObject*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                     bool openErased) {
    object = nullptr;
    return id ? id->openObject(object, mode, openErased) : Ozra::eNullObjectId;
}

Ozra::ErrorStatus kxdbOpenKxDbEntity(KxDbEntity*& entity, KxDbObjectId id, KxDb::OpenMode mode,
                                     bool openErased) {
    entity = nullptr;
    return id ? id->openEntity(entity, mode, openErased) : Ozra::eNullObjectId;
}

Ozra::ErrorStatus kxdbOpenObjectOfClass(KxDbObject*& object, const KxRxClass* wantedClass,
                                        KxDbObjectId id, KxDb::OpenMode mode, bool openErased) {
    object = nullptr;
    KxDbObject* opened = nullptr;
    const Ozra::ErrorStatus status = kxdbOpenKxDbObject(opened, id, mode, openErased);
    if (status != Ozra::eOk) return status;

    if (!opened->isKindOf(wantedClass)) {
        // The id may come from a file, so a close that is refused must not be fatal.
        if (opened->close() != Ozra::eOk) opened->cancel();
        return Ozra::eNotThatKindOfClass;
    }
    object = opened;
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbOpenObjectForcing(KxDbObject*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                        bool openErased) {
    Ozra::ErrorStatus status = kxdbOpenKxDbObject(object, id, mode, openErased);
    for (int retry = 0; retry < kMaxForcedRetries; ++retry) {
        if (status != Ozra::eWasOpenForRead && status != Ozra::eWasOpenForWrite) break;
        object->cancel();
        status = kxdbOpenKxDbObject(object, id, mode, openErased);
    }
    if (status != Ozra::eOk) object = nullptr;
    return status;
}

Ozra::ErrorStatus kxdbOpenKxDbObjectIgnoreLock(KxDbObject*& object, KxDbObjectId id,
                                               KxDb::OpenMode mode, bool openErased) {
    if (mode != KxDb::kForWrite) return kxdbOpenKxDbObject(object, id, mode, openErased);

    object = nullptr;
    KxDbOpened<> opened(id, KxDb::kForRead, openErased);
    if (!opened) return opened.status();
    const Ozra::ErrorStatus status = opened->imp()->upgradeOpen(true);
    if (status == Ozra::eOk) object = opened.release();
    return status;
}

Ozra::ErrorStatus kxdbGetKdsName(intptr_t name[2], KxDbObjectId id) {
    if (!id) return Ozra::eNullObjectId;
    name[0] = id.asOldId();
    kds_namesetcheck(name);
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbGetObjectId(KxDbObjectId& id, const intptr_t name[2]) {
    if (!kds_namecheck(name)) return Ozra::eInvalidKdsName;
    id = KxDbObjectId::fromOldId(name[0]);
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbSetReferenced(KxDbObjectId id) {
    if (!id) return Ozra::eNullObjectId;
    const KxDbDwgFiler* filer = id.database() ? id.database()->inputFiler() : nullptr;
    if (filer && filer->filerType() == KxDb::kFilerFile) id->setOwn(KxDbStub::kReferenced);
    return Ozra::eOk;
}
