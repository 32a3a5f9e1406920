/*
 * Moves a coordinate system, made of an origin and two axes, to and from DWG and DXF. DWG transfer
 * passes the three values on without checking them. DXF input collects them group by group and
 * tests the axes once the groups have been read. On output the shared record part goes ahead of
 * these values.
 */
#include <cmath>

#include "database/tables/record_definition.h"
#include "database/tables/ucs_record_impl.h"

namespace {

constexpr char kClassName[] = "KxDbUCSTableRecord";
constexpr double kAxisTolerance = 1e-6;

enum Group { kOrigin = 10, kXAxis = 11, kYAxis = 12 };

}  // namespace

KXDB_DEFINE_RECORD(KxDbUCSTableRecord, KxDbImpUCSTableRecord, KxDbSymbolTableRecord, "UCS");

KXDB_DEFINE_FIELD(KxDbUCSTableRecord, KxGePoint3d, origin, setOrigin)
KXDB_DEFINE_FIELD(KxDbUCSTableRecord, KxGeVector3d, xAxis, setXAxis)
KXDB_DEFINE_FIELD(KxDbUCSTableRecord, KxGeVector3d, yAxis, setYAxis)

bool KxDbImpUCSTableRecord::hasOrthonormalAxes() const {
    // The dot product of two unit vectors is the cosine of their angle, so it shows a right angle
    // only if both lengths are near 1. An x axis of length 1.00001 is off by 1e-5 and fails.
    return std::abs(xAxis.length() - 1) < kAxisTolerance &&
           std::abs(yAxis.length() - 1) < kAxisTolerance &&
           std::abs(xAxis.dotProduct(yAxis)) < kAxisTolerance;
}

Ozra::ErrorStatus KxDbImpUCSTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer);
    // The order must match dwgOutFields().
    return status == Ozra::eOk ? filer->read(origin, xAxis, yAxis) : status;
}

Ozra::ErrorStatus KxDbImpUCSTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer);
    return status == Ozra::eOk ? filer->write(origin, xAxis, yAxis) : status;
}

Ozra::ErrorStatus KxDbImpUCSTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    const auto readGroup = [&](const resbuf& group) { dxfInGroup(filer, group); };
    // The axes come in separate groups, so neither can be judged before both have been read.
    return dxfInGroups(filer, kClassName, readGroup, [&] {
        if (hasOrthonormalAxes()) return;
        filer->setError(Ozra::eBadUCS, kxdbString(KxDbTableMessage::kBadUcsAxes));
    });
}

void KxDbImpUCSTableRecord::dxfInGroup(KxDbDxfFiler* filer, const resbuf& group) {
    switch (group.code) {
        case KxDb::kDxfName:
            dxfInName(filer, group.text(), false, KxDbTableMessage::kBadUcsName);
            break;
        case KxDb::kDxfFlags:
            dxfInXrefFlags(group.value.int16);
            break;
        case kOrigin:
            origin = group.point3d();
            break;
        case kXAxis:
            xAxis = group.vector3d();
            break;
        case kYAxis:
            yAxis = group.vector3d();
            break;
    }
}

Ozra::ErrorStatus KxDbImpUCSTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    // Refused before the head is written, so no partial record is left in the output.
    if (isDependentInFile(filer)) return Ozra::eXRefDependent;
    if (const auto status = dxfOutHead(filer, kClassName); status != Ozra::eOk) return status;

    filer->write(kOrigin, origin);
    filer->write(kXAxis, xAxis);
    filer->write(kYAxis, yAxis);
    return filer->filerStatus();
}
