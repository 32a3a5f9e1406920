/*
 * Implements a viewport entity whose state is spread over three places: its frame in the entity,
 * its on/off flag in a VX table record, and its view in the drawing's active view list or in
 * extended data. Reads of the view prefer the active one and fall back on a cached copy, m_view,
 * built on demand. Reading DXF merely notes pending tasks, and the first close carries them out,
 * once the viewport sits in its paper space. Closing for write also stores a changed view and
 * drops the cache; cancelling drops it unsaved.
 */
#include "database/entities/viewport_impl.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/table_index.h"
#include "database/core/legacy/viewport_xdata.h"
#include "database/core/peek.h"
#include "database/entities/overall_viewport.h"
#include "database/include/opened.h"
#include "database/include/world_draw.h"
#include "database/runtime/host_hooks.h"
#include "database/tables/vx_table.h"
#include "database/vectorize/clip/clip_boundary.h"

namespace {

constexpr char kSubclass[] = "KxDbViewport";
constexpr int kWidth = KxDb::kDxfReal;
constexpr int kHeight = KxDb::kDxfReal + 1;

constexpr int16_t kNotActive = -1;
constexpr int kCurrentStatus = 1;
constexpr int kOverallNumber = 1;

// A record already in the wanted state is left alone, without assertWriteEnabled. The status
// returned then is that of the opening, which also covers a failed one.
Ozra::ErrorStatus switchRecord(KxDbObjectId id, bool on) {
    const KxDbOpened<KxDbVXTableRecord> record(id, KxDb::kForWrite);
    if (!record || record->imp()->flag == on) return record.status();
    record->imp()->assertWriteEnabled();
    record->imp()->flag = on;
    return Ozra::eOk;
}

bool isEmpty(const KxDbVXTable& table) {
    KxDbVXTableIterator* records = nullptr;
    table.newIterator(records, true, false);
    // The table hands over the iterator; the temporary owner deletes it after done() has answered.
    return std::unique_ptr<KxDbVXTableIterator>(records)->done();
}

}  // namespace

// The record in the VX table --------------------------------------------------------------------

void KxDbImpViewport::setVXTableRecordId(KxDbObjectId id) {
    recordModified();
    m_vxRecordId = id;
}

int32_t KxDbImpViewport::vxIndex() const {
    return getIndexFromId(m_vxRecordId, KxDb::kVXIndex);
}

bool KxDbImpViewport::isOn() const {
    const auto* record = kxdbPeek<KxDbVXTableRecord>(m_vxRecordId);
    return record && record->imp()->flag;
}

Ozra::ErrorStatus KxDbImpViewport::setOn(bool on) {
    recordModified();
    // The record is made on demand, and even setOn(false) makes one. It needs a database and the
    // paper space block as owner, which is checked before the table is touched.
    if (!m_vxRecordId) {
        if (!stub()) return Ozra::eNotInDatabase;
        if (!isInOwnPaperSpace()) return Ozra::eNotInPaperSpace;
        if (const auto status = makeVXRecord(); status != Ozra::eOk) return status;
    }
    return switchRecord(m_vxRecordId, on);
}

bool KxDbImpViewport::isInOwnPaperSpace() const {
    return stub() && ownerId() == databaseImp()->paperSpaceBlockId();
}

Ozra::ErrorStatus KxDbImpViewport::makeVXRecord() {
    KxDbOpened<KxDbVXTable> table;
    table.openWith(
        [&](KxDbVXTable*& opened) { return databaseImp()->getVXTable(opened, KxDb::kForWrite); });
    if (!table) return table.status();

    // Index 0 stands for no viewport, and index 1 for the overall one.
    const bool wasEmpty = isEmpty(*table);
    // Emptiness is taken before this call, because the call itself fills index 0. In an empty
    // table an ordinary viewport then has the overall one made before it and gets index 2.
    if (wasEmpty) kxdbAddVXRecord(*table, {}, false);
    // When this viewport is the overall one, the helper receives it as the entity to use, and no
    // ordinary record is added.
    if (pending & kIsOverall) {
        return kxdbMakeOverallViewport(database(), static_cast<KxDbViewport*>(entity()),
                                       table.get(), pending);
    }
    if (wasEmpty) kxdbMakeOverallViewport(database(), nullptr, table.get(), pending);

    m_vxRecordId = kxdbAddVXRecord(*table, objectId(), false);
    return Ozra::eOk;
}

// The view --------------------------------------------------------------------------------------

KxDbLegacyState* KxDbImpViewport::currentDrawingState() const {
    return database() ? databaseImp()->ownLegacyState() : nullptr;
}

