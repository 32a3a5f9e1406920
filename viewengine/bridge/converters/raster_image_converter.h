#pragma once

// Raster image entities are drawn without an engine record: the converter asks the entity for its
// pixels in strips of the device's rows and hands each strip to the device. A display list keeps
// the converter to ask again when the view is zoomed, so this converter alone is counted, and keeps
// its entity open for as long as it lives.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "database/include/scan_lines.h"
#include "viewengine/bridge/converters/converter.h"
#include "viewengine/render/display_list/image_drawable.h"

class KxDbRasterImage;
class KxDbRasterImageDef;
class KxDbRasterVariables;
class KxDbDatabase;

/// The functions of the hybrid-raster module that drawing images uses.
struct DwgRasterLibraries {
    using GetPalette = uint8_t* (*)(KxDbDatabase*);
    using GetRasterVariables = KxDbRasterVariables* (*)(KxDbDatabase*);

    GetPalette getPalette = nullptr;
    GetRasterVariables getRasterVariables = nullptr;
};

/// Closes the entities of the database that converters still hold open for display lists, before
/// the database goes; those converters draw nothing any more.
void dwgRasterConvertersLetGo(const KxDbDatabase* database);

/// Loads the raster library and the hybrid-raster module once, and binds the two functions. The
/// engine's clean-up unloads both.
const DwgRasterLibraries& dwgRasterLibraries();

class DwgRasterImageConverter : public DwgEntConverter, public RasterDrawObject {
public:
    /// The class name of the entities that this converter draws.
    static constexpr const char* kEntityClass = "KxDbRasterImage";
    /// The bytes of one strip's pixels, at most: a strip is at least one row.
    static constexpr int64_t kStripBytes = int64_t{1} << 20;
    /// A piece of a strip that meets pixels lost from the file is asked for again in halves down
    /// to this many device pixels on a side, so that the pixels that were read are shown.
    static constexpr int32_t kSmallestUnreadPiece = 32;

    /// The entity is taken over: the converter closes it when it is destroyed.
    DwgRasterImageConverter(ViewRecord* view, KxDbEntity* entity);
    ~DwgRasterImageConverter() override;

    int draw() override;
    DwgRasterImageConverter* asRasterImage() override { return this; }

    void addRef() override;
    void release() override;
    void redraw() override;
    int refCount() const { return m_refCount; }
    /// Closes the entity now; the converter draws nothing afterwards.
    void letGoOfEntity();
    const KxDbEntity* entity() const { return m_entity; }

    /// Rounds a pixel coordinate: to the nearest, halves down, for positive values; negative
    /// values toward zero.
    static int32_t roundPixel(double value);

private:
    struct Corners {
        Vec3 origin;
        Vec3 right;  ///< origin + u
        Vec3 top;    ///< origin + v
    };
    /// Where a strip goes on the device, in whole pixels.
    struct Strip {
        int32_t left;
        int32_t firstRow;  ///< the device row of the strip's top row
        int32_t width;
        int32_t rows;
        bool isYUp;
    };
    /// The image's outer corners on the device: lower left, lower right, upper left.
    struct PixelCorners {
        Vec2 origin;
        Vec2 right;
        Vec2 top;
    };

    /// The states of an image file in the drawing's list of referenced files.
    static constexpr int kImageMissing = 0;
    static constexpr int kImageFound = 1;

    const KxDbRasterImage& image() const;
    void doOnceWork();
    /// Finds the definition's file, unless the drawing has listed it already, and lists it.
    void resolveImageFile();
    /// Loads the file from where the drawing's list found it.
    void loadListedFile(KxDbRasterImageDef* definition, int listed);
    /// Makes the file the definition's active file and loads it; true when it is loaded.
    static bool loadFrom(KxDbRasterImageDef* definition, const char* path);
    /// Searches as for a referenced drawing, and loads what is found.
    int findImageFile(KxDbRasterImageDef* definition, const std::string& source);
    void listImageFile(const std::string& name, const std::string& source, const char* found,
                       int state);
    int imageFrameSetting() const;
    void drawFrame();
    bool shouldDrawPixels(const PixelCorners& pixels) const;
    /// Seen face-on, with its u or v side along the view's X axis.
    bool isAxisAligned() const;
    PixelCorners cornersInPixels() const;
    /// The device pixels that the image covers within the device's clip, or none.
    std::optional<Rect2> coveredPixels(const PixelCorners& pixels) const;
    int drawStrips(const PixelCorners& pixels);
    /// This converter, the first time that a display list may file it; else null.
    RasterDrawObject* ownerToFile();
    /// Has a display list file the image without pixels, when no strip filed it.
    void fileWithoutPixels();
    int drawStrip(const PixelCorners& pixels, const Rect2& area, int32_t top, int32_t rows);
    /// Asks for one piece of a strip and draws what it gives; a piece that could not be read is
    /// asked for again in halves.
    void drawPiece(const PixelCorners& pixels, const Strip& place);
    void drawPixels(const Strip& place, const KxGiSentScanLines& sent);
    /// The two halves of a piece across its longer side; none when it is as small as is asked for.
    static std::optional<std::pair<Strip, Strip>> halvesOf(const Strip& place);
    KxGiRequestScanLines requestFor(const PixelCorners& pixels, const Strip& strip) const;

    bool m_drawn = false;
    /// The world points of the image's corners, taken at the first draw, when the transform of the
    /// blocks around the image is known.
    Corners m_world{};
    /// In eye coordinates.
    std::array<Vec2, 4> m_viewCorners{};
    int32_t m_stripRows = -1;
    /// Of the definition, read once.
    int m_organization = -1;
    int m_colorDepth = 0;
    int m_resolutionUnits = 0;
    /// The file the definition was loaded from; empty when it was not loaded.
    std::string m_loadedFile;
    /// A strip of the last drawing of the pixels could not be read from the loaded file.
    bool m_isStripUnread = false;
    int32_t m_refCount = 0;
    bool m_isDisplayList = false;
    bool m_isFiled = false;
};
