// Giving objects their handles, and telling the database's reactors of them.

#include "database/core/database_impl.h"
#include "database/core/object_impl.h"
#include "database/include/reactors.h"

KxDbHandleTable& KxDbImpDatabase::makeHandleTable() {
    if (!m_handleTable) m_handleTable = std::make_unique<KxDbHandleTable>(m_database);
    return *m_handleTable;
}

void KxDbImpDatabase::allocateHandle(KxDbHandle& handle) {
    // A file may give a seed that lies below handles which it uses.
    handle = m_header.handseed();
    while (handle.isNull() || isHandleInUse(handle)) handle = handle + 1;
    m_header.setHandseed(handle + 1);
}

bool KxDbImpDatabase::isHandleInUse(const KxDbHandle& handle) const {
    return m_handleTable && m_handleTable->findStub(handle);
}

Ozra::ErrorStatus KxDbImpDatabase::addKxDbObject(KxDbObjectId& id, KxDbObject* object) {
    if (!object) return Ozra::eNullObjectPointer;
    if (object->objectId()) return Ozra::eAlreadyInDb;

    KxDbHandle handle;
    allocateHandle(handle);
    return addObjectAtHandle(&id, object, handle);
}

Ozra::ErrorStatus KxDbImpDatabase::addObjectAtHandle(KxDbObjectId* id, KxDbObject* object,
                                                     const KxDbHandle& handle, bool relink) {
    if (object && object->objectId()) return Ozra::eAlreadyInDb;
    if (object) object->assertWriteEnabled(false, false);
    m_keptExtents.drop();

    KxDbObjectId found;
    const Ozra::ErrorStatus status = makeHandleTable().findOrAddStub(found, handle);
    if (status != Ozra::eOk) return status;
    if (found->hasObject()) return Ozra::eHandleInUse;

    if (id) *id = found;
    return object ? object->imp()->bindStub(found.stub(), relink) : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDatabase::getKxDbObjectId(KxDbObjectId& id, bool createIfNotFound,
                                                   const KxDbHandle& handle) {
    if (createIfNotFound) return makeHandleTable().findOrAddStub(id, handle);
    id = m_handleTable ? m_handleTable->findStub(handle) : nullptr;
    return id ? Ozra::eOk : Ozra::eUnknownHandle;
}

Ozra::ErrorStatus KxDbImpDatabase::unbindObjectAtHandle(const KxDbHandle& handle) {
    KxDbObjectId id;
    if (getKxDbObjectId(id, false, handle) != Ozra::eOk) return Ozra::eUnknownHandle;

    KxDbObject* object = nullptr;
    if (id->fetchObject(object) != Ozra::eOk || !object) return Ozra::eNullEntityPointer;
    m_keptExtents.drop();
    object->imp()->unbindStub();
    return Ozra::eOk;
}

KxDbStub* KxDbImpDatabase::newCloneStub() {
    if (!m_cloneHandleTable) m_cloneHandleTable = std::make_unique<KxDbHandleTable>(m_database);
    KxDbObjectId id;
    m_cloneHandleTable->findOrAddStub(id, KxDbHandle(m_cloneCounter++));
    return id.stub();
}

void KxDbImpDatabase::addReactor(KxDbDatabaseReactor* reactor) {
    m_reactors.add(reactor);
}

void KxDbImpDatabase::removeReactor(KxDbDatabaseReactor* reactor) {
    m_reactors.remove(reactor);
}

void KxDbImpDatabase::notifyObjectAppended(const KxDbObject* object) {
    notify(&KxDbDatabaseReactor::objectAppended, object);
}

void KxDbImpDatabase::notifyObjectUnAppended(const KxDbObject* object) {
    notify(&KxDbDatabaseReactor::objectUnAppended, object);
}

void KxDbImpDatabase::notifyObjectReAppended(const KxDbObject* object) {
    notify(&KxDbDatabaseReactor::objectReAppended, object);
}

void KxDbImpDatabase::notifyObjectOpenedForModify(const KxDbObject* object) {
    notify(&KxDbDatabaseReactor::objectOpenedForModify, object);
}

void KxDbImpDatabase::notifyObjectModified(const KxDbObject* object) {
    notify(&KxDbDatabaseReactor::objectModified, object);
}

void KxDbImpDatabase::notifyObjectErased(const KxDbObject* object, bool erased) {
    notify(&KxDbDatabaseReactor::objectErased, object, erased);
}
