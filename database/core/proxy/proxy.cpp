#include "database/core/class_dictionary.h"
#include "database/core/proxy/proxy_entity_data.h"
#include "database/core/proxy/zombie_impl.h"
#include "database/core/services.h"

namespace {

using Entry = KxDbClassDictionaryEntry;

const char* nameIn(const Entry* entry, std::string Entry::*name) {
    return entry ? (entry->*name).c_str() : nullptr;
}

}  // namespace

#define KXDB_DEFINE_PROXY_QUERIES(Class)                                                        \
    int32_t Class::proxyFlags() const {                                                         \
        return imp()->classEntry() ? imp()->classEntry()->proxyFlags : 0;                       \
    }                                                                                           \
    const char* Class::proxiedClassName() const {                                               \
        return nameIn(imp()->classEntry(), &Entry::className);                                  \
    }                                                                                           \
    const char* Class::proxiedDxfName() const {                                                 \
        return nameIn(imp()->classEntry(), &Entry::dxfName);                                    \
    }                                                                                           \
    const char* Class::applicationName() const {                                                \
        return nameIn(imp()->classEntry(), &Entry::appName);                                    \
    }                                                                                           \
    Ozra::ErrorStatus Class::getReferences(KxDbObjectIdArray& ids, KxDbIntArray& codes) const { \
        if (imp()->data) imp()->data->getReferences(ids, codes);                                \
        return Ozra::eOk;                                                                       \
    }

KXRX_DEFINE_CLASS(KxDbProxyObject, KxDbObject);
KXRX_DEFINE_CLASS(KxDbProxyEntity, KxDbEntity);
KXRX_DEFINE_CLASS(KxDbZombieObject, KxDbProxyObject, .create = kxrxNew<KxDbZombieObject>,
                  .dxfName = "OZRA_PROXY_OBJECT", .appName = KxDb::kAppTessaryUnquoted);
KXRX_DEFINE_CLASS(KxDbZombieEntity, KxDbProxyEntity, .create = kxrxNew<KxDbZombieEntity>,
                  .dxfName = "OZRA_PROXY_ENTITY", .appName = KxDb::kAppTessaryUnquoted);

KXDB_DEFINE_PROXY_QUERIES(KxDbZombieObject)
KXDB_DEFINE_PROXY_QUERIES(KxDbZombieEntity)

void kxdbRegisterProxyClasses() {
    kxrxRegisterClasses<KxDbProxyObject, KxDbProxyEntity, KxDbZombieObject, KxDbZombieEntity,
                        KxDbProxyEntityData>();
}

KxDbZombieObject::KxDbZombieObject()
    : KxDbProxyObject(KxDbServices::newImp<KxDbImpZombieObject>()) {}

Ozra::ErrorStatus KxDbZombieObject::setRawData(const KxDbBitStream& data,
                                               const KxDbBitStream& references) {
    assertWriteEnabled();
    auto raw = std::make_unique<KxDbZombieBitData>(*imp(), KxDbZombieData::kNoClass);
    raw->bits = data;
    const Ozra::ErrorStatus status = raw->takeReferences(references);
    if (status == Ozra::eOk) imp()->data = std::move(raw);
    return status;
}

Ozra::ErrorStatus KxDbZombieObject::reviveObject(KxDbObject*& object) {
    object = imp()->data ? imp()->data->revive().release() : nullptr;
    return Ozra::eOk;
}

KxDbZombieEntity::KxDbZombieEntity()
    : KxDbProxyEntity(KxDbServices::newImp<KxDbImpZombieEntity>()) {}

KxDbProxyEntity::GraphicsKind KxDbZombieEntity::graphicsKind() const {
    if (imp()->graphics.records().empty()) return kNoGraphics;
    return imp()->graphics.hasEndMarker() ? kBoundingBoxGraphics : kFullGraphics;
}

void KxDbZombieEntity::drawBoundingBox(KxGiWorldDraw* draw, const KxDbExtents& extents) const {
    kxdbDrawProxyBox(draw, extents, imp()->classEntry(), database());
}

void KxDbZombieEntity::setTransform(const KxGeMatrix3d& xform) {
    imp()->transform = xform;
}

Ozra::ErrorStatus KxDbZombieEntity::reviveEntity(KxDbEntity*& entity) {
    entity = imp()->data ? static_cast<KxDbEntity*>(imp()->data->revive().release()) : nullptr;
    return entity ? entity->setPropertiesFrom(this) : Ozra::eOk;
}
