/*
 * Joins the overall viewport of paper space to its record in the VX table. The two may become
 * known at different times: a first call can make the record and leave its index in the engine's
 * state, and a later call takes it from there and names the viewport in it. That state belongs to
 * a context and not to a drawing, so the waiting entry also carries its database. A new viewport
 * is appended to the paper space block before the record is written, as the record refers to it by
 * object id.
 */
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

/// The engine's state of the context that the drawing is current in, in use or not; null when it is
/// current in none.
KxDbLegacyState* engineStateOf(const KxDbDatabase& database) {
    KxDbLegacyContext* context = database.imp()->legacyContext();
    return context ? &kxdbLegacyStateOf(*context) : nullptr;
}

// The entry is cleared as it is read, so a record is handed out once, even when it then proves
// unusable. An entry that belongs to another database stays where it is.
KxDbObjectId takeAwaitedRecord(KxDbDatabase* database) {
    KxDbLegacyState* state = database ? engineStateOf(*database) : nullptr;
    if (!state || state->awaitedOverallViewport.database != database) return {};
    const int32_t index = std::exchange(state->awaitedOverallViewport, {}).recordIndex;
    const KxDbObjectId id = getIdFromIndex(index, KxDb::kVXIndex, database);
    const auto* record = kxdbPeek<KxDbVXTableRecord>(id);
    // The table may have changed while the index waited. The record must still exist and name no
    // viewport yet, or else the caller goes on as if none had been waiting.
    return record && !record->imp()->viewportId ? id : KxDbObjectId();
}

/// Leaves the record waiting in the context that the drawing is current in. A drawing that is
/// current in none has no reader that could meet its overall viewport later.
bool awaitRecord(KxDbDatabase& database, KxDbObjectId recordId) {
    KxDbLegacyState* state = engineStateOf(database);
    if (!state) return false;
    state->awaitedOverallViewport = {&database, getIndexFromId(recordId, KxDb::kVXIndex)};
    return true;
}

void forgetAwaitedRecord(KxDbDatabase* database) {
    KxDbLegacyState* state = database ? engineStateOf(*database) : nullptr;
    if (state) state->awaitedOverallViewport = {};
}

/// The limits of model space and the aspect ratio of the drawing's view: the engine's while the
/// drawing is current, else those of its header and of a view of its own.
struct LimitsView {
    KxDbSpaceVars space;
    double aspectRatio = 1;
};

LimitsView limitsViewOf(const KxDbDatabase& database) {
    KxDbLegacyState* state = engineStateOf(database);
    if (!state) {
        const KxDbLegacyView view;
        return {database.imp()->header().values().model, view.aspectRatio};
    }
    // A reference, so the repair in the next line also reaches the engine's current view. The
    // negated comparison catches a NaN as well as zero and negative ratios.
    double& aspectRatio = state->currentView->aspectRatio;
    if (!(aspectRatio > kMinAspectRatio)) aspectRatio = 1;
    return {state->header.model, aspectRatio};
}

void showLimits(KxDbViewport& viewport, const KxDbDatabase& database) {
    const LimitsView limits = limitsViewOf(database);
    // Needed for the ratio of a drawing without engine state, which has not passed the check in
    // limitsViewOf(); it is a divisor below.
    const double aspectRatio = limits.aspectRatio > kMinAspectRatio ? limits.aspectRatio : 1;
    const KxDbSpaceVars& space = limits.space;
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
    // The view must be high enough for the limits' width too. Limits of 12 by 9 give max(9, 12 /
    // 1) = 12 at a ratio of 1, and max(9, 12 / 2) = 9 at a ratio of 2.
    viewport.imp()->setViewHeight(std::max(size.y, size.x / aspectRatio));
    viewport.imp()->setViewCenter(center);
    viewport.setUcsIconVisible();
    viewport.setGridOff();
}

Ozra::ErrorStatus appendToPaperSpace(KxDbDatabase& database, KxDbViewport* viewport) {
    const KxDbObjectId id = database.imp()->paperSpaceBlockId();
    auto* space = kxdbPeek<KxDbBlockTableRecord>(id);
    // A block that is already open for write is used as it stands; only otherwise is it opened
    // here, and closed again on return.
    if (space && space->isWriteEnabled()) return space->appendKxDbEntity(viewport);

    const KxDbOpened<KxDbBlockTableRecord> opened(id, KxDb::kForWrite);
    return opened ? opened->appendKxDbEntity(viewport) : opened.status();
}

Ozra::ErrorStatus nameViewport(KxDbObjectId recordId, KxDbObjectId viewport) {
    const KxDbOpened<KxDbVXTableRecord> record(recordId, KxDb::kForWrite);
    if (!record) return record.status();
    // The field is set directly and not through a setter of the record, so the check for write
    // access is made here.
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
    if (!database) return Ozra::eOk;
    // Tested before everything else: with this flag no record is taken or made, whatever the other
    // flags and arguments are.
    if (flags & KxDb::kForgetOverallViewport) {
        forgetAwaitedRecord(database);
        return Ozra::eOk;
    }
    KxDbObjectId recordId = takeAwaitedRecord(database);
    if (!recordId) {
        // Without a waiting record a new one is needed, and that takes a table. This is how a call
        // with neither viewport nor table reports that nothing was pending.
        if (!table) return Ozra::eNullObjectPointer;
        recordId = kxdbAddVXRecord(*table, {}, true);
    }

    const bool awaits = !viewport && (flags & KxDb::kAwaitOverallViewport);
    // When the drawing is current in no context, awaitRecord() answers false and the viewport is
    // made now, for the same record.
    if (awaits && awaitRecord(*database, recordId)) return Ozra::eOk;

    // Declared outside the block, so that a new viewport stays open until both links below are
    // set.
    KxDbOpened<KxDbViewport> made;
    if (!viewport) {
        made = KxDbOpened(new KxDbViewport);
        viewport = made.get();
        if (const auto status = appendToPaperSpace(*database, viewport); status != Ozra::eOk)
            return status;
        showLimits(*viewport, *database);
        viewport->setLayer("0");
    }
    // The link runs both ways. A viewport passed in must already be in the database, since its
    // object id is what the record stores.
    viewport->imp()->setVXTableRecordId(recordId);
    return nameViewport(recordId, viewport->objectId());
}
