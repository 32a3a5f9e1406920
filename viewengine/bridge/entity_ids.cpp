// An object's id is its handle, moved past the reserved values. The few handles that leave no room
// for that are numbered as they are met.

#include "viewengine/bridge/entity_ids.h"

#include "database/include/database.h"
#include "database/include/handle.h"
#include "viewengine/bridge/bridge_data.h"
#include "viewengine/model/drawing_record.h"

namespace tarvos {
namespace {

constexpr DwgEntId kFirstHandleId = 0x10000;
constexpr DwgEntId kFirstNumberedId = 0x40000000;

}  // namespace

DwgEntId entityIdOf(DwgRecord& dwg, KxDbObjectId object) {
    if (!object) return 0;
    const uint64_t handle = object.handle().value();
    if (handle != 0 && handle < kFirstNumberedId - kFirstHandleId) {
        return kFirstHandleId + static_cast<DwgEntId>(handle);
    }

    DwgBridgeData& data = *dwg.bridgeData;
    const DwgEntId next = kFirstNumberedId + static_cast<DwgEntId>(data.numberedObjects.size());
    const auto [entry, isNew] = data.objectNumbers.emplace(object, next);
    if (isNew) data.numberedObjects.push_back(object);
    return entry->second;
}

KxDbObjectId objectIdOf(const DwgRecord& dwg, DwgEntId id) {
    if (!dwg.database || id <= kFirstHandleId) return {};
    if (id >= kFirstNumberedId) {
        const std::vector<KxDbObjectId>& objects = dwg.bridgeData->numberedObjects;
        const size_t position = id - kFirstNumberedId;
        return position < objects.size() ? objects[position] : KxDbObjectId();
    }

    KxDbObjectId object;
    dwg.database->getKxDbObjectId(object, false, KxDbHandle(id - kFirstHandleId));
    return object;
}

}  // namespace tarvos
