#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dwfimport/reader/status.h"
#include "dwfimport/stream/file.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDb2dPolyline;
class KxDbEllipse;
class KxDbEntity;
class KxDbHatch;
class KxDbLayerTableRecord;
class KxDbPoint;
class KxDbPolyline;
class KxDbRasterImageDef;
class KxDbText;
class KxDbTextStyleTableRecord;
class KxDbViewTableRecord;
class KxDbViewportTableRecord;
class VecloadStream;

/// An entry of the palette of mapped images; the fourth byte is never written.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

/// Pulls a DWF stream through the toolkit and hands each object to an action of its own, which
/// calls the operations below. The reader's own operations accept everything and build nothing;
/// the builder's put what they get into a drawing database.
///
/// An operation that takes an object takes it over on success and leaves it to the caller on
/// failure.
class VecloadReader {
public:
    /// Reads from the stream, which it does not own.
    explicit VecloadReader(VecloadStream* stream);
    virtual ~VecloadReader();
    VecloadReader(const VecloadReader&) = delete;
    VecloadReader& operator=(const VecloadReader&) = delete;

    /// The status word of the class, one for the process.
    virtual CStatus* status();

    /// Reads until the end of the DWF or a failure; true when the end was seen.
    bool readStream();
    /// True when the stream begins as a DWF. It does not count as opening the toolkit file.
    bool validateStream();

    VecloadStream* stream() const { return m_stream; }
    const std::string& imageDirectory() const { return m_imageDirectory; }
    /// Replaces the folder for images, which is then made anew when the next image comes.
    void setImageDirectory(const std::string& directory);
    bool isDirectoryCreated() const { return m_directoryCreated; }
    /// The file of the last image that was extracted.
    const std::string& lastImageFile() const { return m_lastImageFile; }

    // The operations of the actions.
    virtual bool appendPoint(std::unique_ptr<KxDbPoint>& point);
    virtual bool append2dPolyline(std::unique_ptr<KxDb2dPolyline>& polyline);
    virtual bool appendLightweightPolyline(std::unique_ptr<KxDbPolyline>& polyline);
    virtual bool appendEllipse(std::unique_ptr<KxDbEllipse>& ellipse);
    virtual bool appendText(std::unique_ptr<KxDbText>& text);
    virtual bool addActiveViewport(std::unique_ptr<KxDbViewportTableRecord>& record);
    virtual bool addViewRecord(std::unique_ptr<KxDbViewTableRecord>& record);
    virtual bool addLayerRecord(std::unique_ptr<KxDbLayerTableRecord>& record);
    virtual bool addTextStyleRecord(std::unique_ptr<KxDbTextStyleTableRecord>& record);
    virtual bool setTransform(const KxGeMatrix3d& matrix);
    /// Takes the template of the hatch that fills what follows, or none.
    virtual bool setFillTemplate(std::unique_ptr<KxDbHatch> hatch);
    /// Takes the definition of an image file into the drawing's image dictionary.
    virtual bool addImageDefinition(std::unique_ptr<KxDbRasterImageDef>& definition);
    /// Places an image of the last definition: its lower-left corner at the origin, U and V
    /// spanning its width and height.
    virtual bool addImage(const KxGePoint3d& origin, const KxGeVector3d& u, const KxGeVector3d& v);
    virtual void endOfFile() {}

    /// Whether the next read goes on where a stopped one ended, into the same drawing: then the
    /// colour map and the palette stay as they were.
    virtual bool isResuming() const { return false; }
    // Shared by the actions.
    KxGePoint3d transformPoint(int32_t x, int32_t y) const;
    KxGePoint3dArray transformPoints(const ZT_Point_Set& points) const;
    double scaleLength(double value) const { return value * m_scale; }
    /// The colour and visibility of the rendition. Its URL goes into the entity's extended data
    /// once the entity is in the drawing, whose application ids decide about it.
    void applyAttributes(KxDbEntity& entity);
    /// The URL that applyAttributes left for the entity that is appended next; empty for none.
    std::string takePendingUrl() { return std::exchange(m_pendingUrl, {}); }
    uint16_t entityColor() const;
    bool drawMarker(int32_t symbol, int32_t x, int32_t y, double size);

protected:
    /// Ends the reading after the current object, as the entity callback asked.
    void requestStop() { m_stopRequested = true; }

private:
    friend struct VecloadActions;

    static ZT_Result streamOpen(ZT_File& file);
    static ZT_Result streamClose(ZT_File& file);
    static ZT_Result streamRead(ZT_File& file, int wanted, int& delivered, void* buffer);
    static ZT_Result streamSeek(ZT_File& file, int distance, int& moved);

    void installActions();
    void prepareImageDirectory();
    /// Writes the image into a new file of the image folder, and answers its path.
    std::string extractImage(ZT_Image& image);
    /// Makes the image's file known to the drawing, and places the image between its corners.
    void attachImage(const ZT_Image& image, const std::string& file);
    void resetColors();
    void processObjects();

    VecloadStream* m_stream;
    std::vector<uint16_t> m_colorIndexMap;
    ZT_File m_file;
    bool m_headerSeen = false;
    int m_textStyleCounter = 0;
    std::unordered_map<int32_t, ZT_Layer> m_layers;
    std::array<PaletteEntry, 256> m_palette{};
    ZT_Units m_units;
    bool m_unitsKnown = false;
    double m_scale = 1.0;
    bool m_opened = false;
    bool m_endSeen = false;
    bool m_stopRequested = false;
    std::string m_pendingUrl;
    std::string m_imageDirectory;
    bool m_directoryCreated = false;
    uint16_t m_imageCounter = 0;
    std::string m_lastImageFile;
};
