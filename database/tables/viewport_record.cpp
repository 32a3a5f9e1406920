/*
 * Moves viewport records to and from DWG and DXF. In DWG one field list drives both directions,
 * after the base has moved its part. In DXF input a group is offered to up to three handlers in
 * turn: the view groups, the viewport settings, then the lens groups shared with views. DXF
 * carries a height and an aspect ratio in place of a width, so the width is worked out when the
 * groups have been read.
 */
#include "database/tables/record_definition.h"
#include "database/tables/view_record_impl.h"

namespace {

constexpr char kClassName[] = "KxDbViewportTableRecord";

// These codes hold for viewports only and clash with those of views: 11 is the upper right corner
// here but the direction there, and 41 is a ratio here but a width there.
enum Group {
    kLowerLeft = 10,
    kUpperRight = 11,
    kCenter = 12,
    kSnapBase = 13,
    kSnapIncrements = 14,
    kGridIncrements = 15,
    kDirection = 16,
    kTarget = 17,
    kHeight = 40,
    kAspectRatio = 41,
    kSnapAngle = 50,
    kTwist = 51,
    kViewMode = 71,
    kCircleSides = 72,
    kFastZooms = 73,
    kIcon = 74,
    kSnapOn = 75,
    kGridOn = 76,
    kIsometricSnap = 77,
    kSnapPair = 78,
};

}  // namespace

KXDB_DEFINE_RECORD(KxDbViewportTableRecord, KxDbImpViewportTableRecord, KxDbAbstractViewTableRecord,
                   "VPORT");

KXDB_DEFINE_FIELD(KxDbViewportTableRecord, KxGePoint2d, lowerLeftCorner, setLowerLeftCorner)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, KxGePoint2d, upperRightCorner, setUpperRightCorner)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, ucsFollowMode, setUcsFollowMode)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, std::uint16_t, circleSides, setCircleSides)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, fastZoomsEnabled, setFastZoomsEnabled)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, iconEnabled, setIconEnabled)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, iconAtOrigin, setIconAtOrigin)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, gridEnabled, setGridEnabled)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, KxGePoint2d, gridIncrements, setGridIncrements)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, snapEnabled, setSnapEnabled)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, bool, isometricSnapEnabled, setIsometricSnapEnabled)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, std::int16_t, snapPair, setSnapPair)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, double, snapAngle, setSnapAngle)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, KxGePoint2d, snapBase, setSnapBase)
KXDB_DEFINE_FIELD(KxDbViewportTableRecord, KxGePoint2d, snapIncrements, setSnapIncrements)

int KxDbImpViewportTableRecord::iconFlags() const {
    return (iconEnabled ? kIconOn : 0) | (iconAtOrigin ? kIconAtOrigin : 0);
}

void KxDbImpViewportTableRecord::setIconFlags(int flags) {
    // Other bits are dropped. A value of 3 turns both switches on; 2 leaves the icon off but still
    // sets iconAtOrigin.
    iconEnabled = (flags & kIconOn) != 0;
    iconAtOrigin = (flags & kIconAtOrigin) != 0;
}

Ozra::ErrorStatus KxDbImpViewportTableRecord::checkNewName(const std::string& name) const {
    // The name of the active viewport is let through before validateName() sees it; other names
    // must pass the usual rules.
    return name == KxDb::kActiveViewportName ? Ozra::eOk : validateName(name.c_str(), false, true);
}

// Lists the viewport's own fields once, so that reading and writing can't drift apart. Record is a
// template parameter so that the list serves a const record on output and a mutable one on input.
// Moving or inserting a field changes the order of the values in DWG data.
template <class Record, class Transfer>
void KxDbImpViewportTableRecord::fileFields(Record& record, Transfer transfer) {
    transfer(record.lowerLeftCorner, record.upperRightCorner, record.ucsFollowMode,
             record.circleSides, record.fastZoomsEnabled, record.iconEnabled, record.iconAtOrigin,
             record.gridEnabled, record.gridIncrements, record.snapEnabled,
             record.isometricSnapEnabled, record.snapPair, record.snapAngle, record.snapBase,
             record.snapIncrements);
}

Ozra::ErrorStatus KxDbImpViewportTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpAbstractViewTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;
    // The fields are bound by reference, so read() fills the record itself. Its outcome is picked
    // up from filerStatus() below.
    fileFields(*this, [&](auto&... fields) { filer->read(fields...); });
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpViewportTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpAbstractViewTableRecord::dwgOutFields(filer);
        status != Ozra::eOk)
        return status;
    fileFields(*this, [&](const auto&... fields) { filer->write(fields...); });
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpViewportTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    double aspect = 0;  // it may come before the height
    const auto readGroup = [&](const resbuf& group) { dxfInGroup(filer, group, aspect); };
    // Height 10 and ratio 1.5 give width 15. Without a ratio group `aspect` is still 0 and so is
    // the width, for which aspectRatio() answers 1.
    return dxfInGroups(filer, kClassName, readGroup, [&] { width = height * aspect; });
}

void KxDbImpViewportTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group,
                                            double& aspect) {
    switch (group.code) {
        case KxDb::kDxfName:
            dxfInName(filer, group.text(), false, KxDbTableMessage::kBadRecordName,
                      {"", KxDb::kActiveViewportName});
            break;
        case KxDb::kDxfFlags:
            dxfInXrefFlags(group.value.int16);
            break;
        case kLowerLeft:
            lowerLeftCorner = group.point2d();
            break;
        case kUpperRight:
            upperRightCorner = group.point2d();
            break;
        case kCenter:
            centerPoint = group.point2d();
            break;
        case kDirection:
            viewDirection = group.vector3d();
            break;
        case kTarget:
            target = group.point3d();
            break;
        case kTwist:
            viewTwist = group.value.real;
            break;
        case kViewMode:
            setViewMode(group.value.int16);
            break;
        case kHeight:
            height = group.value.real;
            // The negated test also catches NaN, which `height <= 0` would let through. Zero is an
            // error too, unlike for a view.
            if (!(height > 0)) filer->setError("Bad height:%f", height);
            break;
        case kAspectRatio:
            aspect = group.value.real;
            if (!(aspect > 0)) filer->setError("Bad aspect ratio:%f", aspect);
            break;
        default:
            dxfInSettingGroup(filer, group);
    }
}

void KxDbImpViewportTableRecord::dxfInSettingGroup(KxDbDxfFiler* filer, const resbuf& group) {
    // Taken before the group code is looked at, so it has meaning just in the integer cases; the
    // point and real cases don't use it.
    const int16_t setting = group.value.int16;
    switch (group.code) {
        case kSnapBase:
            snapBase = group.point2d();
            break;
        case kSnapIncrements:
            snapIncrements = group.point2d();
            break;
        case kGridIncrements:
            gridIncrements = group.point2d();
            break;
        case kSnapAngle:
            snapAngle = group.value.real;
            break;
        case kCircleSides:
            // A count above 32767 shows as a negative 16-bit number, and the cast restores it:
            // -25536 becomes 40000.
            circleSides = static_cast<uint16_t>(setting);
            break;
        case kFastZooms:
            fastZoomsEnabled = setting != 0;
            break;
        case kIcon:
            setIconFlags(setting);
            break;
        case kGridOn:
            gridEnabled = setting != 0;
            break;
        case kIsometricSnap:
            isometricSnapEnabled = setting != 0;
            break;
        case kSnapPair:
            snapPair = setting;
            break;
        case kSnapOn:
            // Stricter than the other switches: a value of 2 leaves snap off and raises an error,
            // where the grid switch would take it as on.
            snapEnabled = setting == 1;
            if (setting != 0 && setting != 1)
                filer->setError(Ozra::eInvalidInput, "Bad snap mode:%d", setting);
            break;
        default:
            dxfInLensGroup(filer, group);
    }
}

Ozra::ErrorStatus KxDbImpViewportTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    // Such a record is turned away before its head is written.
    if (isDependentInFile(filer)) return Ozra::eXRefDependent;
    if (const auto status = dxfOutHead(filer, kClassName); status != Ozra::eOk) return status;

    filer->write(kLowerLeft, lowerLeftCorner);
    filer->write(kUpperRight, upperRightCorner);
    filer->write(kCenter, centerPoint);
    filer->write(kSnapBase, snapBase);
    filer->write(kSnapIncrements, snapIncrements);
    filer->write(kGridIncrements, gridIncrements);
    filer->write(kDirection, viewDirection);
    filer->write(kTarget, target);
    filer->write(kHeight, height);
    // Takes the place of the width, which has no group here. A record without a size writes 1,
    // which passes the reader's test for a positive ratio.
    filer->write(kAspectRatio, aspectRatio());
    // Covers the groups that dxfInSettingGroup() hands on to dxfInLensGroup().
    dxfOutLensGroups(filer);
    filer->write(kSnapAngle, snapAngle);
    filer->write(kTwist, viewTwist);
    filer->write(kViewMode, viewMode());
    filer->write(kCircleSides, circleSides);
    filer->write(kFastZooms, fastZoomsEnabled);
    filer->write(kIcon, iconFlags());
    filer->write(kSnapOn, snapEnabled);
    filer->write(kGridOn, gridEnabled);
    filer->write(kIsometricSnap, isometricSnapEnabled);
    filer->write(kSnapPair, snapPair);
    return filer->filerStatus();
}
