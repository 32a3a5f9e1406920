#include "database/runtime/handle_translation.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "database/core/object_impl.h"
#include "database/include/opened.h"
#include "database/include/xdata.h"

namespace {

struct Translation {
    std::unordered_map<KxDbHandle, KxDbHandle> newHandles;
    std::vector<KxDbObjectId> entities;
};

std::optional<Translation> gTranslation;

KxDbHandle translated(const KxDbHandle& handle) {
    KxDbHandle result = handle;
    if (!handle.isNull()) kxdbXhndLookup(handle, result);
    return result;
}

std::optional<KxDbXData> translatedXData(KxDbObjectId id) {
    const KxDbOpened<> entity(id, KxDb::kForRead);
    if (!entity || !entity->imp()->extendedData()) return std::nullopt;
    KxDbXData copy = *entity->imp()->extendedData();
    return copy.translateHandles(translated) ? std::optional(copy) : std::nullopt;
}

void replaceXData(KxDbObjectId id, const KxDbXData& data) {
    KxDbOpened<> entity;
    entity.openWith([&](KxDbObject*& object) {
        return kxdbOpenKxDbObjectIgnoreLock(object, id, KxDb::kForWrite);
    });
    if (!entity) return;
    entity->assertWriteEnabled();
    entity->imp()->makeExtendedData() = data;
}

}  // namespace

void kxdbXhndOpen() {
    gTranslation.emplace();
}

void kxdbXhndClose() {
    gTranslation.reset();
}

int kxdbXhndInsert(const KxDbHandle& oldHandle, const KxDbHandle& newHandle, KxDbObjectId entity) {
    if (!gTranslation || !gTranslation->newHandles.emplace(oldHandle, newHandle).second) return -1;
    gTranslation->entities.push_back(entity);
    return 0;
}

bool kxdbXhndLookup(const KxDbHandle& oldHandle, KxDbHandle& newHandle) {
    if (!gTranslation) return false;
    const auto found = gTranslation->newHandles.find(oldHandle);
    if (found == gTranslation->newHandles.end()) return false;
    newHandle = found->second;
    return true;
}

void kxdbDxfFixupXdataHandles() {
    if (!gTranslation) return;
    for (const KxDbObjectId id : gTranslation->entities) {
        if (const std::optional<KxDbXData> data = translatedXData(id)) replaceXData(id, *data);
    }
}