// Finds the entry of the drawing's active view list whose number equals this viewport's VX index.
// Null without a record, without drawing state, with tile mode on, or with an index of 0 or less.
// The entry belongs to the drawing state, so the pointer must not be kept.
const KxDbImpViewport::View* KxDbImpViewport::liveView() const {
    const KxDbLegacyState* legacy = currentDrawingState();
    if (!m_vxRecordId || !legacy || database()->tilemode()) return nullptr;

    const int32_t ownNumber = vxIndex();
    for (const View* active = &legacy->defaultView; active && ownNumber > 0;
         active = active->next) {
        if (active->viewportNumber == ownNumber) return active;
    }
    return nullptr;
}

int16_t KxDbImpViewport::number() const {
    const View* live = liveView();
    return live ? static_cast<int16_t>(live->viewportNumber) : kNotActive;
}

const KxDbImpViewport::View& KxDbImpViewport::view() const {
    const View* live = liveView();
    return live ? *live : ownView();
}

Ozra::ErrorStatus KxDbImpViewport::setViewBits(short View::*field, short bits, bool on) {
    // Starts from the view that getters see, so the other bits survive. With old 2 and bits 1, on
    // gives 3 and off gives 2. The operators yield int, hence the cast back to short.
    const short old = view().*field;
    return setViewValue(field, static_cast<short>(on ? old | bits : old & ~bits));
}

// Builds the cached view on the first call, although const. Later calls return the same object
// until closing, cancelling or reading in drops it.
KxDbImpViewport::View& KxDbImpViewport::ownView() const {
    if (m_view) return *m_view;

    // The view starts as the current one of the viewport's drawing; one that is in no drawing
    // starts as the current drawing's.
    const KxDbDrawingContext served(database());
    const KxDbLegacyState& state = kxdbLegacyStateOf(served.context());
    // The copy comes first, since the extended data is read on top of it.
    m_view = std::make_unique<View>(*state.currentView);
    if (state.currentDrawing && hasViewGroup(served.context()))
        kxdbReadVportXdata(served.context(), *extendedData(), *m_view);
    return *m_view;
}

bool KxDbImpViewport::hasViewGroup(KxDbLegacyContext& context) const {
    if (!extendedData()) return false;
    KxDbXdCursor cursor;
    xdReplaceList(cursor, *extendedData());
    KxDbLegacyXdataItem item;
    // The search reports success as 0.
    return kxdbFindMviewXdata(kxdbLegacyStateOf(context), cursor, item) == 0;
}

// Gives the viewport a view group in its extended data, unless it has one already. Nothing happens
// while ids are in flux or when the database is not current somewhere. If the group cannot be
// built, the extended data stays as it was.
void KxDbImpViewport::subSetDatabaseDefaults(KxDbDatabase* owner) {
    if (hasState(kIdsInFlux) || !owner || !owner->imp()->isCurrentSomewhere()) return;
    KxDbLegacyContext& context = *owner->imp()->legacyContext();
    if (hasViewGroup(context)) return;

    KxDbXdCursor cursor;
    resbuf* group = nullptr;
    if (kxdbWriteNewVportXdata(context, cursor) != Ozra::eOk ||
        xdList(cursor, owner).toResBufs(group) != Ozra::eOk)
        return;
    makeExtendedData().setFromResBufs(KxDbResBufChain(group).get(), owner, nullptr, false);
}

// Requires m_view to be set, as it is dereferenced without a check.
void KxDbImpViewport::storeView() {
    // New extended data takes the current view and the frozen layers of the viewport's drawing.
    const KxDbDrawingContextInUse served(database());
    // The group must exist before the write below, which then puts this viewport's own view into
    // it.
    subSetDatabaseDefaults(database());
    if (extendedData()) kxdbWriteVportXdata(served.context(), *extendedData(), *m_view);
}

// Closing ---------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpViewport::subClose() {
    // The record follows the entity into and out of erasure; the last argument lets an already
    // erased record be opened, which unerasing needs.
    if (isErasing() || isUnerasing()) {
        if (const KxDbOpened<KxDbVXTableRecord> record{m_vxRecordId, KxDb::kForWrite, true})
            record->erase(isErasing());
    } else if (isWriteEnabled() && hasState(kNewObject) && isInOwnPaperSpace()) {
        finishFirstClose();
    }

    // Runs after the first-close tasks, so a new viewport has had its record made before its view
    // is stored.
    if (m_view && isWriteEnabled() && hasState(kModified | kNewObject)) storeView();
    // A plain read close keeps the cache, while closing for write drops it so that the next read
    // loads afresh.
    if (isWriteEnabled() || isReallyClosing()) m_view.reset();
    return KxDbImpEntity::subClose();
}

