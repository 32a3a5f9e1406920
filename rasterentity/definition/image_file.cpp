// The definition's image file: finding it, opening and closing its descriptor, reading its
// properties, and loading and unloading its image.

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "database/include/database.h"
#include "database/include/fatal_error.h"
#include "database/include/host_services.h"
#include "database/include/resource_strings.h"
#include "platform/system/paths.h"
#include "raster/filters/palette_map.h"
#include "raster/image/dib.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "rasterentity/include/load_image_oriented.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"

namespace {

constexpr int kPathBufferBytes = 260;
constexpr std::int32_t kReadMode = 0;
// From this stored orientation on, the file's width and height trade places in the image as shown.
constexpr int kFirstTurnedOrientation = 4;
constexpr int kNotEnoughMemoryMessage = 18371;

enum ResolutionTag : int32_t {
    kXResolutionTag = 282,
    kYResolutionTag = 283,
    kResolutionUnitTag = 296,
};
/// The resolution unit tag's value for inches; every other value means centimetres.
constexpr int32_t kResolutionPerInch = 2;
// A resolution at or below this counts as missing, which also keeps its reciprocal finite.
constexpr double kSmallestResolution = 1e-7;
constexpr double kMillimetresPerCentimetre = 10;
constexpr double kMillimetresPerInch = 25.4;

/// The memory that images need beyond their pixels: bitonal images are held compressed and
/// uncompressed in turn.
constexpr double kBitonalMemoryFactor = 1.25;
constexpr double kMemoryFactor = 1.0625;

enum FileAttribute : uint8_t {
    kReadOnlyAttribute = 0x01,
    kFolderAttribute = 0x10,
    kFileAttribute = 0x20,
};

/// A descriptor of an image file for reading; only regular files are tried, so that neither a
/// folder nor a device is ever read as an image.
FileDescHandle openDescriptor(const std::string& path) {
    if (path.empty() || !platform::isRegularFile(path)) return nullptr;
    return FileDescHandle(lmFileDescConstructor2(path.c_str(), nullptr, kReadMode));
}

bool isValid(const FileDescHandle& file) {
    return file != nullptr && file->isOpen() != 0;
}

// Leaves status untouched when the path is empty or cannot be examined.
bool readFileStatus(const std::string& path, CFileStatus& status) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    status = CFileStatus();
    status.creationTime = info.st_ctime;
    status.modificationTime = info.st_mtime;
    status.accessTime = info.st_atime;
    status.size = static_cast<uint64_t>(info.st_size);
    status.attribute = S_ISDIR(info.st_mode) ? kFolderAttribute : kFileAttribute;
    // Judged by the owner's write permission alone, not by whether this process may write the
    // file.
    if ((info.st_mode & S_IWUSR) == 0) status.attribute |= kReadOnlyAttribute;
    const std::string fullName = platform::absolutePath(path);
    const size_t length = std::min<size_t>(fullName.size(), CFileStatus::kFullNameBytes - 1);
    std::memcpy(status.fullName, fullName.data(), length);
    return true;
}

/// The organisation and depth of pixels of that type and colour space.
struct PixelLayout {
    int organization;
    int depth;
};

// Organisation 0 stands for bitonal pixels, and memoryCheck picks its factor by it. A type without
// a case of its own gets depth 0.
PixelLayout layoutOf(const LmPixTyp& type, const CsSpace& space) {
    switch (type.index()) {
        case LmPixTyp::Bitonal:
            return {0, 1};
        case LmPixTyp::Byte:
            return {space.isGray() ? 2 : 1, 8};
        case LmPixTyp::Rgb:
            return {8, 24};
        case LmPixTyp::Rgba:
            return {3, 32};
        default:
            return {3, 0};
    }
}

}  // namespace

// Gives up one use of a counted descriptor and deletes it with the last one. setImage raises the
// count, so a descriptor shared with its caller lives until both have let go.
void FileDescRelease::operator()(LmFileDesc* file) const {
    if (file != nullptr && --file->useCount() <= 0) delete file;
}

RasterImageDefStdImp::RasterImageDefStdImp(KxDbRasterImageDef* owner) : RasterImageDefImp(owner) {}

RasterImageDefStdImp::~RasterImageDefStdImp() = default;

bool RasterImageDefStdImp::hasValidFile() const {
    return isValid(m_file);
}

