// Every operation of the public image forwards to its implementation.

#include "rasterentity/entity/raster_image_imp.h"

// Every method here uses m_imp without a check, so it must be set before the first call. Results
// come back just as the implementation gave them.
Ozra::ErrorStatus KxDbRasterImage::setImageDefId(KxDbObjectId id) {
    return m_imp->setImageDefId(id);
}

KxDbObjectId KxDbRasterImage::imageDefId() const {
    return m_imp->imageDefId();
}

void KxDbRasterImage::setReactorId(KxDbObjectId id) {
    m_imp->setReactorId(id);
}

KxDbObjectId KxDbRasterImage::reactorId() const {
    return m_imp->reactorId();
}

bool KxDbRasterImage::setOrientation(const KxGePoint3d& origin, const KxGeVector3d& u,
                                     const KxGeVector3d& v) {
    return m_imp->setOrientation(origin, u, v);
}

// u and v are full edges of the image from its origin, not steps of one pixel: with u 10 long and
// 100 columns, a column is 0.1 wide.
void KxDbRasterImage::getOrientation(KxGePoint3d& origin, KxGeVector3d& u, KxGeVector3d& v) const {
    m_imp->getOrientation(origin, u, v);
}

KxGeVector2d KxDbRasterImage::scale() const {
    return m_imp->scale();
}

KxGeVector2d KxDbRasterImage::imageSize(bool cached) const {
    return m_imp->imageSize(cached);
}

Ozra::ErrorStatus KxDbRasterImage::setClipBoundaryToWholeImage(KxGeVector2d& size) {
    return m_imp->setClipBoundaryToWholeImage(size);
}

// The points are in pixel coordinates, which getPixelToModelTransform carries into the model. With
// the clip option on, a boundary of fewer than four points keeps the pixels from being drawn.
Ozra::ErrorStatus KxDbRasterImage::setClipBoundary(ClipBoundaryType type,
                                                   const KxGePoint2dArray& points) {
    return m_imp->setClipBoundary(type, points);
}

const KxGePoint2dArray& KxDbRasterImage::clipBoundary() const {
    return m_imp->clipBoundary();
}

// With the clip option on, kClipPolygon makes viewportDraw ask for a transparent image whatever
// kImageTransparent says.
ClipBoundaryType KxDbRasterImage::clipBoundaryType() const {
    return m_imp->clipBoundaryType();
}

// Not what viewportDraw goes by: it tests the kImageClip option instead.
bool KxDbRasterImage::isClipped() const {
    return m_imp->isClipped();
}

// Neighbouring points form the edges, so a closed outline repeats its first point at the end; a
// rectangle has five points. explode, subentPtr and the frame drawing depend on this order.
Ozra::ErrorStatus KxDbRasterImage::getVertices(KxGePoint3dArray& vertices) const {
    return m_imp->getVertices(vertices);
}

Ozra::ErrorStatus KxDbRasterImage::getPixelToModelTransform(KxGeMatrix3d& transform) const {
    return m_imp->getPixelToModelTransform(transform);
}

void KxDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool on) {
    m_imp->setDisplayOpt(option, on);
}

bool KxDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const {
    return m_imp->isSetDisplayOpt(option);
}

Ozra::ErrorStatus KxDbRasterImage::setBrightness(int8_t value) {
    return m_imp->setBrightness(value);
}

int8_t KxDbRasterImage::brightness() const {
    return m_imp->brightness();
}

Ozra::ErrorStatus KxDbRasterImage::setContrast(int8_t value) {
    return m_imp->setContrast(value);
}

int8_t KxDbRasterImage::contrast() const {
    return m_imp->contrast();
}

Ozra::ErrorStatus KxDbRasterImage::setFade(int8_t value) {
    return m_imp->setFade(value);
}

int8_t KxDbRasterImage::fade() const {
    return m_imp->fade();
}

Ozra::ErrorStatus KxDbRasterImage::getGeomExtents(KxDbExtents& extents) const {
    return m_imp->getGeomExtents(extents);
}

Ozra::ErrorStatus KxDbRasterImage::transformBy(const KxGeMatrix3d& transform) {
    return m_imp->transformBy(transform);
}

// With the default implementation, a successful copy sits in the same block as this image and is
// still open, so the caller has to close it. After a failure, copy keeps its old value.
Ozra::ErrorStatus KxDbRasterImage::getTransformedCopy(const KxGeMatrix3d& transform,
                                                      KxDbEntity*& copy) const {
    return m_imp->getTransformedCopy(transform, copy);
}

