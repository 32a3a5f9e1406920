#include "database/entities/overall_viewport.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/entities/viewport_impl.h"
#include "database/include/block_table.h"
#include "database/include/opened.h"
#include "database/tables/view_params.h"
#include "database/tables/vx_table.h"

namespace {

constexpr double kMinAspectRatio = 1e-6;

/// Kept by index, since a read that fails may leave it behind when its database goes.
struct PendingRecord {
    const KxDbDatabase* database = nullptr;
    int32_t index = 0;
};

PendingRecord pendingRecord;

KxDbObjectId takePendingRecord(KxDbDatabase* database) {
    if (!database || database != pendingRecord.database) return {};
    const KxDbObjectId id =
        getIdFromIndex(std::exchange(pendingRecord, {}).index, KxDb::kVXIndex, database);
    const auto* record = kxdbPeek<KxDbVXTableRecord>(id);
    return record && !record->imp()->viewportId ? id : KxDbObjectId();
}

void showLimits(KxDbViewport& viewport) {
    double& aspectRatio = kxdbLegacy().currentView->aspectRatio;
    if (!(aspectRatio > kMinAspectRatio)) aspectRatio = 1;
    const KxDbSpaceVars& space = kxdbLegacy().header.model;
    const KxGeVector2d size = space.limmax - space.limmin;
    const KxGePoint2d center = space.limmin + size / 2;

    viewport.setCenterPoint({center.x, center.y, 0});
    viewport.setHeight(size.y);
    viewport.setWidth(size.x);
    viewport.setFrontClipOff();
    viewport.setBackClipOff();
    viewport.setFrontClipAtEyeOn();
    viewport.setPerspectiveOff();
    viewport.setUcsFollowModeOff();
    viewport.setLensLength(KxDbViewParams::kDefaultLensLength);
    viewport.setTwistAngle(0);
    viewport.setFrontClipDistance(0);
    viewport.setBackClipDistance(0);
    viewport.setViewTarget(KxGePoint3d::kOrigin);
    viewport.setViewDirection(KxGeVector3d::kZAxis);
    viewport.imp()->setViewHeight(std::max(size.y, size.x / aspectRatio));
    viewport.imp()->setViewCenter(center);
    viewport.setUcsIconVisible();
    viewport.setGridOff();
}

Ozra::ErrorStatus appendToPaperSpace(KxDbDatabase& database, KxDbViewport* viewport) {
    const KxDbObjectId id = database.imp()->paperSpaceBlockId();
    auto* space = kxdbPeek<KxDbBlockTableRecord>(id);
    if (space && space->isWriteEnabled()) return space->appendKxDbEntity(viewport);

    const KxDbOpened<KxDbBlockTableRecord> opened(id, KxDb::kForWrite);
    return opened ? opened->appendKxDbEntity(viewport) : opened.status();
}

Ozra::ErrorStatus nameViewport(KxDbObjectId recordId, KxDbObjectId viewport) {
    const KxDbOpened<KxDbVXTableRecord> record(recordId, KxDb::kForWrite);
    if (!record) return record.status();
    record->imp()->assertWriteEnabled();
    record->imp()->viewportId = viewport;
    return Ozra::eOk;
}

}  // namespace

KxDbObjectId kxdbAddVXRecord(KxDbVXTable& table, KxDbObjectId viewport, bool isOn) {
    const KxDbOpened record(new KxDbVXTableRecord);
    record->imp()->viewportId = viewport;
    record->imp()->flag = isOn;
    return table.add(record.get()) == Ozra::eOk ? record->objectId() : KxDbObjectId();
}

Ozra::ErrorStatus kxdbMakeOverallViewport(KxDbDatabase* database, KxDbViewport* viewport,
                                          KxDbVXTable* table, uint32_t flags) {
    if (flags & KxDb::kForgetOverallViewport) {
        pendingRecord = {};
        return Ozra::eOk;
    }
    KxDbObjectId recordId = takePendingRecord(database ? database : kxdbCurDwg());
    if (recordId) {
        database = recordId.database();
    } else {
        if (!database) return Ozra::eOk;
        if (!table) return Ozra::eNullObjectPointer;
        recordId = kxdbAddVXRecord(*table, {}, true);
    }

    if (!viewport && (flags & KxDb::kAwaitOverallViewport)) {
        pendingRecord = {database, getIndexFromId(recordId, KxDb::kVXIndex)};
        return Ozra::eOk;
    }

    KxDbOpened<KxDbViewport> made;
    if (!viewport) {
        made = KxDbOpened(new KxDbViewport);
        viewport = made.get();
        if (const auto status = appendToPaperSpace(*database, viewport); status != Ozra::eOk)
            return status;
        showLimits(*viewport);
        viewport->setLayer("0");
    }
    viewport->imp()->setVXTableRecordId(recordId);
    return nameViewport(recordId, viewport->objectId());
}