// Without an open file the answer is 0, which lies below kFirstTurnedOrientation and so counts as
// not turned.
int RasterImageDefStdImp::storedOrientation() const {
    return hasValidFile() ? storedImageOrientation(*m_file) : 0;
}

// notifyPath can stop the opening with a nonzero result or put another path in place of the given
// one. When it stops the opening, the present descriptor stays; after that point m_file is
// replaced even if the new file does not open.
Ozra::ErrorStatus RasterImageDefStdImp::openFile(const char* path) {
    int found = 0;
    std::string foundPath;
    if (notifyPath(self(), m_sourceFileName.c_str(), path, &found, &foundPath) != 0)
        return Ozra::eFileAccessErr;
    m_file = openDescriptor(found != 0 ? foundPath : std::string(path != nullptr ? path : ""));
    return hasValidFile() ? Ozra::eOk : Ozra::eFileAccessErr;
}

void RasterImageDefStdImp::closeFile() {
    // The notice goes out while the descriptor is still open, and only if there was an open one.
    if (hasValidFile()) notifyClose(self(), m_sourceFileName.c_str());
    m_file.reset();
}

// Const because readImage, which const getters call, has to clear the old images first.
void RasterImageDefStdImp::dropImages() const {
    m_image.reset();
    m_reducedImage.reset();
}

// Returns null when the notification stops the search, which leaves the active name as it was, and
// an empty string when no file is found. The returned text belongs to m_activeFileName and lasts
// until that changes.
const char* RasterImageDefStdImp::searchForActivePath() {
    self()->assertWriteEnabled();
    int found = 0;
    std::string foundPath;
    if (notifyPath(self(), m_sourceFileName.c_str(), nullptr, &found, &foundPath) != 0)
        return nullptr;
    // A path from the notification is taken without a trial opening, unlike the one that the host
    // finds below.
    if (found != 0) {
        m_activeFileName = foundPath;
        return m_activeFileName.c_str();
    }
    m_activeFileName.clear();
    if (m_sourceFileName.empty()) return m_activeFileName.c_str();
    char buffer[kPathBufferBytes] = {};
    const Ozra::ErrorStatus status = kxdbHostApplicationServices()->findFile(
        buffer, kPathBufferBytes, m_sourceFileName.c_str(), self()->database(),
        KxDbHostApplicationServices::kEmbeddedImageFile);
    // The descriptor is opened only as a test and is released at the end of the condition.
    if (status == Ozra::eOk && isValid(openDescriptor(buffer))) m_activeFileName = buffer;
    return m_activeFileName.c_str();
}

// The new source name stays even when its file cannot be used. The search runs before the slashes
// are turned, so the host sees the name as it was given.
Ozra::ErrorStatus RasterImageDefStdImp::setSourceFileName(const char* name) {
    self()->assertWriteEnabled();
    const std::string oldName = m_sourceFileName;
    m_sourceFileName = name != nullptr ? name : "";
    notifyAttach(self(), m_sourceFileName.c_str());
    searchForActivePath();
    std::replace(m_sourceFileName.begin(), m_sourceFileName.end(), '/', '\\');
    if (openFile(m_activeFileName.c_str()) != Ozra::eOk) {
        refreshProperties();
        // An empty active name means that no file was found; otherwise one was found but did not
        // open as an image.
        return m_activeFileName.empty() ? Ozra::eFileAccessErr : Ozra::eInvalidInput;
    }
    // Unloading gives up the descriptor that was just opened; without it the properties would
    // stay those of the file that was shown before.
    if (m_sourceFileName != oldName && isLoaded() != 0 && unload() == Ozra::eOk)
        openFile(m_activeFileName.c_str());
    // Must come before closeFile, since size, format and resolution are read from the open
    // descriptor.
    refreshProperties();
    closeFile();
    return Ozra::eOk;
}

Ozra::ErrorStatus RasterImageDefStdImp::setActiveFileName(const char* path) {
    self()->assertWriteEnabled();
    const std::string given = path != nullptr ? path : "";
    int found = 0;
    std::string foundPath;
    if (notifyPath(self(), m_sourceFileName.c_str(), given.c_str(), &found, &foundPath) != 0)
        return Ozra::eFileAccessErr;
    // The new file is opened into a local handle first, so a path that fails leaves the present
    // file and names untouched.
    FileDescHandle file = openDescriptor(found != 0 ? foundPath : given);
    if (!isValid(file)) return Ozra::eInvalidInput;
    closeFile();
    m_file = std::move(file);
    m_activeFileName = given;
    refreshProperties();
    // With the load flag set the descriptor stays open, because the pixels may still have to be
    // read from it.
    if (isLoaded() == 0) closeFile();
    return Ozra::eOk;
}

