#pragma once

#include <cstdint>
#include <memory>

#include "database/include/image.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector2d.h"
#include "geometry/foundation/vector3d.h"
#include "rasterentity/include/clip_boundary.h"

class KxGeMatrix3d;
class RasterImageImp;

/// A raster image placed in a drawing: a grid of pixels whose lower-left outer corner lies at an
/// origin and whose pixels are one vector u wide and one vector v high. It shows the image of a
/// KxDbRasterImageDef, can be cut to a boundary in pixel coordinates (x along the rows, y down from
/// the top row, pixel centres at integers), and carries brightness, contrast and fade.
///
/// The object holds only its implementation, made by RasterImageImp's replaceable factory; every
/// operation below forwards to it.
class KxDbRasterImage : public KxDbImage {
public:
    KXRX_DECLARE_CLASS(KxDbRasterImage);

    enum ImageDisplayOpt : uint16_t {
        kImageShow = 1,         ///< draw the image
        kImageShowRotated = 2,  ///< draw it also when its rows are not along the view's x axis
        kImageClip = 4,         ///< draw it cut to the clip boundary
        kImageTransparent = 8,  ///< draw its background pixels transparent
    };
    using ClipBoundaryType = ::ClipBoundaryType;

    KxDbRasterImage();
    ~KxDbRasterImage() override;

    /// Takes the definition's size, when it differs, with a whole-image boundary.
    virtual Ozra::ErrorStatus setImageDefId(KxDbObjectId id);
    virtual KxDbObjectId imageDefId() const;
    virtual void setReactorId(KxDbObjectId id);
    virtual KxDbObjectId reactorId() const;
    /// False, and nothing changed, for a vector of zero length, parallel vectors or an image
    /// smaller than a pixel. U and V span the whole image.
    virtual bool setOrientation(const KxGePoint3d& origin, const KxGeVector3d& u,
                                const KxGeVector3d& v);
    virtual void getOrientation(KxGePoint3d& origin, KxGeVector3d& u, KxGeVector3d& v) const;
    /// The image's width and height in drawing units, or the ratio of its pixels to the image's
    /// own pixel size when the drawing has a user scale; (0, 0) without a definition.
    virtual KxGeVector2d scale() const;
    /// With `cached`, the size that the entity last knew; else its definition's.
    virtual KxGeVector2d imageSize(bool cached = false) const;
    /// A size below one pixel in either direction takes the image's own.
    virtual Ozra::ErrorStatus setClipBoundaryToWholeImage(KxGeVector2d& size);
    /// A rectangle must have five points with right angles.
    virtual Ozra::ErrorStatus setClipBoundary(ClipBoundaryType type,
                                              const KxGePoint2dArray& points);
    virtual const KxGePoint2dArray& clipBoundary() const;
    virtual ClipBoundaryType clipBoundaryType() const;
    bool isClipped() const;
    /// Appends the frame: the shown clip boundary or the image's rectangle, closed.
    virtual Ozra::ErrorStatus getVertices(KxGePoint3dArray& vertices) const;
    virtual Ozra::ErrorStatus getPixelToModelTransform(KxGeMatrix3d& transform) const;
    virtual void setDisplayOpt(ImageDisplayOpt option, bool on);
    /// True when any of the option's bits is set.
    virtual bool isSetDisplayOpt(ImageDisplayOpt option) const;
    /// Brightness, contrast and fade lie in 0 to 100; others answer eInvalidInput.
    virtual Ozra::ErrorStatus setBrightness(int8_t value);
    virtual int8_t brightness() const;
    virtual Ozra::ErrorStatus setContrast(int8_t value);
    virtual int8_t contrast() const;
    virtual Ozra::ErrorStatus setFade(int8_t value);
    virtual int8_t fade() const;

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    /// eInvalidInput for a singular matrix. The clip boundary, in pixels, stays.
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& transform) override;

    /// A copy with a reactor of its own on the same definition, handed out open.
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& transform,
                                         KxDbEntity*& copy) const override;
    /// The frame's edges as lines, which belong to the caller.
    Ozra::ErrorStatus explode(KxDbVoidPtrArray& entities) const override;
    /// Frame edge k is drawn with marker k + 1; its vertices are k and k + 1.
    Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                               const KxGePoint3d& pickPoint,
                                               const KxGeMatrix3d& viewTransform, int& count,
                                               KxDbFullSubentPath*& paths, int insertCount = 0,
                                               KxDbObjectId* insertStack = nullptr) const override;
    Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                               KxDbIntArray& markers) const override;
    /// A new line for an edge, a new point for a vertex, with this image's properties.
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;
    /// Moves the reactors' owners along with the ids.
    Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                    bool swapExtensionDictionary) override;
    // Images offer no snapping, grips or stretching: eNotSupported.
    Ozra::ErrorStatus getOsnapPoints(KxDb::OsnapMode mode, int marker, const KxGePoint3d& pickPoint,
                                     const KxGePoint3d& lastPoint,
                                     const KxGeMatrix3d& viewTransform,
                                     KxGePoint3dArray& snapPoints,
                                     KxDbIntArray& geomIds) const override;
    Ozra::ErrorStatus getGripPoints(KxGePoint3dArray& gripPoints, KxDbIntArray& osnapModes,
                                    KxDbIntArray& geomIds) const override;
    Ozra::ErrorStatus moveGripPointsAt(const KxDbIntArray& indices,
                                       const KxGeVector3d& offset) override;
    Ozra::ErrorStatus getStretchPoints(KxGePoint3dArray& stretchPoints) const override;
    Ozra::ErrorStatus moveStretchPointsAt(const KxDbIntArray& indices,
                                          const KxGeVector3d& offset) override;
    void list() const override;
    /// Intersects the frame's edges, always bounded, with the other entity, which `kind` may
    /// extend. The markers are not used; found points are appended.
    Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                    KxGePoint3dArray& points, int thisMarker = 0,
                                    int otherMarker = 0) const override;
    /// The same, seen along the normal of the plane.
    Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                    const KxGePlane& plane, KxGePoint3dArray& points,
                                    int thisMarker = 0, int otherMarker = 0) const override;

    /// The pixels of the request's rectangle, made by the image's definition; the failure record
    /// when the definition is missing or not loaded, or the view rectangle is degenerate.
    KxGiSentScanLines* getScanLines(const KxGiRequestScanLines& request) const override;
    /// Draws nothing itself, and asks for a viewport draw when the image has a definition.
    bool worldDraw(KxGiWorldDraw* draw) override;
    /// The frame as lines with the markers 1, 2 ..., before or after the image as the drawing's
    /// frame setting says, and the image as one request to the viewport, when it is shown, loaded
    /// and seen neither edge-on nor in perspective.
    void viewportDraw(KxGiViewportDraw* draw) override;
    /// The frame as one polyline.
    void saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) override;
    int freeScanLines(KxGiSentScanLines* scanLines) const override;

    static int32_t classVersion() { return 0; }

    RasterImageImp* implementation() const { return m_imp.get(); }

private:
    std::unique_ptr<RasterImageImp> m_imp;
};
