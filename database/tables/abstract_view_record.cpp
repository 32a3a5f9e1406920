/*
 * Moves the parameters of a view between the record and a filer, in full for DWG and, for the lens
 * and the clip distances, as DXF groups. One list of fields serves both directions in DWG, and the
 * switches follow it in an order of their own. Reading and writing have to mirror each other step
 * by step, starting with the part of the base record, since nothing in the stream marks where a
 * value belongs.
 */
#include "database/core/filer_traits.h"
#include "database/tables/record_definition.h"
#include "database/tables/view_record_impl.h"

namespace {

// These are DXF group codes, so the numbers are part of the file format and have to stay.
enum Group { kLensLength = 42, kFrontClipDistance = 43, kBackClipDistance = 44 };

// Params is deduced as the const or the plain record, so transfer gets const references for
// writing and writable ones for reading. The order of the arguments is the order in the stream:
// moving one would make files already written read wrongly.
template <class Params, class Transfer>
Ozra::ErrorStatus fileViewParams(Params& view, Transfer transfer) {
    return transfer(view.height, view.width, view.centerPoint, view.target, view.viewDirection,
                    view.viewTwist, view.lensLength, view.frontClipDistance, view.backClipDistance);
}

/// A file holds each switch as one bit; what stays in memory keeps the values as they were set.
constexpr int KxDbViewParams::*kSwitches[] = {
    &KxDbViewParams::perspectiveEnabled,
    &KxDbViewParams::frontClipEnabled,
    &KxDbViewParams::backClipEnabled,
    &KxDbViewParams::frontClipAtEye,
};

// Has to choose between the two forms by the same test as writeSwitches, or the reader loses its
// place in the stream.
void readSwitches(KxDbDwgFiler* filer, KxDbViewParams& view) {
    for (int KxDbViewParams::*member : kSwitches) {
        int& value = view.*member;
        if (kxdbFilesMemoryState(filer)) {
            filer->read(value);
        } else {
            // Only zero or not survives a file: a switch set to 2 is written as true and comes
            // back as 1, while a filer that keeps memory state gives back 2.
            value = filer->next<bool>() ? 1 : 0;
        }
    }
}

void writeSwitches(KxDbDwgFiler* filer, const KxDbViewParams& view) {
    for (int KxDbViewParams::*member : kSwitches) {
        const int value = view.*member;
        if (kxdbFilesMemoryState(filer)) {
            filer->write(value);
        } else {
            // The comparison makes the argument a bool, to match next<bool>() on reading. Passing
            // the int itself would file a whole number.
            filer->write(value != 0);
        }
    }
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
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, int, perspectiveEnabled, setPerspectiveEnabled)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, lensLength, setLensLength)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, int, frontClipEnabled, setFrontClipEnabled)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, int, frontClipAtEye, setFrontClipAtEye)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, frontClipDistance, setFrontClipDistance)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, int, backClipEnabled, setBackClipEnabled)
KXDB_DEFINE_FIELD(KxDbAbstractViewTableRecord, double, backClipDistance, setBackClipDistance)

Ozra::ErrorStatus KxDbImpAbstractViewTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    // If the base part fails, no field of the view has been touched yet.
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;
    // The result of the transfer is not looked at here; the filer's own status, asked for at the
    // end, is what the caller gets.
    fileViewParams(*this, [&](auto&... fields) { return filer->read(fields...); });
    readSwitches(filer, *this);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpAbstractViewTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;
    fileViewParams(*this, [&](const auto&... fields) { return filer->write(fields...); });
    writeSwitches(filer, *this);
    return filer->filerStatus();
}

void KxDbImpAbstractViewTableRecord::dxfInLensGroup(KxDbDxfFiler* filer, const resbuf& group) {
    const double value = group.value.real;
    // A group with any other code is passed over without an error.
    switch (group.code) {
        case kFrontClipDistance:
            frontClipDistance = value;
            break;
        case kBackClipDistance:
            backClipDistance = value;
            break;
        case kLensLength:
            // A negative length is reported and the old one kept, while zero stands for the
            // default: -5 sets an error, 0 stores kDefaultLensLength and 35 is stored as it is.
            if (value < 0) {
                filer->setError("Bad lens length:%f", value);
            } else {
                lensLength = value == 0 ? kDefaultLensLength : value;
            }
            break;
    }
}

void KxDbImpAbstractViewTableRecord::dxfOutLensGroups(KxDbDxfFiler* filer) const {
    // The length is written as it stands. A zero would be filed as zero and turn into the default
    // when read.
    filer->write(kLensLength, lensLength);
    filer->write(kFrontClipDistance, frontClipDistance);
    filer->write(kBackClipDistance, backClipDistance);
}