void RasterImageDefStdImp::refreshProperties() {
    m_fileStatusValid = readFileStatus(m_activeFileName, m_fileStatus);
    // With neither an image nor an open file, size, organization and colorDepth return the stored
    // values, so these assignments keep the last known ones.
    m_size = size();
    m_cachedOrganization = organization();
    m_cachedColorDepth = static_cast<int16_t>(colorDepth());
    if (hasValidFile()) {
        const char* format = m_file->formatName();
        m_fileType = format != nullptr ? format : "";
        takeResolution();
        return;
    }
    m_fileType.clear();
    // Without a resolution the pixel size makes the image one unit wide: 800 pixels across give 1
    // / 800 = 0.00125 in both directions.
    if (m_resolutionUnits == KxDbRasterImageDef::kNone && m_size.x > 0)
        m_pixelSize.set(1 / m_size.x, 1 / m_size.x);
}

// Needs an open file and an m_size that is already up to date. Pixel sizes are reciprocals of the
// resolution, brought to millimetres at the end: 300 per inch gives 25.4 / 300, about 0.0847, and
// 100 per centimetre gives 10 / 100 = 0.1.
void RasterImageDefStdImp::takeResolution() {
    LmTagValue unit;
    if (m_file->getTag(kResolutionUnitTag, unit) == 0) {
        m_resolutionUnits = KxDbRasterImageDef::kNone;
    } else {
        m_resolutionUnits = unit.integer == kResolutionPerInch ? KxDbRasterImageDef::kInch
                                                               : KxDbRasterImageDef::kCentimeter;
        LmTagValue x;
        const double xResolution = m_file->getTag(kXResolutionTag, x) != 0 ? x.real : 0;
        // The x resolution first sets both directions, so pixels stay square when y is missing.
        // Without a usable x the unit is dropped, and the one-unit width below applies.
        if (xResolution > kSmallestResolution)
            m_pixelSize.set(1 / xResolution, 1 / xResolution);
        else
            m_resolutionUnits = KxDbRasterImageDef::kNone;
        LmTagValue y;
        const double yResolution = m_file->getTag(kYResolutionTag, y) != 0 ? y.real : 0;
        if (yResolution > kSmallestResolution) {
            // In a turned image the file's y direction runs along the width. With x 200 and y 100,
            // the pixel size becomes 1 / 100 across and 1 / 200 down, before the unit factor.
            if (storedOrientation() >= kFirstTurnedOrientation)
                m_pixelSize.x = 1 / yResolution;
            else
                m_pixelSize.y = 1 / yResolution;
        }
    }
    switch (m_resolutionUnits) {
        case KxDbRasterImageDef::kNone:
            if (m_size.x > 0) m_pixelSize.set(1 / m_size.x, 1 / m_size.x);
            break;
        case KxDbRasterImageDef::kCentimeter:
            m_pixelSize *= kMillimetresPerCentimetre;
            break;
        case KxDbRasterImageDef::kInch:
            m_pixelSize *= kMillimetresPerInch;
            break;
        default:
            break;
    }
}

// The flag alone is not enough: there must also be an image in memory or an open file to read it
// from.
int RasterImageDefStdImp::isLoaded() const {
    self()->assertReadEnabled();
    if (!m_loadFlag) return 0;
    return (m_image != nullptr || hasValidFile()) ? 1 : 0;
}

// Also fails without the raster library or an open file. The amounts are then left as they came
// in, so callers set them to zero beforehand.
bool RasterImageDefStdImp::memoryCheck(uint64_t& neededKB, uint64_t& availableKB,
                                       char& drive) const {
    if (lmRep == nullptr || !hasValidFile()) return false;
    const std::int32_t fits = lmRep->canLoadFile(*m_file, neededKB, availableKB, drive, 1);
    const double factor = organization() == 0 ? kBitonalMemoryFactor : kMemoryFactor;
    // The library's own verdict is not sufficient; a margin is asked for on top. For 1000 KB
    // needed, a bitonal image wants 1250 KB available and any other 1062.5 KB.
    return fits != 0 && static_cast<double>(availableKB) >= static_cast<double>(neededKB) * factor;
}

