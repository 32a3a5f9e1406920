#include "database/core/persistent_reactor.h"

#include "database/core/object_impl.h"
#include "database/include/entity.h"

KXRX_DEFINE_CLASS(KxDbPersistentObjectReactor, KxDbObjectReactor);
KXRX_DEFINE_CLASS(KxDbPersistentEntityReactor, KxDbPersistentObjectReactor);

bool KxDbPersistentObjectReactor::isEqualTo(const KxRxObject* other) const {
    const auto* reactor = dynamic_cast<const KxDbPersistentObjectReactor*>(other);
    return reactor && reactor->m_reactorId.isSameObjectAs(m_reactorId);
}

void KxDbPersistentObjectReactor::forward(const KxDbObject* source,
                                          const std::function<void(KxDbObject&)>& receive) const {
    KxDbObject* reactor = nullptr;
    switch (kxdbOpenKxDbObject(reactor, m_reactorId, KxDb::kForNotify, true)) {
        case Ozra::eOk:
            receive(*reactor);
            reactor->close();
            break;
        case Ozra::eWasOpenForNotify:
            receive(*reactor);
            break;
        case Ozra::ePermanentlyErased:
            if (source) source->imp()->dropPersistentReactor(m_reactorId);
            break;
        default:
            // The reactor is busy notifying, or its record in the drawing file is damaged.
            break;
    }
}

void KxDbPersistentObjectReactor::cancelled(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.cancelled(object); });
}

void KxDbPersistentObjectReactor::copied(const KxDbObject* object, const KxDbObject* copy) {
    forward(object, [&](KxDbObject& reactor) { reactor.copied(object, copy); });
}

void KxDbPersistentObjectReactor::erased(const KxDbObject* object, bool erasing) {
    forward(object, [&](KxDbObject& reactor) { reactor.erased(object, erasing); });
}

void KxDbPersistentObjectReactor::goodbye(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.goodbye(object); });
}

void KxDbPersistentObjectReactor::openedForModify(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.openedForModify(object); });
}

void KxDbPersistentObjectReactor::modified(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.modified(object); });
}

void KxDbPersistentObjectReactor::subObjModified(const KxDbObject* object,
                                                 const KxDbObject* subObject) {
    forward(object, [&](KxDbObject& reactor) { reactor.subObjModified(object, subObject); });
}

void KxDbPersistentObjectReactor::modifyUndone(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.modifyUndone(object); });
}

void KxDbPersistentObjectReactor::modifiedXData(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.modifiedXData(object); });
}

void KxDbPersistentObjectReactor::unappended(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.unappended(object); });
}

void KxDbPersistentObjectReactor::reappended(const KxDbObject* object) {
    forward(object, [&](KxDbObject& reactor) { reactor.reappended(object); });
}

void KxDbPersistentObjectReactor::objectClosed(KxDbObjectId id) {
    forward(nullptr, [&](KxDbObject& reactor) { reactor.objectClosed(id); });
}

void KxDbPersistentEntityReactor::modifiedGraphics(const KxDbEntity* entity) {
    forward(entity, [&](KxDbObject& reactor) { reactor.modifiedGraphics(entity); });
}
