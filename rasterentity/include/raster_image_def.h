#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "database/include/object.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/vector2d.h"
#include "rasterentity/definition/image_undo_store.h"

class KxDbDatabase;
class KxDbDictionary;
class KxDbRasterImageDefReactor;
class RasterImageDefImp;
class ImagingServicesImp;
class LmFileDesc;
class LmImg;
class LmPaletteMapTable;
class LmDIB;
class Lmf;
struct LmBitmapInfo;
class KxGeMatrix2d;
struct KxGiRequestScanLines;
struct KxGiSentScanLines;

/// The answer of setImage on a definition whose image is loaded.
inline constexpr Ozra::ErrorStatus kImageDefLoaded = static_cast<Ozra::ErrorStatus>(254);

/// What the file system said of an image file when the definition last looked at it.
struct CFileStatus {
    static constexpr int kFullNameBytes = 260;

    /// Seconds since 1970. The file system keeps no creation time: the first is the time of the
    /// last change to the file's status.
    int64_t creationTime = 0;
    int64_t modificationTime = 0;
    int64_t accessTime = 0;
    uint64_t size = 0;
    /// 1 read-only, 0x10 folder, 0x20 an ordinary file.
    uint8_t attribute = 0;
    char fullName[kFullNameBytes] = {};
};

/// One raster image file of a drawing. It lives in the drawing's image dictionary under a name
/// made from the file name; every image entity that shows the file points to it, and is linked
/// back to it by a KxDbRasterImageDefReactor that the entity owns.
///
/// It keeps the file name as the drawing stores it (the source file name, with backslashes), the
/// path under which the file was found (the active file name), the image's size in pixels, the
/// size of a pixel and its unit, and whether the image is meant to be loaded. The object holds
/// only its implementation, made by RasterImageDefImp's replaceable factory.
class KxDbRasterImageDef : public KxDbObject {
public:
    KXRX_DECLARE_CLASS(KxDbRasterImageDef);

    /// The units of a pixel's size. Others are kept and filed as they are.
    enum Units : int32_t { kNone = 0, kMillimeter = 1, kCentimeter = 2, kInch = 5 };

    KxDbRasterImageDef();
    ~KxDbRasterImageDef() override;

