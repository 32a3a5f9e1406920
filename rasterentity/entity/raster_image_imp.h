#pragma once

#include "rasterentity/include/raster_image.h"

class KxDbDwgFiler;
class KxDbDxfFiler;

/// What a raster image entity does, behind its public handle. Implementations other than the
/// module's own may be installed with setCreateInstance; they file extra data for non-file filers
/// through the two hooks.
class RasterImageImp {
public:
    using Factory = RasterImageImp* (*)(KxDbRasterImage* owner);

    explicit RasterImageImp(KxDbRasterImage* owner) : m_owner(owner) {}
    virtual ~RasterImageImp() = default;

    KxDbRasterImage* self() const { return m_owner; }
    virtual Ozra::ErrorStatus subDwgInFields(KxDbDwgFiler*) { return Ozra::eOk; }
    virtual Ozra::ErrorStatus subDwgOutFields(KxDbDwgFiler*) const { return Ozra::eOk; }

    static Factory getCreateInstance() { return mpCreateInstance; }
    static void setCreateInstance(Factory factory) { mpCreateInstance = factory; }
    static Factory mpCreateInstance;

private:
    KxDbRasterImage* m_owner;
};

/// The module's own implementation: the fields of the entity and their filing.
class DefaultRasterImageImp : public RasterImageImp {
public:
    explicit DefaultRasterImageImp(KxDbRasterImage* owner) : RasterImageImp(owner) {}

    KxDbObjectId imageDefId;
    KxDbObjectId reactorId;
    KxGePoint3d origin;
    KxGeVector3d u = KxGeVector3d::kXAxis;
    KxGeVector3d v = KxGeVector3d::kYAxis;
    KxGeVector2d size;
    ClipBndy clipBoundary;
    uint16_t displayOptions = KxDbRasterImage::kImageShow | KxDbRasterImage::kImageShowRotated |
                              KxDbRasterImage::kImageClip;
    bool clipping = false;
    int8_t brightness = 50;
    int8_t contrast = 50;
    int8_t fade = 0;

    /// The fields before the clip boundary, which the entity reads itself.
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;
};
