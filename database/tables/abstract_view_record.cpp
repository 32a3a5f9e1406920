#include "database/tables/record_definition.h"
#include "database/tables/view_record_impl.h"

namespace {

enum Group { kLensLength = 42, kFrontClipDistance = 43, kBackClipDistance = 44 };

template <class Params, class Transfer>
Ozra::ErrorStatus fileViewParams(Params& view, Transfer transfer) {
    return transfer(view.height, view.width, view.centerPoint, view.target, view.viewDirection,
                    view.viewTwist, view.lensLength, view.frontClipDistance, view.backClipDistance,
                    view.perspectiveEnabled, view.frontClipEnabled, view.backClipEnabled,
                    view.frontClipAtEye);
}

}  // namespace

KXDB_DEFINE_RECORD(KxDbAbstractViewTableRecord, KxDbImpAbstractViewTableRecord,
                   KxDbSymbolTableRecord, "ABSTRACT_VIEW_TABLE_RECORD");

KxDbAbstractViewTableRecord::KxDbAbstractViewTableRecord(KxDbSystemInternals* internals)
    : KxDbSymbolTableRecord(internals) {}

KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, KxGePoint2d, centerPoint, setCenterPoint)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, height, setHeight)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, width, setWidth)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, KxGePoint3d, target, setTarget)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, KxGeVector3d, viewDirection, setViewDirection)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, viewTwist, setViewTwist)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, bool, perspectiveEnabled, setPerspectiveEnabled)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, lensLength, setLensLength)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, bool, frontClipEnabled, setFrontClipEnabled)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, bool, frontClipAtEye, setFrontClipAtEye)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, frontClipDistance, setFrontClipDistance)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, bool, backClipEnabled, setBackClipEnabled)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, backClipDistance, setBackClipDistance)

Ozra::ErrorStatus KxDbImpAbstractViewTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;
    return fileViewParams(*this, [&](auto&... fields) { return filer->read(fields...); });
}

Ozra::ErrorStatus KxDbImpAbstractViewTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    return fileViewParams(*this, [&](const auto&... fields) { return filer->write(fields...); });
}

void KxDbImpAbstractViewTableRecord::dxfInLensGroup(KxDbDxfFiler* filer, const resbuf& group) {
    const double value = group.value.real;
    switch (group.code) {
        case kFrontClipDistance:
            frontClipDistance = value;
            break;
        case kBackClipDistance:
            backClipDistance = value;
            break;
        case kLensLength:
            if (value < 0) {
                filer->setError("Bad lens length:%f", value);
            } else {
                lensLength = value == 0 ? kDefaultLensLength : value;
            }
            break;
    }
}

void KxDbImpAbstractViewTableRecord::dxfOutLensGroups(KxDbDxfFiler* filer) const {
    filer->write(kLensLength, lensLength);
    filer->write(kFrontClipDistance, frontClipDistance);
    filer->write(kBackClipDistance, backClipDistance);
}