    /// The pixels of a receiver's request, made from the image in memory (read first when needed):
    /// `pixelToBuffer` maps image pixels to the buffer before its orientation; the clip points,
    /// in image pixels, are transformed in place; brightness, contrast and fade are on the raster
    /// library's scale. Null for a singular matrix or an image that cannot be read; otherwise a
    /// record that the entity's freeScanLines frees, without a buffer when the request failed or
    /// the user broke it.
    virtual KxGiSentScanLines* makeScanLines(const KxGiRequestScanLines* request,
                                             const KxGeMatrix2d& pixelToBuffer,
                                             KxGePoint2dArray* clipPoints, int draft,
                                             int transparency, double brightness, double contrast,
                                             double fade);
    /// Names the file as the drawing will store it (with backslashes), looks for it, and takes
    /// its properties. eFileAccessErr when it is not found or a reactor refuses it, eInvalidInput
    /// when it was found but cannot be read. No file stays open.
    virtual Ozra::ErrorStatus setSourceFileName(const char* name);
    /// Reads the image from this path from now on. eFileAccessErr when a reactor refuses it,
    /// eInvalidInput when it is no image file.
    virtual Ozra::ErrorStatus setActiveFileName(const char* path);
    /// Looks for the source file through the reactors and the host; answers the path found, an
    /// empty text when there is none, or null when a reactor refuses.
    virtual const char* searchForActivePath();
    virtual const char* sourceFileName() const;
    virtual const char* activeFileName() const;
    /// Opens the file and marks the image loaded; its pixels are read on first need. eOutOfMemory
    /// when the image would not fit, with a message in the error log.
    virtual Ozra::ErrorStatus load();
    /// Lets the image and its file go; eUserBreak when a reactor refuses.
    virtual Ozra::ErrorStatus unload();
    /// 1 when the image is meant to be loaded and its pixels or its file are at hand.
    virtual int isLoaded() const;
    /// The file's status as last seen; eKeyNotFound when none was recorded or the file has gone.
    virtual Ozra::ErrorStatus getFileStatus(CFileStatus& status) const;
    /// Makes a small bitmap of the image, from the image in memory or else straight from its file,
    /// no larger than `width` by `height` and in the image's proportions, which the two then
    /// hold. With a palette (`paletteSize` triples of red, green and blue) the bitmap keeps the
    /// image's colours and a map to the palette is made. eInvalidInput for a size of 0,
    /// eOutOfMemory when no bitmap can be made.
    virtual Ozra::ErrorStatus loadThumbnail(unsigned short& width, unsigned short& height,
                                            unsigned char* palette, int paletteSize);
    /// eNotOpenForRead when there is no thumbnail.
    virtual Ozra::ErrorStatus unloadThumbnail();
    /// Makes nothing: null, and `info` stays as it is.
    virtual void* createThumbnailBitmap(LmBitmapInfo*& info, unsigned char red, unsigned char green,
                                        unsigned char blue);
    /// A new handle on the image in memory, read first when needed; the caller deletes it. Null
    /// when the image is not loaded or cannot be read.
    virtual LmImg* imageCopy() const;
    /// Hands out the definition's own image for changing it: eWasOpenForWrite when it is open
    /// already, eNotApplicable when the image is not loaded.
    virtual Ozra::ErrorStatus openImage(LmImg*& image);
    /// eNotOpenForWrite when the image is not open.
    virtual Ozra::ErrorStatus closeImage();
    /// Shows this image, or reads it from this descriptor, in place of a file. Refused (254) on a
    /// loaded definition; eInvalidInput when neither is valid.
    virtual Ozra::ErrorStatus setImage(const LmImg* image, const LmFileDesc* file);
    /// Images are never embedded: eNotImplemented.
    virtual Ozra::ErrorStatus embed();
    virtual bool isEmbedded() const;
    /// The image's width and height in pixels.
    virtual KxGeVector2d size() const;
    /// The organisation of the image's pixels (0 bitonal, 1 palette, 2 gray, 3 four channels, 8
    /// three channels) and their bits.
    virtual int organization() const;
    virtual int colorDepth() const;
    /// The raster library's name of the file's format; empty when no file is at hand.
    virtual const char* fileType() const;
    /// The image entities that show this image, or -1 when a link cannot be followed. With
    /// `onLockedLayer`, also whether one of them lies on a locked layer.
    virtual int entityCount(int* onLockedLayer) const;
    /// The entities refresh themselves through their reactors; this does nothing.
    virtual void updateEntities() const;
    virtual KxGeVector2d resolutionMMPerPixel() const;
    virtual Units resolutionUnits() const;
    /// Forgets the images kept for undo, and keeps up to `entries` from now on; 0 keeps none.
    virtual Ozra::ErrorStatus setUndoStoreSize(unsigned entries);
    virtual unsigned undoStoreSize() const;
    virtual bool imageModified() const;
    virtual Ozra::ErrorStatus setImageModified(bool modified);

    /// Erasing is refused with eUserBreak when a reactor will not let the image go.
    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

    static int32_t classVersion() { return 0; }

    /// Adds an empty image dictionary to the drawing's named objects.
    static Ozra::ErrorStatus createImageDictionary(KxDbDatabase* database, KxDbObjectId& id);
    /// The drawing's image dictionary, or the null id when it has none.
    static KxDbObjectId imageDictionary(KxDbDatabase* database);
    /// A name for a new definition of the file, in upper case, that the dictionary does not hold:
    /// the file's base name cut to a symbol name of at most 31 characters, with "_1", "_2" ...
    /// when it is taken.
    static Ozra::ErrorStatus suggestName(KxDbDictionary* dictionary, const char* filePath,
                                         std::string& name);

    RasterImageDefImp* implementation() const { return m_imp.get(); }

private:
    std::unique_ptr<RasterImageDefImp> m_imp;
};

/// What a definition does, behind its public handle, and the factories that the module uses.
class RasterImageDefImp {
public:
    using Factory = RasterImageDefImp* (*)(KxDbRasterImageDef* owner);
    using ReactorFactory = KxDbRasterImageDefReactor* (*)();

    explicit RasterImageDefImp(KxDbRasterImageDef* owner) : m_owner(owner) {}
    virtual ~RasterImageDefImp() = default;