Ozra::ErrorStatus KxDbImpViewport::subCancel() {
    m_view.reset();
    return KxDbImpEntity::subCancel();
}

void KxDbImpViewport::finishFirstClose() {
    // The record comes first because both tasks below use its id. pending is cleared last, as
    // makeVXRecord reads the overall bit from it.
    if (!m_vxRecordId) makeVXRecord();
    if (pending & kTurnOn) switchRecord(m_vxRecordId, true);
    if (pending & kMakeCurrent) databaseImp()->header().setCurrentViewportId(m_vxRecordId);
    // The view itself is loaded when it is first asked for.
    if ((pending & kLoadView) && currentDrawingState()) subSetDatabaseDefaults(database());
    pending = 0;
}

// Geometry --------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpViewport::getGeomExtents(KxDbExtents& extents) const {
    extents.addPoint({centerPoint.x + width / 2, centerPoint.y + height / 2, 0});
    extents.addPoint({centerPoint.x - width / 2, centerPoint.y - height / 2, 0});
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpViewport::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    // One width and one height can follow a uniform scale but not a skew or uneven one.
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;
    centerPoint.transformBy(xform);
    width = kxdbScaleByMatrix(xform, width);
    height = kxdbScaleByMatrix(xform, height);
    return Ozra::eOk;
}

bool KxDbImpViewport::worldDraw(KxGiWorldDraw* draw) {
    const double left = centerPoint.x - width / 2;
    const double right = centerPoint.x + width / 2;
    const double bottom = centerPoint.y - height / 2;
    const double top = centerPoint.y + height / 2;
    const KxGePoint3d frame[] = {
        {left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    draw->geometry().polygon(std::size(frame), frame);
    return true;
}

// Filing ----------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpViewport::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    filer->read(centerPoint, width, height);
    filer->readHardPointer(m_vxRecordId);
    // The cached view may not match what was just read, so it is rebuilt when next needed.
    m_view.reset();
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpViewport::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    filer->write(centerPoint, width, height);
    filer->writeHardPointer(m_vxRecordId);
    return filer->filerStatus();
}

// Results stay in locals until the required groups have been seen, so a failed read leaves the
// frame and pending tasks unchanged.
Ozra::ErrorStatus KxDbImpViewport::dxfInFields(KxDbDxfFiler* filer) {
    recordModified();
    KxGePoint3d center;
    KxGeVector2d size;
    uint32_t tasks = kLoadView;
    int16_t place = 0;

    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kSubclass);
    while (groups.next()) {
        switch (groups->code) {
            case KxDb::kDxfPoint:
                center = groups->point3d();
                break;
            case kWidth:
                size.x = groups->value.real;
                break;
            case kHeight:
                size.y = groups->value.real;
                break;
            case KxDb::kDxfViewportStatus:
                place = groups->value.int16;
                // Status 0 leaves the viewport off, 1 turns it on and makes it current, and
                // another nonzero value such as 2 just turns it on.
                if (groups->value.int16 != 0) tasks |= kTurnOn;
                if (groups->value.int16 == kCurrentStatus) tasks |= kMakeCurrent;
                break;
            case KxDb::kDxfViewportNumber:
                if (groups->value.int16 == kOverallNumber) tasks |= kIsOverall;
                break;
            default:
                return groups.reject(Ozra::eInvalidResBuf);
        }
    }
    if (!groups.isComplete({KxDb::kDxfPoint, kWidth, kHeight, KxDb::kDxfViewportNumber}))
        return groups.status();

    centerPoint = center;
    width = size.x;
    height = size.y;
    // Acted on in finishFirstClose, since the record needs the viewport's owner and database.
    pending |= tasks;
    stackingPlace = place;
    m_view.reset();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpViewport::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(KxDb::kDxfPoint, centerPoint);
    filer->write(kWidth, width);
    filer->write(kHeight, height);

    const KxDbLegacyState* own = stub() ? currentDrawingState() : nullptr;
    // An entity outside a database has no drawing state of its own, so the current drawing
    // decides, both here and in the index lookup below.
    const bool isShown = stub() ? own && isInOwnPaperSpace() : kxdbIsPaperSpaceCurrent();
    if (isShown || filer->includesDefaultValues()) {
        const auto number = static_cast<int16_t>(vxIndex());
        const int16_t place =
            own ? kxdbViewportIndexByNumber(*own, number) : kxdbViewportIndexByNumber(number);
        filer->write(KxDb::kDxfViewportStatus, int32_t{place});
    }
    filer->write(KxDb::kDxfViewportNumber, vxIndex());
    return filer->filerStatus();
}
