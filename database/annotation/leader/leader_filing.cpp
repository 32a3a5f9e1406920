/*
 * Stores a leader and restores it, as binary DWG fields and as tagged DXF groups. The DWG reader
 * and writer go through the same fields in the same order and must be changed together; a filer
 * that takes no values gets just the references. From DXF, the points, normal, hook flag and
 * annotation are collected first and applied once the last group is read, while other groups go
 * straight into the leader. A format too old for the annotation offset carries it as marked
 * extended data, attached to a replacement made for saving and picked up after reading.
 */
#include "database/annotation/leader/leader_impl.h"
#include "database/annotation/ozra_xdata.h"
#include "database/include/database.h"
#include "database/runtime/message_file.h"
#include "geometry/foundation/plane.h"

/// What the DXF groups say of the path, until all are read.
struct KxDbImpLeader::DxfPath {
    KxGePoint3dArray points;
    KxGeVector3d normal = KxGeVector3d::kZAxis;
    // Set when the last point but one is the start of the hook line, which the leader's own
    // vertices do not include.
    bool includesHook = false;
    KxDbObjectId annotation;
};

namespace {

constexpr char kClassName[] = "KxDbLeader";
// Labels the extended data that carries annotationOffset through a format without a field for it.
constexpr char kOffsetMark[] = "LEANOF";
constexpr int kEntityMessages = 12;
constexpr int kNoVerticesMessage = 657;

// Entries without a value count on from the one above, so kPathTypeGroup is KxDb::kDxfInt16 + 2
// and kBlockColorGroup is + 7. An entry put in the middle would renumber those after it.
enum Group {
    kStyleNameGroup = KxDb::kDxfText2,
    kVertexGroup = KxDb::kDxfPoint,
    kHeightGroup = KxDb::kDxfReal,
    kWidthGroup,
    kArrowEnabledGroup = KxDb::kDxfInt16 + 1,
    kPathTypeGroup,
    kAnnotationTypeGroup,
    kHookDirectionGroup,
    kHasHookGroup,
    kVertexCountGroup,
    kBlockColorGroup,
    kNormalGroup = KxDb::kDxfNormal,
    kHorizontalGroup,
    kBlockOffsetGroup,
    kAnnotationOffsetGroup,
    kAnnotationGroup = KxDb::kDxfHardPointer,
};

KxGeVector3d orAxis(const KxGeVector3d& vector, const KxGeVector3d& axis) {
    return vector.isZeroLength() ? axis : vector;
}

}  // namespace

Ozra::ErrorStatus KxDbImpLeader::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (!kxdbWritesValues(filer)) {
        filer->readHardPointer(annotationId);
        filer->readHardPointer(m_dimStyle);
    }
    if (!kxdbWritesValues(filer) || filer->filerType() == KxDb::kFilerWblockClone) {
        // The text style comes first, as dwgOutClonedAlong writes it. It is read to keep the
        // sequence and then dropped.
        filer->next<KxDbHardPointerId>();
        filer->readHardPointer(arrow.blockId);
    }
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    filer->readHardPointer(annotationId);
    filer->read(m_annotationFlag, annotationType);
    filer->readHardPointer(m_dimStyle);
    filer->read(pathType);
    vertices.setLogicalLength(filer->readCount<uint32_t>(KxDbDwgFiler::kMinPoint3dBits));
    for (KxGePoint3d& vertex : vertices) vertex = filer->next<KxGePoint3d>();

    filer->read(planeOrigin, normal, horizontal, blockOffset);
    if (!isOldFormat(filer)) filer->read(annotationOffset);
    filer->read(settings.textGap, annotationHeight, annotationWidth, isAnnotationBehind,
                isArrowEnabled);
    // The kind is all that is filed, so assigning a whole Arrow leaves the block name and id empty
    // until the arrow is resolved.
    arrow = {filer->next<uint16_t>()};
    filer->read(settings.arrowSize, settings.isTextFramed, settings.isTextAbove,
                settings.lineColor);
    filer->read(blockColor, m_isAnnotationChanged, m_isAnnotationErased);
    finishDwgIn(filer);
    return filer->filerStatus();
}

void KxDbImpLeader::finishDwgIn(const KxDbDwgFiler* filer) {
    if (!annotationId) m_annotationFlag = false;
    // A zero normal becomes the z axis before it is normalised. The result must have length one,
    // because projected() multiplies by it twice.
    normal = orAxis(normal, KxGeVector3d::kZAxis).normal();
    horizontal = orAxis(horizontal, KxGeVector3d::kXAxis);
    m_isConversionPending = !m_dimStyle;
    if (annotationId && filer->filerType() == KxDb::kFilerDeepClone) {
        m_isLinkCheckPending = true;
        scheduleUpdate();
    }
    if (!isOldFormat(filer)) return;

    const char* name = standardArrowName(arrow.kind);
    // An old number that stands for a standard block becomes kBlockArrow with that block's name;
    // oldArrowKind goes the other way on writing.
    if (*name && arrow.kind != kNoArrow) arrow = {kBlockArrow, name};
    if (const auto offset = kxdbTakeMarkedItems(*this, kOffsetMark, {KxDb::kDxfXDataPoint}))
        annotationOffset = offset->vector3d();
}