    KxDbRasterImageDef* self() const { return m_owner; }
    virtual Ozra::ErrorStatus subErase(bool erasing) = 0;
    virtual Ozra::ErrorStatus subClose() = 0;
    /// Hooks for implementations that file more through filers other than a file's.
    virtual Ozra::ErrorStatus subDwgInFields(KxDbDwgFiler*) { return Ozra::eOk; }
    virtual Ozra::ErrorStatus subDwgOutFields(KxDbDwgFiler*) const { return Ozra::eOk; }
    virtual KxGiSentScanLines* makeScanLines(const KxGiRequestScanLines* request,
                                             const KxGeMatrix2d& pixelToBuffer,
                                             KxGePoint2dArray* clipPoints, int draft,
                                             int transparency, double brightness, double contrast,
                                             double fade) = 0;
    virtual Ozra::ErrorStatus setSourceFileName(const char* name) = 0;
    virtual Ozra::ErrorStatus setActiveFileName(const char* path) = 0;
    virtual const char* searchForActivePath() = 0;
    virtual const char* sourceFileName() const = 0;
    virtual const char* activeFileName() const = 0;
    virtual Ozra::ErrorStatus load() = 0;
    virtual Ozra::ErrorStatus unload() = 0;
    virtual int isLoaded() const = 0;
    virtual KxGeVector2d size() const = 0;
    virtual int organization() const = 0;
    virtual int colorDepth() const = 0;
    virtual KxGeVector2d resolutionMMPerPixel() const = 0;
    virtual KxDbRasterImageDef::Units resolutionUnits() const = 0;
    virtual Ozra::ErrorStatus getFileStatus(CFileStatus& status) const = 0;
    virtual const char* fileType() const = 0;
    virtual int entityCount(int* onLockedLayer) const = 0;
    virtual void updateEntities() const = 0;
    virtual Ozra::ErrorStatus loadThumbnail(unsigned short& width, unsigned short& height,
                                            unsigned char* palette, int paletteSize) = 0;
    virtual Ozra::ErrorStatus unloadThumbnail() = 0;
    virtual void* createThumbnailBitmap(LmBitmapInfo*& info, unsigned char red, unsigned char green,
                                        unsigned char blue) = 0;
    virtual LmImg* imageCopy() const = 0;
    virtual Ozra::ErrorStatus openImage(LmImg*& image) = 0;
    virtual Ozra::ErrorStatus closeImage() = 0;
    virtual Ozra::ErrorStatus setImage(const LmImg* image, const LmFileDesc* file) = 0;
    virtual Ozra::ErrorStatus setUndoStoreSize(unsigned entries) = 0;
    virtual unsigned undoStoreSize() const = 0;
    virtual bool imageModified() const = 0;
    virtual Ozra::ErrorStatus setImageModified(bool modified) = 0;

    /// Only a definition whose size is (0, 0) takes one: eNotApplicable otherwise.
    Ozra::ErrorStatus setSize(const KxGeVector2d& size);
    /// Both components must be above 0.
    Ozra::ErrorStatus setResolutionMMPerPixel(const KxGeVector2d& millimetres);
    Ozra::ErrorStatus setResolutionUnits(KxDbRasterImageDef::Units units);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer);
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;
    /// After a drawing's file was read: loads an image that is meant to be loaded, and keeps it
    /// meant to be when that fails.
    void loadAsRead();

    static Factory getCreateInstance() { return mpCreateInstance; }
    static void setCreateInstance(Factory factory) { mpCreateInstance = factory; }
    static ReactorFactory getCreateReactor() { return mpCreateReactor; }
    static void setCreateReactor(ReactorFactory factory) { mpCreateReactor = factory; }
    /// The module's imaging services, which the module's start installs; null before.
    static ImagingServicesImp* getImagingServices() { return mpServices; }
    static void setImagingServices(ImagingServicesImp* services) { mpServices = services; }
    static Factory mpCreateInstance;
    static ReactorFactory mpCreateReactor;
    static ImagingServicesImp* mpServices;

    std::string m_sourceFileName;
    KxDbRasterImageDef::Units m_resolutionUnits = KxDbRasterImageDef::kNone;
    KxGeVector2d m_pixelSize;
    bool m_loadFlag = false;
    KxGeVector2d m_size{1, 1};

private:
    KxDbRasterImageDef* m_owner;
};

/// Lets a file descriptor go: the last use deletes it.
struct FileDescRelease {
    void operator()(LmFileDesc* file) const;
};
using FileDescHandle = std::unique_ptr<LmFileDesc, FileDescRelease>;

/// The module's own implementation. While the drawing is open it holds the image file's
/// descriptor and the image read from it, which it reads on first need.
class RasterImageDefStdImp : public RasterImageDefImp {
public:
    static constexpr int kUnknownOrganization = 8;
    static constexpr int kUnknownColorDepth = 32;

