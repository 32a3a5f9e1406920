/*
 * Splits a raster image entity into a public handle and a replaceable object that does the work.
 * The handle calls the virtual methods of RasterImageImp, and the implementation goes back through
 * self() for what belongs to the database object, such as its id, its block and its base-class
 * behaviour. DefaultRasterImageImp holds the state: the definition's id, an origin with two edges,
 * a clip boundary and the display settings. Drawing, picking and exploding all start from
 * getVertices, which keeps their edge numbers in step.
 */
#pragma once

#include "rasterentity/include/raster_image.h"

class KxDbDwgFiler;
class KxDbDxfFiler;
class KxGeMatrix2d;

/// What a raster image entity does, behind its public handle, which forwards every operation
/// here. Implementations other than the module's own may be installed with setCreateInstance; they
/// file extra data for non-file filers through the two hooks.
class RasterImageImp {
public:
    using Factory = RasterImageImp* (*)(KxDbRasterImage* owner);

    // The implementation uses the owner without a null check and does not delete it, so it must be
    // a valid entity that outlives this object.
    explicit RasterImageImp(KxDbRasterImage* owner) : m_owner(owner) {}
    // Virtual so that an implementation can be deleted through a RasterImageImp pointer.
    virtual ~RasterImageImp() = default;

    // A const method that hands out a non-const entity: a const operation can change its owner
    // through it, and the compiler will not object.
    KxDbRasterImage* self() const { return m_owner; }
    // The two hooks have bodies while the operations after them are pure, so an implementation
    // without data of its own need not define them. Their eOk reports success with nothing filed.
    virtual Ozra::ErrorStatus subDwgInFields(KxDbDwgFiler*) { return Ozra::eOk; }
    // Whatever an override writes, subDwgInFields has to read back in the same order and amount,
    // since DWG data carries no field labels.
    virtual Ozra::ErrorStatus subDwgOutFields(KxDbDwgFiler*) const { return Ozra::eOk; }