// Opens the file and checks the memory but reads no pixels; imageInMemory or openImage does that
// at first use.
Ozra::ErrorStatus RasterImageDefStdImp::load() {
    if (m_loadFlag) {
        // An image handed over by setImage without a file has no active name, and it counts as
        // loaded with nothing to open.
        if (m_image != nullptr && m_activeFileName.empty()) return Ozra::eOk;
        if (hasValidFile()) return Ozra::eOk;
    }
    bool refresh = false;
    if (m_activeFileName.empty() && !m_sourceFileName.empty()) {
        searchForActivePath();
        refresh = true;
    }
    const Ozra::ErrorStatus opened = openFile(m_activeFileName.c_str());
    if (opened != Ozra::eOk) return opened;
    // Waits until the file is open, because a newly found file's properties come from its
    // descriptor.
    if (refresh) refreshProperties();
    uint64_t neededKB = 0;
    uint64_t availableKB = 0;
    char drive = 0;
    if (!memoryCheck(neededKB, availableKB, drive)) {
        const char driveText[] = {drive, '\0'};
        log_errmsg(kxdbString(kNotEnoughMemoryMessage), m_sourceFileName.c_str(), driveText,
                   static_cast<unsigned>(availableKB), static_cast<unsigned>(neededKB));
        // Measured afresh after the message, since the free memory may have changed meanwhile;
        // only a second failure ends the load.
        if (!memoryCheck(neededKB, availableKB, drive)) {
            m_loadFlag = false;
            return Ozra::eOutOfMemory;
        }
    }
    // Write access is asserted only when the state is about to change, so a definition that is
    // already loaded returns above without needing it.
    self()->assertWriteEnabled();
    m_loadFlag = true;
    return Ozra::eOk;
}

// Reads the pixels from the open descriptor into the cache. The old images go first, so their
// memory is not held during the check and the read.
Ozra::ErrorStatus RasterImageDefStdImp::readImage() const {
    if (!m_loadFlag || !hasValidFile()) return Ozra::eInvalidInput;
    dropImages();
    m_imageModified = false;
    uint64_t neededKB = 0;
    uint64_t availableKB = 0;
    char drive = 0;
    if (!memoryCheck(neededKB, availableKB, drive)) {
        // The flag is not among the members that a const method may change, hence the cast.
        // Clearing it makes isLoaded answer 0 until the next load.
        const_cast<RasterImageDefStdImp*>(this)->m_loadFlag = false;
        return Ozra::eOutOfMemory;
    }
    LmImg* image = nullptr;
    const Ozra::ErrorStatus status = LoadImageOriented(*m_file, image);
    // m_image takes ownership before the status is looked at, so whatever the loader handed out is
    // released in time even after a failure.
    m_image.reset(image);
    return status;
}

// Reads the image at first use and keeps it. The definition owns the result, which lasts until the
// images are dropped or replaced.
LmImg* RasterImageDefStdImp::imageInMemory() const {
    if (m_image == nullptr && readImage() != Ozra::eOk) return nullptr;
    return m_image.get();
}

Ozra::ErrorStatus RasterImageDefStdImp::unload() {
    // Listeners are asked before anything changes, so a refusal leaves the definition fully
    // loaded. The image passed on is null when the pixels were never read.
    if (notifyDeleteImage(self(), m_image.get(), kUnloadImage, 1) != 0) return Ozra::eUserBreak;
    self()->assertWriteEnabled();
    closeFile();
    dropImages();
    m_imageModified = false;
    m_displayPaletteMap.reset();
    m_loadFlag = false;
    m_undoStore.clear();
    return Ozra::eOk;
}

// Prefers the image in memory, then the open file, then the stored size.
KxGeVector2d RasterImageDefStdImp::size() const {
    if (m_image != nullptr && m_image->isValid()) {
        const LmSize size = (*m_image)->size();
        return {static_cast<double>(size.width), static_cast<double>(size.height)};
    }
    if (hasValidFile()) {
        const LmSize size = m_file->size();
        // The file reports its size as stored, so a turned 3000 by 2000 scan counts as 2000 by
        // 3000. The size of an image in memory is taken as it is.
        if (storedOrientation() >= kFirstTurnedOrientation)
            return {static_cast<double>(size.height), static_cast<double>(size.width)};
        return {static_cast<double>(size.width), static_cast<double>(size.height)};
    }
    return m_size;
}