    explicit RasterImageDefStdImp(KxDbRasterImageDef* owner);
    ~RasterImageDefStdImp() override;

    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subDwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus subDwgOutFields(KxDbDwgFiler* filer) const override;
    KxGiSentScanLines* makeScanLines(const KxGiRequestScanLines* request,
                                     const KxGeMatrix2d& pixelToBuffer,
                                     KxGePoint2dArray* clipPoints, int draft, int transparency,
                                     double brightness, double contrast, double fade) override;
    Ozra::ErrorStatus setSourceFileName(const char* name) override;
    Ozra::ErrorStatus setActiveFileName(const char* path) override;
    const char* searchForActivePath() override;
    const char* sourceFileName() const override;
    const char* activeFileName() const override;
    Ozra::ErrorStatus load() override;
    Ozra::ErrorStatus unload() override;
    int isLoaded() const override;
    /// The image's, else the file's (turned as the file says), else the stored size.
    KxGeVector2d size() const override;
    int organization() const override;
    int colorDepth() const override;
    KxGeVector2d resolutionMMPerPixel() const override;
    KxDbRasterImageDef::Units resolutionUnits() const override;
    Ozra::ErrorStatus getFileStatus(CFileStatus& status) const override;
    const char* fileType() const override;
    int entityCount(int* onLockedLayer) const override;
    void updateEntities() const override;
    Ozra::ErrorStatus loadThumbnail(unsigned short& width, unsigned short& height,
                                    unsigned char* palette, int paletteSize) override;
    Ozra::ErrorStatus unloadThumbnail() override;
    void* createThumbnailBitmap(LmBitmapInfo*& info, unsigned char red, unsigned char green,
                                unsigned char blue) override;
    LmImg* imageCopy() const override;
    Ozra::ErrorStatus openImage(LmImg*& image) override;
    Ozra::ErrorStatus closeImage() override;
    Ozra::ErrorStatus setImage(const LmImg* image, const LmFileDesc* file) override;
    Ozra::ErrorStatus setUndoStoreSize(unsigned entries) override;
    unsigned undoStoreSize() const override;
    bool imageModified() const override;
    Ozra::ErrorStatus setImageModified(bool modified) override;

    /// Reads the image from the open file, after dropping what was in memory. eInvalidInput when
    /// the image is not loaded or no file is open, eOutOfMemory when it would not fit.
    Ozra::ErrorStatus readImage() const;
    /// The image in memory, read first when needed; null when that fails.
    LmImg* imageInMemory() const;
    /// The orientation that the open file stores its pixels in, 0 to 7.
    int storedOrientation() const;
    bool hasValidFile() const;
    /// The image at a quarter of its size, made on first need and kept until the image changes;
    /// null while the image is open for changes or when it cannot be made.
    const LmImg* reducedImage();
    /// The map of colours to the request's palette, made again when the palette or the
    /// transparent index changed; null without memory.
    const LmPaletteMapTable* displayPaletteMap(const KxGiRequestScanLines& request,
                                               bool transparency);

    bool m_imageOpen = false;
    mutable FileDescHandle m_file;
    mutable std::unique_ptr<LmImg> m_image;
    mutable std::unique_ptr<LmImg> m_reducedImage;
    uint32_t m_undoCounter = 0;
    std::unique_ptr<LmPaletteMapTable> m_displayPaletteMap;
    int32_t m_displayPaletteId = -1;
    std::unique_ptr<LmDIB> m_thumbnail;
    std::unique_ptr<LmPaletteMapTable> m_thumbnailPaletteMap;
    ImageUndoStore m_undoStore;
    int m_cachedOrganization = kUnknownOrganization;
    int16_t m_cachedColorDepth = kUnknownColorDepth;
    std::string m_activeFileName;
    CFileStatus m_fileStatus;
    bool m_fileStatusValid = false;
    std::string m_fileType;
    mutable bool m_imageModified = false;

private:
    Ozra::ErrorStatus openFile(const char* path);
    void closeFile();
    void refreshProperties();
    void takeResolution();
    /// Whether the raster library can hold the image; the needs are in kilobytes.
    bool memoryCheck(uint64_t& neededKB, uint64_t& availableKB, char& drive) const;
    void dropImages() const;
    /// The reader that a thumbnail is made from, and the orientation of its pixels.
    Ozra::ErrorStatus thumbnailSource(unsigned short width, unsigned short height,
                                      std::unique_ptr<Lmf>& source, int& orientation);
    void undoOut(KxDbDwgFiler* filer);
    void undoIn(KxDbDwgFiler* filer);
    void handOverOut(KxDbDwgFiler* filer);
    void handOverIn(KxDbDwgFiler* filer);
};
