// Images of the DWF become files of their own in the reader's image folder: JPEG streams as they
// are, every other kind as a BMP file. Each file is then defined in the drawing's image dictionary
// and shown by an image entity between the image's two corners.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <set>

#include "dwfimport/reader/actions.h"
#include "dwfimport/reader/bmp_writer.h"
#include "dwfimport/reader/reader.h"
#include "platform/system/ascii.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "rasterentity/include/raster_image_def.h"

namespace {

constexpr uint16_t kNoFreeNumber = 0xFFFF;
constexpr char kNamePrefix[] = "BRS";
constexpr std::size_t kNumberDigits = 4;
constexpr char kBmpExtension[] = ".BMP";
constexpr char kJpegExtension[] = ".JPG";
constexpr int kMappedBits = 8;
constexpr int kDirectBits = 24;
constexpr int kDirectAlphaBits = 32;
constexpr int kPlanes = 1;
constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;

[[noreturn]] void imageFileFailed() {
    raise(StatusCategory::kResource, kResourceImageFile);
}

/// The folder exists as a folder of its own, which only its owner, the user, may enter.
bool isPrivateFolder(const std::string& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) return false;
    const bool isOwned = status.st_uid == ::geteuid();
    return S_ISDIR(status.st_mode) && isOwned && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

/// A number that a name such as "BRS002A.BMP" or "brs002a" holds, or none.
std::optional<uint16_t> numberOf(const std::string& name) {
    const std::size_t prefix = sizeof kNamePrefix - 1;
    const std::size_t end = prefix + kNumberDigits;
    if (name.size() < end || (name.size() > end && name[end] != '.')) return std::nullopt;
    if (!platform::equalNoCase(name.substr(0, prefix), kNamePrefix)) return std::nullopt;
    uint16_t number = 0;
    for (std::size_t i = prefix; i < end; ++i) {
        const char digit = name[i];
        int value = 0;
        if (digit >= '0' && digit <= '9') {
            value = digit - '0';
        } else if (digit >= 'A' && digit <= 'F') {
            value = digit - 'A' + 10;
        } else if (digit >= 'a' && digit <= 'f') {
            value = digit - 'a' + 10;
        } else {
            return std::nullopt;
        }
        number = static_cast<uint16_t>(number * 16 + value);
    }
    return number;
}

std::set<uint16_t> numbersInUse(const std::string& folder) {
    std::set<uint16_t> used;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (const auto number = numberOf(entry.path().filename().string())) used.insert(*number);
    }
    if (error) imageFileFailed();
    return used;
}

uint16_t freeNumber(const std::string& folder, uint16_t first) {
    const std::set<uint16_t> used = numbersInUse(folder);
    uint16_t number = first;
    while (used.count(number) != 0) {
        if (number == kNoFreeNumber) break;
        ++number;
    }
    if (number == kNoFreeNumber) imageFileFailed();
    return number;
}

std::string baseName(const std::string& folder, uint16_t number) {
    char name[sizeof kNamePrefix + kNumberDigits];
    std::snprintf(name, sizeof name, "%s%04X", kNamePrefix, static_cast<unsigned>(number));
    return platform::joinPath(folder, name);
}

/// A new file that only its owner may read, made here and now: an existing name or a link in its
/// place is refused.
class NewFile : public ByteSink {
public:
    explicit NewFile(std::string path) : m_path(std::move(path)) {
        m_descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              kPrivateFile);
        if (m_descriptor < 0) imageFileFailed();
    }
    ~NewFile() override {
        if (m_descriptor >= 0) ::close(m_descriptor);
        if (!m_isComplete) ::unlink(m_path.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool write(const void* bytes, std::size_t count) override {
        const auto* next = static_cast<const uint8_t*>(bytes);
        while (count > 0) {
            const ssize_t written = ::write(m_descriptor, next, count);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            next += written;
            count -= static_cast<std::size_t>(written);
        }
        return true;
    }

    /// Closes the file; a failure leaves no file behind.
    void finish() {
        const int descriptor = std::exchange(m_descriptor, -1);
        if (::close(descriptor) != 0) imageFileFailed();
        m_isComplete = true;
    }

private:
    std::string m_path;
    int m_descriptor = -1;
    bool m_isComplete = false;
};

/// Brings bitonal images and runs to a byte a pixel.
void convertToMapped(ZT_Image& image) {
    if (image.kind() == ZT_Image::Bitonal && image.convert_bitonal_to_group_3X() != Success) {
        imageFileFailed();
    }
    if (image.kind() == ZT_Image::Group_3X && image.convert_group_3X_to_mapped() != Success) {
        imageFileFailed();
    }
}

int bitsPerPixel(uint8_t kind) {
    switch (kind) {
        case ZT_Image::Mapped:
        case ZT_Image::Mapped_Own:
            return kMappedBits;
        case ZT_Image::RGB:
            return kDirectBits;
        default:
            return kDirectAlphaBits;
    }
}

}  // namespace