// The default adds new lines after what entities already holds. They are in no database yet, so
// the caller must append or delete them.
Ozra::ErrorStatus KxDbRasterImage::explode(KxDbVoidPtrArray& entities) const {
    return m_imp->explode(entities);
}

// The caller takes over the paths array and frees it with delete[]. It is null, with a count of 0,
// when the marker or type gives no path.
Ozra::ErrorStatus KxDbRasterImage::getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                                            const KxGePoint3d& pickPoint,
                                                            const KxGeMatrix3d& viewTransform,
                                                            int& count, KxDbFullSubentPath*& paths,
                                                            int insertCount,
                                                            KxDbObjectId* insertStack) const {
    return m_imp->getSubentPathsAtGsMarker(type, marker, pickPoint, viewTransform, count, paths,
                                           insertCount, insertStack);
}

Ozra::ErrorStatus KxDbRasterImage::getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                            KxDbIntArray& markers) const {
    return m_imp->getGsMarkersAtSubentPath(path, markers);
}

// Hands over a newly allocated entity that the caller owns, or null for an index or type that the
// frame does not have.
KxDbEntity* KxDbRasterImage::subentPtr(const KxDbFullSubentPath& path) const {
    return m_imp->subentPtr(path);
}

Ozra::ErrorStatus KxDbRasterImage::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                                 bool swapExtensionDictionary) {
    return m_imp->subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
}

// The default implementation answers eNotSupported and leaves the output arrays untouched, as it
// does for the grip and stretch calls below, so callers must look at the status before the arrays.
Ozra::ErrorStatus KxDbRasterImage::getOsnapPoints(
    KxDb::OsnapMode mode, int marker, const KxGePoint3d& pickPoint, const KxGePoint3d& lastPoint,
    const KxGeMatrix3d& viewTransform, KxGePoint3dArray& snapPoints, KxDbIntArray& geomIds) const {
    return m_imp->getOsnapPoints(mode, marker, pickPoint, lastPoint, viewTransform, snapPoints,
                                 geomIds);
}

Ozra::ErrorStatus KxDbRasterImage::getGripPoints(KxGePoint3dArray& gripPoints,
                                                 KxDbIntArray& osnapModes,
                                                 KxDbIntArray& geomIds) const {
    return m_imp->getGripPoints(gripPoints, osnapModes, geomIds);
}

Ozra::ErrorStatus KxDbRasterImage::moveGripPointsAt(const KxDbIntArray& indices,
                                                    const KxGeVector3d& offset) {
    return m_imp->moveGripPointsAt(indices, offset);
}

Ozra::ErrorStatus KxDbRasterImage::getStretchPoints(KxGePoint3dArray& stretchPoints) const {
    return m_imp->getStretchPoints(stretchPoints);
}

Ozra::ErrorStatus KxDbRasterImage::moveStretchPointsAt(const KxDbIntArray& indices,
                                                       const KxGeVector3d& offset) {
    return m_imp->moveStretchPointsAt(indices, offset);
}

Ozra::ErrorStatus KxDbRasterImage::intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                                 KxGePoint3dArray& points, int thisMarker,
                                                 int otherMarker) const {
    return m_imp->intersectWith(other, kind, points, thisMarker, otherMarker);
}

// The same question with a plane added. The overloads are separate virtual calls, so an
// implementation has to supply both.
Ozra::ErrorStatus KxDbRasterImage::intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                                 const KxGePlane& plane, KxGePoint3dArray& points,
                                                 int thisMarker, int otherMarker) const {
    return m_imp->intersectWith(other, kind, plane, points, thisMarker, otherMarker);
}

void KxDbRasterImage::list() const {
    m_imp->list();
}

// The lines come back as a raw pointer, to be returned through freeScanLines on the same image, so
// that the implementation that made them also releases them.
KxGiSentScanLines* KxDbRasterImage::getScanLines(const KxGiRequestScanLines& request) const {
    return m_imp->getScanLines(request);
}

int KxDbRasterImage::freeScanLines(KxGiSentScanLines* scanLines) const {
    return m_imp->freeScanLines(scanLines);
}

// The default returns false when viewportDraw still has work to do: a definition is set and the
// regeneration was not aborted.
bool KxDbRasterImage::worldDraw(KxGiWorldDraw* draw) {
    return m_imp->worldDraw(draw);
}

void KxDbRasterImage::viewportDraw(KxGiViewportDraw* draw) {
    m_imp->viewportDraw(draw);
}

// The default ignores saveType and puts out the frame as one polyline, without pixels or markers.
void KxDbRasterImage::saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) {
    m_imp->saveAs(draw, saveType);
}
