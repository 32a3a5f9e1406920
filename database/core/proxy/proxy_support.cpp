#include <array>
#include <map>
#include <numeric>

#include "database/core/database_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/proxy/proxy_entity_data.h"
#include "database/core/proxy/zombie_impl.h"
#include "database/core/proxy_data_entry.h"
#include "database/include/object_queries.h"
#include "database/include/rx_class.h"

namespace {

/// The proxies that were met of one application, and the class of the first.
struct ProxyInfo {
    KxDbClassDictionaryEntry firstClass;
    std::array<int, KxDb::kFullGraphicsProxy + 1> counts = {};
};

std::map<std::string, ProxyInfo> infoByApplication;

const KxDbClassDictionaryEntry* listedClass(int32_t number, const KxDbDatabase* database) {
    return database ? database->imp()->classDictionary().entryByNumber(number) : nullptr;
}

std::unique_ptr<KxDbZombieData>* dataSlotOf(const KxDbObject& object) {
    if (const auto* entity = KxDbZombieEntity::cast(&object)) return &entity->imp()->data;
    const auto* zombie = KxDbZombieObject::cast(&object);
    return zombie ? &zombie->imp()->data : nullptr;
}

}  // namespace

KxDbZombieData* kxdbZombieDataOf(const KxDbObject& object) {
    const auto* slot = dataSlotOf(object);
    return slot ? slot->get() : nullptr;
}

bool kxdbProxyClassNumber(const KxDbObject& object, int32_t& number) {
    if (!object.isAProxy()) return false;
    const KxDbZombieData* data = kxdbZombieDataOf(object);
    number = data ? data->classNumber : KxDbZombieData::kNoClass;
    return true;
}

bool kxdbProxyHoldsGroups(const KxDbObject& proxy) {
    const KxDbZombieData* data = kxdbZombieDataOf(proxy);
    return data && data->kind() == KxDbZombieData::kGroupData;
}

const char* kxdbProxyDxfName(const KxDbObject& proxy) {
    const auto* entry =
        kxdbProxyHoldsGroups(proxy) ? kxdbZombieDataOf(proxy)->classEntry() : nullptr;
    return entry ? entry->dxfName.c_str() : proxy.isA()->dxfName();
}

void kxdbAttachProxyGroups(KxDbObject& proxy, int32_t classNumber) {
    if (auto* slot = dataSlotOf(proxy))
        *slot = std::make_unique<KxDbZombieGroupData>(*proxy.imp(), classNumber);
}

void kxdbNoteProxyClass(int32_t classNumber, const KxDbDatabase* database, KxDb::ProxyKind kind) {
    if (const auto* entry = listedClass(classNumber, database)) {
        ++infoByApplication.try_emplace(entry->appName, ProxyInfo{*entry})
              .first->second.counts[kind];
    }
}

int kxdbForgetProxyClass(int32_t classNumber, const KxDbDatabase* database, KxDb::ProxyKind kind) {
    const auto* entry = listedClass(classNumber, database);
    if (!entry) return 0;
    const auto found = infoByApplication.find(entry->appName);
    if (found == infoByApplication.end()) return -1;

    auto& counts = found->second.counts;
    if (counts[kind] > 0) --counts[kind];
    const int remaining = std::accumulate(counts.begin(), counts.end(), 0);
    if (remaining == 0) infoByApplication.erase(found);
    return remaining;
}

void kxdbNoteProxy(const KxDbObject& proxy) {
    const KxDbZombieData* data = kxdbZombieDataOf(proxy);
    if (!data) return;

    const auto* entity = KxDbProxyEntity::cast(&proxy);
    const auto kind = entity ? KxDb::ProxyKind(int{KxDb::kNoGraphicsProxy} + entity->graphicsKind())
                             : KxDb::kObjectProxy;
    kxdbNoteProxyClass(data->classNumber, proxy.imp()->workingDatabase(), kind);
}

KxDbObject* kxdbRereadObject(KxDbObject& object) {
    KxDbBitStreamFiler record(object.database());
    record.setNullErasedRefs(false);
    if (object.imp()->writeObjectRecord(&record) != Ozra::eOk) return nullptr;

    KxDbObject* read = nullptr;
    KxDbHandle handle;
    record.seek(0, KxDb::kSeekStart);
    kxdbReadObjectRecord(read, object.imp()->stub(), handle, object.database(), &record, 0);
    if (read) read->imp()->initOpenFlags();
    return read;
}

KxDbObject* kxdbReviveProxy(KxDbObject* proxy) {
    KxDbObject* object = nullptr;
    KxDbEntity* entity = nullptr;
    if (auto* zombie = KxDbZombieObject::cast(proxy)) zombie->reviveObject(object);
    if (auto* zombie = KxDbZombieEntity::cast(proxy)) zombie->reviveEntity(entity);
    return entity ? entity : object;
}

Ozra::ErrorStatus kxdbTranslateProxyClass(KxDbObject* proxy, KxDbDatabase* target,
                                          KxDbDwgFiler* filer) {
    KxDbZombieData* data = proxy ? kxdbZombieDataOf(*proxy) : nullptr;
    if (!data || !target || !proxy->database() || proxy->database() == target ||
        filer->filerType() == KxDb::kFilerFile) {
        return Ozra::eInvalidInput;
    }
    if (data->classNumber == KxDbZombieData::kNoClass) return Ozra::eOk;

    const int64_t start = filer->tell();
    auto status = proxy->database()->imp()->classDictionary().dwgOutEntry(filer, data->classNumber);
    filer->seek(start, KxDb::kSeekStart);
    if (status == Ozra::eOk)
        status = target->imp()->classDictionary().dwgInEntry(filer, data->classNumber);
    filer->seek(start, KxDb::kSeekStart);
    return status;
}

Ozra::ErrorStatus kxdbApplyProxyTransform(KxDbEntity* entity) {
    auto stored = kxdbGetProxyEntityData(entity, KxDb::kForRead, false);
    if (!stored) return stored.status() == Ozra::eKeyNotFound ? Ozra::eOk : stored.status();
    const KxGeMatrix3d xform = stored->transform();
    stored.close();

    if (auto* proxy = KxDbZombieEntity::cast(entity)) {
        proxy->setTransform(xform);
        return Ozra::eOk;
    }
    const Ozra::ErrorStatus status = entity->transformBy(xform);
    if (status == Ozra::eOk) kxdbRemoveProxyDataEntry(entity);
    return status;
}