void VecloadReader::prepareImageDirectory() {
    if (m_directoryCreated) return;
    // Another user's folder, or a link to one, could take our images elsewhere.
    const std::error_code made = platform::makePrivateFolders(m_imageDirectory);
    if (made || !isPrivateFolder(m_imageDirectory)) imageFileFailed();
    m_directoryCreated = true;
}

std::string VecloadReader::extractImage(ZT_Image& image) {
    prepareImageDirectory();
    const uint16_t number = freeNumber(m_imageDirectory, m_imageCounter);
    const std::string base = baseName(m_imageDirectory, number);
    if (image.kind() == ZT_Image::JPEG) {
        NewFile file(base + kJpegExtension);
        if (!file.write(image.data(), image.data_size())) imageFileFailed();
        file.finish();
        return base + kJpegExtension;
    }
    convertToMapped(image);
    const uint32_t rowLength = ZT_Image::row_length(image.kind(), image.columns());
    if (rowLength == 0) return base;
    if (image.data_size() < uint64_t{rowLength} * image.rows()) imageFileFailed();

    std::array<PaletteEntry, 256> ownPalette{};
    const PaletteEntry* palette = nullptr;
    if (image.kind() == ZT_Image::Mapped) palette = m_palette.data();
    if (image.kind() == ZT_Image::Mapped_Own) {
        const ZT_Color_Map* map = image.color_map();
        for (int j = 0; map && j < map->size() && j < ZT_Color_Map::kLargestSize; ++j) {
            const uint32_t color = map->color(j);
            ownPalette[static_cast<std::size_t>(j)] = {
                ZT_Color::blue(color), ZT_Color::green(color), ZT_Color::red(color), 0};
        }
        palette = ownPalette.data();
    }
    NewFile file(base + kBmpExtension);
    if (!writeBmpFile(file, bitsPerPixel(image.kind()), image.columns(), image.rows(), kPlanes,
                      image.data(), palette)) {
        imageFileFailed();
    }
    file.finish();
    return base + kBmpExtension;
}

void VecloadReader::attachImage(const ZT_Image& image, const std::string& file) {
    std::unique_ptr<KxDbRasterImageDef> definition;
    try {
        definition = std::make_unique<KxDbRasterImageDef>();
    } catch (const std::bad_alloc&) {
        raise(StatusCategory::kTranslation, kTranslationImageDefinition);
    }
    // A file that cannot be found or read is refused by the load.
    definition->setSourceFileName(file.c_str());
    if (definition->load() != Ozra::eOk) {
        raise(StatusCategory::kTranslation, kTranslationImageLoad);
    }
    if (!addImageDefinition(definition)) {
        raise(StatusCategory::kTranslation, kTranslationBuilderFailed);
    }
    // The image lies in the plane of the drawing, its rows along x.
    const ZT_Logical_Point& minimum = image.min_corner();
    const ZT_Logical_Point& maximum = image.max_corner();
    const KxGePoint3d origin = transformPoint(minimum.m_x, minimum.m_y);
    const KxGePoint3d opposite = transformPoint(maximum.m_x, maximum.m_y);
    const KxGeVector3d u(opposite.x - origin.x, 0, 0);
    const KxGeVector3d v(0, opposite.y - origin.y, 0);
    if (!addImage(origin, u, v)) raise(StatusCategory::kTranslation, kTranslationBuilderFailed);
}

ZT_Result VecloadActions::imageAction(ZT_Image& image, ZT_File& file) {
    VecloadReader& reader = *static_cast<VecloadReader*>(file.stream_user_data());
    ZT_Result result = Success;
    try {
        reader.m_lastImageFile = reader.extractImage(image);
        reader.attachImage(image, reader.m_lastImageFile);
    } catch (const CStatus status) {
        storeFirst(*reader.status(), status);
        result = User_Failure;
    } catch (const std::bad_alloc&) {
        storeFirst(*reader.status(), makeStatus(kGeneralCategory, kOutOfMemory));
        result = User_Failure;
    }
    // A number is never taken twice by one reader, also after a failure.
    ++reader.m_imageCounter;
    return result;
}
