#pragma once

#include <cstdint>
#include <memory>

#include "database/include/object.h"

class KxDbDatabase;
struct RasterVariablesRecord;

/// The drawing-wide settings of raster images: whether image frames are drawn and in which order,
/// whether images are drawn in draft quality, and the unit in which image scales are given. A
/// drawing holds at most one, under "OZRA_IMAGE_VARS" in its named-objects dictionary, made on
/// first use.
class KxDbRasterVariables : public KxDbObject {
public:
    KXRX_DECLARE_CLASS(KxDbRasterVariables);

    enum FrameSettings : int16_t {
        kFrameOff = 0,    ///< no frame
        kFrameAbove = 1,  ///< the frame is drawn after the image
        kFrameBelow = 2,  ///< the frame is drawn before the image
    };
    enum ImageQuality : int16_t { kQualityDraft = 0, kQualityHigh = 1 };

    KxDbRasterVariables();
    ~KxDbRasterVariables() override;

    virtual FrameSettings imageFrame() const;
    /// eInvalidInput, and nothing stored, for a value other than the three settings.
    virtual Ozra::ErrorStatus setImageFrame(FrameSettings frame);
    virtual ImageQuality imageQuality() const;
    virtual Ozra::ErrorStatus setImageQuality(ImageQuality quality);
    /// A unit of KxDbRasterImageDef::Units, or 0 for none. A drawing whose linear units are
    /// architectural or engineering answers inches for any unit set.
    virtual int32_t userScale() const;
    /// Stores any value.
    virtual Ozra::ErrorStatus setUserScale(int32_t units);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

    static int32_t classVersion() { return 0; }

    /// The drawing's raster variables opened in `mode`, for the caller to close; null when the
    /// database is null or the named-objects dictionary cannot be had. When the drawing has none
    /// yet they are made and added, and then handed out open for write whatever the mode.
    static KxDbRasterVariables* openRasterVariables(KxDb::OpenMode mode, KxDbDatabase* database);
    /// A new object made through the class's create function.
    static KxDbRasterVariables* create();

private:
    std::unique_ptr<RasterVariablesRecord> m_record;
};

/// The settings of a drawing as the image entity draws by them: -1 for the frame and the quality,
/// and 0 for the user scale, when the drawing's raster variables cannot be had.
int rasterImageFrame(KxDbDatabase* database);
int rasterImageQuality(KxDbDatabase* database);
int32_t rasterUserScale(KxDbDatabase* database);
