/*
 * Moves named views to and from DWG and DXF, and refuses to close a paper space view that is not a
 * plain plan view. DXF input hands each group to one switch, which replaces a direction too short
 * to use, normalizes the twist and reports negative sizes. Groups it doesn't know go on to the
 * lens handling shared with viewports. The paper space mark is a value of its own in DWG but a bit
 * of the flags group in DXF.
 */
#include <algorithm>
#include <cmath>

#include "database/core/angles.h"
#include "database/tables/record_definition.h"
#include "database/tables/view_record_impl.h"

namespace {

constexpr char kClassName[] = "KxDbViewTableRecord";
constexpr double kMinDirectionComponent = 1e-10;

enum Group {
    kCenter = 10,
    kDirection = 11,
    kTarget = 12,
    kHeight = 40,
    kWidth = 41,
    kTwist = 50,
    kViewMode = 71,
};

// Sets z to 1 when no component reaches 1e-10 in size, since such a vector gives no line of sight:
// (0, 0, 0) becomes (0, 0, 1). Other vectors pass unchanged and are not scaled to unit length.
KxGeVector3d usableDirection(KxGeVector3d direction) {
    const double largest =
        std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
    if (largest < kMinDirectionComponent) direction.z = 1;
    return direction;
}

}  // namespace

KXDB_DEFINE_RECORD(KxDbViewTableRecord, KxDbImpViewTableRecord, KxDbAbstractViewTableRecord,
                   "VIEW");

KXDB_DEFINE_FIELD(KxDbViewTableRecord, bool, isPaperspaceView, setIsPaperspaceView)

bool KxDbImpViewTableRecord::isPlainPlanView() const {
    // Twist, lens length and clipping distances are compared exactly. Center, size and mode
    // switches play no part.
    return viewDirection.isEqualTo(KxGeVector3d::kZAxis) &&
           target.isEqualTo(KxGePoint3d::kOrigin) && viewTwist == 0 &&
           lensLength == kDefaultLensLength && frontClipDistance == 0 && backClipDistance == 0;
}

Ozra::ErrorStatus KxDbImpViewTableRecord::subClose() {
    // Tested at closing, so the fields may be set in any order while the record is open. An erased
    // record is let through.
    if (isWriteEnabled() && !isErased() && isPaperspaceView && !isPlainPlanView()) {
        return Ozra::eBadPaperspaceView;
    }
    return KxDbImpAbstractViewTableRecord::subClose();
}

Ozra::ErrorStatus KxDbImpViewTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    const auto status = KxDbImpAbstractViewTableRecord::dwgInFields(filer);
    return status == Ozra::eOk ? filer->read(isPaperspaceView) : status;
}

Ozra::ErrorStatus KxDbImpViewTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    const auto status = KxDbImpAbstractViewTableRecord::dwgOutFields(filer);
    return status == Ozra::eOk ? filer->write(isPaperspaceView) : status;
}

Ozra::ErrorStatus KxDbImpViewTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    return dxfInGroups(filer, kClassName, [&](const resbuf& group) { dxfInGroup(filer, group); });
}

void KxDbImpViewTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group) {
    switch (group.code) {
        case KxDb::kDxfName:
            dxfInName(filer, group.text(), false, KxDbTableMessage::kBadViewName);
            break;
        case KxDb::kDxfFlags:
            dxfInXrefFlags(group.value.int16);
            // The flags group also carries the xref flags, so the bit is masked out: 65 has bit
            // 0x01 set and marks paper space.
            isPaperspaceView = (group.value.int16 & kPaperspaceFlag) != 0;
            break;
        case kCenter:
            centerPoint = group.point2d();
            break;
        case kDirection:
            viewDirection = usableDirection(group.vector3d());
            break;
        case kTarget:
            target = group.point3d();
            break;
        case kHeight:
            height = group.value.real;
            // Zero is accepted here, unlike in the DXF input of a viewport.
            if (height < 0) filer->setError("Bad height:%f", height);
            break;
        case kWidth:
            width = group.value.real;
            if (width < 0) filer->setError("Bad width:%f", width);
            break;
        case kTwist:
            viewTwist = kxdbNormalizeAngle(group.value.real);
            break;
        case kViewMode:
            setViewMode(group.value.int16);
            break;
        default:
            dxfInLensGroup(filer, group);
    }
}

Ozra::ErrorStatus KxDbImpViewTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    if (isDependentInFile(filer)) return Ozra::eXRefDependent;
    // Puts the bit where dxfInGroup() looks for it, in the flags group.
    const auto status = dxfOutHead(filer, kClassName, isPaperspaceView ? kPaperspaceFlag : 0);
    if (status != Ozra::eOk) return status;

    filer->write(kHeight, height);
    filer->write(kCenter, centerPoint);
    filer->write(kWidth, width);
    filer->write(kDirection, viewDirection);
    filer->write(kTarget, target);
    dxfOutLensGroups(filer);
    filer->write(kTwist, viewTwist);
    filer->write(kViewMode, viewMode());
    return filer->filerStatus();
}