Ozra::ErrorStatus KxDbImpLeader::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) {
        filer->writeHardPointer(annotationId);
        filer->writeHardPointer(m_dimStyle);
    }
    if (!kxdbWritesValues(filer) || filer->filerType() == KxDb::kFilerWblockClone)
        dwgOutClonedAlong(filer);
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    filer->writeHardPointer(annotationId);
    filer->write(m_annotationFlag, annotationType);
    filer->writeHardPointer(m_dimStyle);
    filer->write(pathType, uint32_t(vertices.length()));
    for (const KxGePoint3d& vertex : vertices) filer->write(vertex);

    filer->write(planeOrigin, normal, horizontal, blockOffset);
    if (!isOldFormat(filer)) filer->write(annotationOffset);
    filer->write(settings.textGap, annotationHeight, annotationWidth, isAnnotationBehind,
                 isArrowEnabled);
    filer->write(isOldFormat(filer) ? oldArrowKind() : arrow.kind);
    filer->write(settings.arrowSize, settings.isTextFramed, settings.isTextAbove,
                 settings.lineColor);
    filer->write(blockColor, m_isAnnotationChanged, m_isAnnotationErased);
    return filer->filerStatus();
}

// Hands the text style and the arrow block to the filer, so that cloning can follow them. The
// order must match the two reads in dwgInFields.
void KxDbImpLeader::dwgOutClonedAlong(KxDbDwgFiler* filer) const {
    filer->writeHardPointer(textStyleOf(dimVars()));
    filer->writeHardPointer(resolvedArrow().blockId);
}

// Looks for the block's name among kinds 0 to 7. A block that is not a standard one has no old
// number and is written as the filled arrow, so its name does not survive in such a file.
uint16_t KxDbImpLeader::oldArrowKind() const {
    if (arrow.kind != kBlockArrow) return arrow.kind;

    const std::string name = resolvedArrow().blockName;
    for (uint16_t kind = kFilledArrow; kind < kBlockArrow; ++kind) {
        if (name == standardArrowName(kind)) return kind;
    }
    return kFilledArrow;
}

Ozra::ErrorStatus KxDbImpLeader::decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                                  KxDbObjectId& replacementId,
                                                  bool& exchangeXData) {
    replacementId.setNull();
    // A replacement is made for R13 alone; for other versions it stays null and exchangeXData is
    // not touched.
    replacement = version == kDwgVersionR13 ? KxDbObject::cast(clone()) : nullptr;
    if (!replacement) return Ozra::eOk;

    resbuf offset{.code = KxDb::kDxfXDataPoint};
    // The offset goes in as a point measured from the origin, so finishDwgIn reads the same three
    // numbers back as a vector.
    offset.setPoint(KxGePoint3d::kOrigin + annotationOffset);
    kxdbAppendMarkedItem(*replacement->imp(), workingDatabase(), kOffsetMark, offset);
    exchangeXData = false;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLeader::dxfInFields(KxDbDxfFiler* filer) {
    DxfPath path;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kClassName);
    KxDbDatabase* drawing = workingDatabase(*filer);
    while (groups.next()) dxfInGroup(*groups, path, drawing);
    if (!groups.isComplete()) return groups.status();

    // Groups without vertices are accepted when the leader already has some, which lets a partial
    // list change its other values.
    if (path.points.isEmpty() && vertices.isEmpty())
        return filer->setError(Ozra::eInvalidInput, "%s",
                               xmfGetMessage(kEntityMessages, kNoVerticesMessage));
    takeDxfPath(path);

    // Has to happen while annotationId still names the old annotation. If no annotation group was
    // read, path.annotation is null and the link is dropped.
    if (path.annotation != annotationId) leaveAnnotationReactors();
    annotationId = path.annotation;
    return setDimVarsPending(filer);
}