int RasterImageDefStdImp::organization() const {
    self()->assertReadEnabled();
    if (m_image != nullptr && m_image->isValid())
        return layoutOf((*m_image)->pixTyp(), (*m_image)->colorSpace()).organization;
    if (hasValidFile()) return layoutOf(m_file->pixelType(), m_file->colorSpace()).organization;
    // Keeps the answer available after the file is closed, as left by the last refreshProperties.
    return m_cachedOrganization;
}

int RasterImageDefStdImp::colorDepth() const {
    self()->assertReadEnabled();
    if (m_image != nullptr && m_image->isValid())
        return layoutOf((*m_image)->pixTyp(), (*m_image)->colorSpace()).depth;
    if (hasValidFile()) return layoutOf(m_file->pixelType(), m_file->colorSpace()).depth;
    return m_cachedColorDepth;
}

Ozra::ErrorStatus RasterImageDefStdImp::getFileStatus(CFileStatus& status) const {
    self()->assertReadEnabled();
    if (!m_fileStatusValid) return Ozra::eKeyNotFound;
    // An empty type means that the last refresh had no open image file, so the status would
    // describe something that is not known to be an image.
    if (m_fileType.empty() && !hasValidFile()) return Ozra::eInvalidInput;
    CFileStatus now;
    // The fresh reading only proves that the file is still there. The caller gets the status of
    // the last refresh and can compare it with the file to notice a change.
    if (!readFileStatus(m_activeFileName, now)) return Ozra::eKeyNotFound;
    status = m_fileStatus;
    return Ozra::eOk;
}

// The caller owns the new object and must delete it. Null means that the definition is not loaded
// or that its pixels could not be read.
LmImg* RasterImageDefStdImp::imageCopy() const {
    self()->assertReadEnabled();
    if (isLoaded() == 0) return nullptr;
    LmImg* image = imageInMemory();
    return image != nullptr ? new LmImg(*image) : nullptr;
}

// Lends the definition's own image for changing, one borrower at a time; a second call is refused
// until closeImage. The caller must not delete it.
Ozra::ErrorStatus RasterImageDefStdImp::openImage(LmImg*& image) {
    if (m_imageOpen) return Ozra::eWasOpenForWrite;
    self()->assertWriteEnabled();
    if (isLoaded() == 0) return Ozra::eNotApplicable;
    if (m_image == nullptr) {
        const Ozra::ErrorStatus status = readImage();
        if (status != Ozra::eOk) return status;
    }
    image = m_image.get();
    m_imageOpen = true;
    // The image counts as modified from the moment it is lent, whether or not the caller changes
    // it. The reduced image goes because it might no longer match the pixels.
    m_imageModified = true;
    m_reducedImage.reset();
    return Ozra::eOk;
}

// Ends the loan only: the image stays in memory and keeps its modified mark.
Ozra::ErrorStatus RasterImageDefStdImp::closeImage() {
    self()->assertWriteEnabled();
    if (!m_imageOpen) return Ozra::eNotOpenForWrite;
    m_imageOpen = false;
    return Ozra::eOk;
}

// Takes an image, a file or both, at least one of them valid, and only while nothing is loaded.
// The loaded state is tested first, so it decides the status even when both arguments are
// unusable.
Ozra::ErrorStatus RasterImageDefStdImp::setImage(const LmImg* image, const LmFileDesc* file) {
    self()->assertWriteEnabled();
    const bool imageCounts = image != nullptr && image->isValid();
    const bool fileCounts = file != nullptr && file->isOpen() != 0;
    if (isLoaded() != 0) return kImageDefLoaded;
    if (!imageCounts && !fileCounts) return Ozra::eInvalidInput;
    if (imageCounts) {
        // The definition keeps an LmImg object of its own, so the caller may delete the one passed
        // in.
        m_image = std::make_unique<LmImg>(*image);
        m_reducedImage.reset();
    }
    if (fileCounts) {
        auto* shared = const_cast<LmFileDesc*>(file);
        // Counted before m_file takes the pointer, since the handle's release will take one use
        // away again.
        ++shared->useCount();
        m_file.reset(shared);
        const char* path = shared->path();
        m_activeFileName = path != nullptr ? path : "";
        if (m_sourceFileName.empty()) m_sourceFileName = m_activeFileName;
    } else {
        // An empty active name beside an image is how load recognises an image without a file.
        m_activeFileName.clear();
    }
    m_loadFlag = true;
    // Comes last because the properties are drawn from the image, file and active name set above.
    refreshProperties();
    return Ozra::eOk;
}