    // Pure from here down to saveAs: an implementation has to define each of these, or derive from
    // DefaultRasterImageImp and replace what it needs.
    virtual Ozra::ErrorStatus setImageDefId(KxDbObjectId id) = 0;
    virtual KxDbObjectId imageDefId() const = 0;
    virtual void setReactorId(KxDbObjectId id) = 0;
    virtual KxDbObjectId reactorId() const = 0;
    virtual bool setOrientation(const KxGePoint3d& origin, const KxGeVector3d& u,
                                const KxGeVector3d& v) = 0;
    virtual void getOrientation(KxGePoint3d& origin, KxGeVector3d& u, KxGeVector3d& v) const = 0;
    virtual KxGeVector2d scale() const = 0;
    // Measured in pixels, x for columns and y for rows. viewportDraw passes false for cached.
    virtual KxGeVector2d imageSize(bool cached) const = 0;
    virtual Ozra::ErrorStatus setClipBoundaryToWholeImage(KxGeVector2d& size) = 0;
    virtual Ozra::ErrorStatus setClipBoundary(ClipBoundaryType type,
                                              const KxGePoint2dArray& points) = 0;
    virtual const KxGePoint2dArray& clipBoundary() const = 0;
    virtual ClipBoundaryType clipBoundaryType() const = 0;
    virtual bool isClipped() const = 0;
    // explode and subentPtr give up on any status but eOk, so an outline that could not be built
    // should be reported as a failure.
    virtual Ozra::ErrorStatus getVertices(KxGePoint3dArray& vertices) const = 0;
    virtual Ozra::ErrorStatus getPixelToModelTransform(KxGeMatrix3d& transform) const = 0;
    virtual void setDisplayOpt(KxDbRasterImage::ImageDisplayOpt option, bool on) = 0;
    virtual bool isSetDisplayOpt(KxDbRasterImage::ImageDisplayOpt option) const = 0;
    virtual Ozra::ErrorStatus setBrightness(int8_t value) = 0;
    virtual int8_t brightness() const = 0;
    virtual Ozra::ErrorStatus setContrast(int8_t value) = 0;
    virtual int8_t contrast() const = 0;
    virtual Ozra::ErrorStatus setFade(int8_t value) = 0;
    virtual int8_t fade() const = 0;
    virtual Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const = 0;
    virtual Ozra::ErrorStatus transformBy(const KxGeMatrix3d& transform) = 0;
    virtual Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& transform,
                                                 KxDbEntity*& copy) const = 0;
    virtual Ozra::ErrorStatus explode(KxDbVoidPtrArray& entities) const = 0;
    // The markers are those set while drawing, so an implementation that draws its own frame has
    // to keep viewportDraw, this method and getGsMarkersAtSubentPath on one numbering.
    virtual Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                                       const KxGePoint3d& pickPoint,
                                                       const KxGeMatrix3d& viewTransform,
                                                       int& count, KxDbFullSubentPath*& paths,
                                                       int insertCount,
                                                       KxDbObjectId* insertStack) const = 0;
    virtual Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                                       KxDbIntArray& markers) const = 0;
    virtual KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const = 0;
    virtual Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                            bool swapExtensionDictionary) = 0;
    virtual Ozra::ErrorStatus getOsnapPoints(KxDb::OsnapMode mode, int marker,
                                             const KxGePoint3d& pickPoint,
                                             const KxGePoint3d& lastPoint,
                                             const KxGeMatrix3d& viewTransform,
                                             KxGePoint3dArray& snapPoints,
                                             KxDbIntArray& geomIds) const = 0;
    virtual Ozra::ErrorStatus getGripPoints(KxGePoint3dArray& gripPoints, KxDbIntArray& osnapModes,
                                            KxDbIntArray& geomIds) const = 0;
    virtual Ozra::ErrorStatus moveGripPointsAt(const KxDbIntArray& indices,
                                               const KxGeVector3d& offset) = 0;
    virtual Ozra::ErrorStatus getStretchPoints(KxGePoint3dArray& stretchPoints) const = 0;
    virtual Ozra::ErrorStatus moveStretchPointsAt(const KxDbIntArray& indices,
                                                  const KxGeVector3d& offset) = 0;
    virtual void list() const = 0;
    virtual Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                            KxGePoint3dArray& points, int thisMarker,
                                            int otherMarker) const = 0;
    virtual Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                            const KxGePlane& plane, KxGePoint3dArray& points,
                                            int thisMarker, int otherMarker) const = 0;
    virtual KxGiSentScanLines* getScanLines(const KxGiRequestScanLines& request) const = 0;
    virtual int freeScanLines(KxGiSentScanLines* scanLines) const = 0;
    virtual bool worldDraw(KxGiWorldDraw* draw) = 0;
    virtual void viewportDraw(KxGiViewportDraw* draw) = 0;
    virtual void saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) = 0;

    static Factory getCreateInstance() { return mpCreateInstance; }
    // Replaces the one factory pointer that the whole program shares. A caller that means to put
    // the old one back has to fetch it with getCreateInstance first.
    static void setCreateInstance(Factory factory) { mpCreateInstance = factory; }
    // Only declared here, so exactly one source file has to define it.
    static Factory mpCreateInstance;

private:
    // Has no setter: an implementation stays with the entity it was made for.
    KxDbRasterImage* m_owner;
};

/// The module's own implementation: the entity's fields, their filing, and every operation.
class DefaultRasterImageImp : public RasterImageImp {
public:
    explicit DefaultRasterImageImp(KxDbRasterImage* owner) : RasterImageImp(owner) {}