void KxDbImpLeader::dxfInGroup(const resbuf& group, DxfPath& path, KxDbDatabase* drawing) {
    const resbuf::Value& value = group.value;
    switch (group.code) {
        case kStyleNameGroup:
            m_dimStyle = findRecord(drawing, &KxDbDatabase::dimStyleTableId, group.text());
            // A style name that is not found falls back to the drawing's current style; without a
            // drawing there is none to fall back to.
            if (!m_dimStyle && drawing) m_dimStyle = drawing->dimstyle();
            break;
        case kVertexGroup:
            path.points.append(group.point3d());
            break;
        case kHeightGroup:
            annotationHeight = value.real;
            break;
        case kWidthGroup:
            annotationWidth = value.real;
            break;
        case kArrowEnabledGroup:
            isArrowEnabled = value.int16 != 0;
            break;
        case kPathTypeGroup:
            pathType = value.int16;
            break;
        case kAnnotationTypeGroup:
            annotationType = value.int16;
            break;
        case kHookDirectionGroup:
            isAnnotationBehind = value.int16 != 0;
            break;
        case kHasHookGroup:
            path.includesHook = value.int16 != 0;
            break;
        case kBlockColorGroup:
            blockColor = value.int16;
            break;
        case kNormalGroup:
            // Held back because dxfOutFields writes the normal after the vertices, while
            // takeDxfPath sets it before adding them.
            path.normal = orAxis(group.vector3d(), KxGeVector3d::kZAxis);
            break;
        case kHorizontalGroup:
            horizontal = orAxis(group.vector3d(), KxGeVector3d::kXAxis);
            break;
        case kBlockOffsetGroup:
            blockOffset = group.vector3d();
            break;
        case kAnnotationOffsetGroup:
            annotationOffset = group.vector3d();
            break;
        case kAnnotationGroup:
            path.annotation = group.objectId();
            break;
    }
}

void KxDbImpLeader::takeDxfPath(const DxfPath& path) {
    // dxfInFields has made sure that vertices is not empty in this case, so first() is valid.
    if (path.points.isEmpty()) {
        // Its own origin moves to the first vertex beforehand, or the leader would jump.
        planeOrigin = vertices.first();
        setPlane(KxGePlane(planeOrigin, path.normal));
        return;
    }

    vertices.setLogicalLength(0);
    planeOrigin = path.points.first();
    normal = path.normal.normal();
    for (const KxGePoint3d& point : path.points) appendVertex(point, false);
    // The hook's start came in as part of the drawn path and must not stay as a vertex. Of four
    // points the third goes and three remain; the length test keeps at least two.
    if (path.includesHook && vertices.length() > 2) vertices.removeAt(vertices.length() - 2);
}

Ozra::ErrorStatus KxDbImpLeader::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kClassName);
    const Ozra::ErrorStatus status =
        m_dimStyle ? dxfOutRecordName(filer, kStyleNameGroup, m_dimStyle) : Ozra::eOk;
    if (status != Ozra::eOk) return status;

    // A resbuf list gets the default values as well; other filers get a group passed to writeIf
    // just where its condition holds.
    const bool wantsAll = filer->filerType() == KxDb::kFilerResBuf;
    const auto writeIf = [&](bool isNeeded, int code, const auto& value) {
        if (isNeeded || wantsAll) filer->write(code, value);
    };
    const bool hasHook = hasHookLine();
    const bool showsSide = hasHook || settings.isTextFramed || settings.isTextAbove ||
                           (isSplined() && hasTextAnnotation());
    writeIf(!isArrowEnabled, kArrowEnabledGroup, isArrowEnabled);
    writeIf(pathType != kStraight, kPathTypeGroup, pathType);
    writeIf(annotationType != KxDbLeader::kNoAnno, kAnnotationTypeGroup, annotationType);
    writeIf(showsSide && !isAnnotationBehind, kHookDirectionGroup, isAnnotationBehind);
    writeIf(hasHook, kHasHookGroup, hasHook);
    writeIf(annotationHeight != 0, kHeightGroup, annotationHeight);
    writeIf(annotationWidth != 0, kWidthGroup, annotationWidth);

    // The start of the hook line goes out with the vertices, and kHasHookGroup tells takeDxfPath
    // to remove it again. The count below is therefore that of this path, which can exceed
    // vertices.length().
    const KxGePoint3dArray path = drawnVertices();
    filer->write(kVertexCountGroup, path.length());
    for (const KxGePoint3d& point : path) filer->write(kVertexGroup, point);
    filer->write(kBlockColorGroup, blockColor);

    writeIf(!annotationId.isNull(), kAnnotationGroup, annotationId);
    writeIf(horizontal != KxGeVector3d::kXAxis, kHorizontalGroup, horizontal);
    writeIf(normal != KxGeVector3d::kZAxis, kNormalGroup, normal);
    writeIf(!blockOffset.isZeroLength(), kBlockOffsetGroup, blockOffset);
    writeIf(!annotationOffset.isZeroLength(), kAnnotationOffsetGroup, annotationOffset);
    return filer->filerStatus();
}
