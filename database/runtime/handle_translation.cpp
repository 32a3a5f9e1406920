#include "database/runtime/handle_translation.h"

#include <optional>

#include "database/core/object_impl.h"
#include "database/include/opened.h"
#include "database/include/xdata.h"

namespace {

std::optional<KxDbXData> translatedXData(const KxDbHandleTranslation& translation,
                                         KxDbObjectId id) {
    const KxDbOpened<> entity(id, KxDb::kForRead);
    if (!entity || !entity->imp()->extendedData()) return std::nullopt;
    KxDbXData copy = *entity->imp()->extendedData();
    const auto translated = [&](const KxDbHandle& handle) {
        KxDbHandle result = handle;
        if (!handle.isNull()) kxdbXhndLookup(translation, handle, result);
        return result;
    };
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

void kxdbXhndOpen(KxDbHandleTranslation& translation) {
    translation = {};
    translation.isOpen = true;
}

void kxdbXhndClose(KxDbHandleTranslation& translation) {
    translation = {};
}

int kxdbXhndInsert(KxDbHandleTranslation& translation, const KxDbHandle& oldHandle,
                   const KxDbHandle& newHandle, KxDbObjectId entity) {
    if (!translation.isOpen || !translation.newHandles.emplace(oldHandle, newHandle).second)
        return -1;
    translation.entities.push_back(entity);
    return 0;
}

bool kxdbXhndLookup(const KxDbHandleTranslation& translation, const KxDbHandle& oldHandle,
                    KxDbHandle& newHandle) {
    const auto found = translation.newHandles.find(oldHandle);
    if (found == translation.newHandles.end()) return false;
    newHandle = found->second;
    return true;
}

void kxdbDxfFixupXdataHandles(const KxDbHandleTranslation& translation) {
    for (const KxDbObjectId id : translation.entities) {
        if (const std::optional<KxDbXData> data = translatedXData(translation, id))
            replaceXData(id, *data);
    }
}