    Ozra::ErrorStatus setImageDefId(KxDbObjectId id) override;
    KxDbObjectId imageDefId() const override;
    void setReactorId(KxDbObjectId id) override;
    KxDbObjectId reactorId() const override;
    bool setOrientation(const KxGePoint3d& origin, const KxGeVector3d& u,
                        const KxGeVector3d& v) override;
    // origin is the image's lower left corner: drawing puts the top edge of the pixels at origin +
    // v.
    void getOrientation(KxGePoint3d& origin, KxGeVector3d& u, KxGeVector3d& v) const override;
    KxGeVector2d scale() const override;
    KxGeVector2d imageSize(bool cached) const override;
    Ozra::ErrorStatus setClipBoundaryToWholeImage(KxGeVector2d& size) override;
    Ozra::ErrorStatus setClipBoundary(ClipBoundaryType type,
                                      const KxGePoint2dArray& points) override;
    const KxGePoint2dArray& clipBoundary() const override;
    ClipBoundaryType clipBoundaryType() const override;
    bool isClipped() const override;
    Ozra::ErrorStatus getVertices(KxGePoint3dArray& vertices) const override;
    Ozra::ErrorStatus getPixelToModelTransform(KxGeMatrix3d& transform) const override;
    void setDisplayOpt(KxDbRasterImage::ImageDisplayOpt option, bool on) override;
    bool isSetDisplayOpt(KxDbRasterImage::ImageDisplayOpt option) const override;
    Ozra::ErrorStatus setBrightness(int8_t value) override;
    int8_t brightness() const override;
    Ozra::ErrorStatus setContrast(int8_t value) override;
    int8_t contrast() const override;
    Ozra::ErrorStatus setFade(int8_t value) override;
    int8_t fade() const override;
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& transform) override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& transform,
                                         KxDbEntity*& copy) const override;
    Ozra::ErrorStatus explode(KxDbVoidPtrArray& entities) const override;
    Ozra::ErrorStatus getSubentPathsAtGsMarker(KxDb::SubentType type, int marker,
                                               const KxGePoint3d& pickPoint,
                                               const KxGeMatrix3d& viewTransform, int& count,
                                               KxDbFullSubentPath*& paths, int insertCount,
                                               KxDbObjectId* insertStack) const override;
    Ozra::ErrorStatus getGsMarkersAtSubentPath(const KxDbFullSubentPath& path,
                                               KxDbIntArray& markers) const override;
    KxDbEntity* subentPtr(const KxDbFullSubentPath& path) const override;
    Ozra::ErrorStatus subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                    bool swapExtensionDictionary) override;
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
    // The empty body makes this a call without effect; a listing needs an override.
    void list() const override {}
    Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                    KxGePoint3dArray& points, int thisMarker,
                                    int otherMarker) const override;
    Ozra::ErrorStatus intersectWith(const KxDbEntity* other, KxDb::Intersect kind,
                                    const KxGePlane& plane, KxGePoint3dArray& points,
                                    int thisMarker, int otherMarker) const override;
    KxGiSentScanLines* getScanLines(const KxGiRequestScanLines& request) const override;
    int freeScanLines(KxGiSentScanLines* scanLines) const override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    void viewportDraw(KxGiViewportDraw* draw) override;
    void saveAs(KxGiWorldDraw* draw, KxDb::SaveType saveType) override;

    /// The fields before the clip boundary, which the entity reads itself.
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    // The four filing methods are not virtual, so a caller needs this concrete type. The fields
    // must go out in the order in which dwgInFields takes them.
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    // DXF values carry group codes, so what is written here needs codes that dxfInFields
    // recognizes.
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;

    /// The corner and edges, in eye coordinates, of the clip boundary's extents.
    void clippedCorner(const KxGeMatrix3d& toEye, KxGePoint3d& corner, KxGeVector3d& firstAxis,
                       KxGeVector3d& secondAxis) const;
    /// The pixels of the image that the frame's extents in the view span.
    void requestedSize(const KxGeMatrix3d& toEye, const KxGePoint3dArray& vertices,
                       const KxGeMatrix2d& pixelToView, int32_t& width, int32_t& height) const;

    /// The unit normal of the image's plane.
    KxGeVector3d frameNormal() const;
    /// After a read: a definition whose size changed resets the boundary to the whole image.
    void takeDefinitionSize();

    // While this is null, viewportDraw returns before it draws even the frame, and worldDraw
    // returns true.
    KxDbObjectId m_imageDefId;
    // Names the reactor that belongs to this image. getTransformedCopy makes a new one for the
    // copy, since a reactor has a single owner.
    KxDbObjectId m_reactorId;
    KxGePoint3d m_origin;
    // Starting from unit X and Y instead of zero vectors lets frameNormal give (0, 0, 1) before
    // setOrientation has been called.
    KxGeVector3d m_u = KxGeVector3d::kXAxis;
    KxGeVector3d m_v = KxGeVector3d::kYAxis;
    KxGeVector2d m_size;
    // Held in pixel coordinates, so it has to pass through getPixelToModelTransform before it can
    // be set against the vertices.
    ClipBndy m_clipBoundary;
    // Option bits joined by or. Clipping is on from the start, so the pixels of a new image are
    // drawn only when its boundary has at least four points.
    uint16_t m_displayOptions = KxDbRasterImage::kImageShow | KxDbRasterImage::kImageShowRotated |
                                KxDbRasterImage::kImageClip;
    bool m_clipping = false;
    // These three are int8_t, as are the setters' parameters, so a caller must check a wider
    // number before the call: above 127 it would not arrive unchanged.
    int8_t m_brightness = 50;
    int8_t m_contrast = 50;
    int8_t m_fade = 0;
};
