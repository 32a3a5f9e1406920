/*
 * Extracts the preview picture stored in a drawing file and draws it. QvLoadThumbnail picks an
 * entry from the thumbnail table, reads the file from that entry's offset and hands the bytes to
 * the bitmap or the metafile class. Their constructors cannot return a failure, so on damaged data
 * they leave the picture empty, and IsValid then makes the loader answer null. Both classes keep
 * what they need in storage of their own, so a picture outlives the bytes it was read from.
 */
#include "viewer/docview/sheets/thumbnail_picture.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "platform/canvas/qt/conversions.h"
#include "platform/desktop/pending_input.h"
#include "platform/system/message.h"
#include "viewengine/include/drawing_files.h"
#include "viewer/docview/sheets/metafile_player.h"
#include "viewer/services/application_services.h"

namespace {

enum ObjectType : std::uint8_t { kBitmapObject = 2, kMetafileObject = 3 };

// Serves two limits: the pixels that bitmapSize accepts and the bytes that QvLoadThumbnail reads,
// 16,777,216 in both cases.
constexpr qint64 kLargestPicture = 16 << 20;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint64_t kMostColors = 256;
constexpr std::size_t kUsedColorsOffset = 32;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kBoundsOffset = 6;
constexpr std::size_t kMetafileHeaderSize = 18;
constexpr std::size_t kMetafileSizeOffset = 6;

// Type 0 stands for no object found, and QvLoadThumbnail turns it down.
struct StoredObject {
    std::uint8_t type = 0;
    std::uint32_t offset = 0;
};

StoredObject bestObjectOf(const std::string& path) {
    StoredObject best;
    DwgThumbNail* table = d13ThumbNailLoad(path.c_str());
    if (!table) return best;
    for (int index = 0; index < d13ThumbNailGetCount(table); ++index) {
        std::uint8_t entry[DWG_THUMBNAIL_ENTRY_SIZE] = {};
        d13ThumbNailGetObjDesc(table, index, entry);
        // An entry starts with a type byte, followed by a little-endian offset into the file. The
        // higher type wins, so a metafile (3) replaces a bitmap (2) whatever their order, and of
        // two equal types the first stays.
        if (entry[0] > best.type) best = {entry[0], platform::loadLittle<std::uint32_t>(entry + 1)};
    }
    d13ThumbNailFree(table);
    return best;
}

/// The bytes that the header announces, with its own; 0 if it announces nonsense.
std::uint64_t bitmapSize(platform::ByteView bytes) {
    platform::ByteReader header(bytes);
    header.skip(sizeof(std::uint32_t));
    const std::int64_t width = header.read<std::int32_t>();
    // Height is negative in a bitmap stored from the top row down. It is widened to 64 bits first,
    // since the lowest 32-bit value has no positive counterpart.
    const std::int64_t height = std::abs(std::int64_t{header.read<std::int32_t>()});
    header.skip(sizeof(std::uint16_t));
    const int bitsPerPixel = header.read<std::uint16_t>();
    const auto compression = header.read<std::uint32_t>();
    std::uint64_t imageSize = header.read<std::uint32_t>();
    header.skip(2 * sizeof(std::int32_t));
    std::uint64_t colorCount = header.read<std::uint32_t>();

    // Zero used colours means a full table at 8 bits or fewer: 256 entries for 8 bits, 16 for 4.
    // Deeper bitmaps keep zero and have no table.
    if (colorCount == 0 && bitsPerPixel <= 8) colorCount = 1 << bitsPerPixel;
    // A longer colour table is read as its first 256 entries, with the bits right after them.
    colorCount = std::min(colorCount, kMostColors);
    // Width and height are 64-bit here, so their product cannot overflow before it is compared.
    if (width <= 0 || width * height > kLargestPicture) return 0;
    // Rows are padded to whole 32-bit words. Ten pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 words or 32 bytes; ten such rows make 320 bytes, 360 with the header. For compressed data
    // the size stated in the header is used.
    if (compression == kUncompressed) imageSize = (width * bitsPerPixel + 31) / 32 * 4 * height;
    return kBitmapHeaderSize + colorCount * sizeof(std::uint32_t) + imageSize;
}

bool isInputPending() {
    const desktop::PendingInput input = desktop::pendingInput();
    return input.escape || input.navigationKey || input.otherKey || input.leftButton ||
           input.rightButton || input.resize;
}

}  // namespace

CQvThumbDib::CQvThumbDib(platform::ByteView bytes) {
    // bitmapSize reads the 40-byte header layout without checking for its end, so shorter data and
    // the 12-byte core header, whose fields lie elsewhere, are refused first.
    if (bytes.size() < kBitmapHeaderSize ||
        platform::loadLittle<std::uint32_t>(bytes.data()) == kCoreHeaderSize) {
        platform::showMessage(platform::Severity::Error, "Error", "Invalid Bitmap Header");
        return;
    }
    const std::uint64_t size = bitmapSize(bytes);
    // A bitmap cut short by the end of the data is refused as well, which keeps the copy below
    // within the bytes given.
    if (size == 0 || size > bytes.size()) return;
    QByteArray bitmap(reinterpret_cast<const char*>(bytes.data()), qsizetype(size));
    const auto usedColors = platform::loadLittle<std::uint32_t>(bytes.data() + kUsedColorsOffset);
    // The copy's header has to agree with the size worked out above: 300 announced colours become
    // 256, so that the decoder too looks for the pixels right after 1024 bytes of table.
    if (usedColors > kMostColors) {
        platform::storeLittle(bitmap.data() + kUsedColorsOffset, std::uint32_t{kMostColors});
    }
    // The "dib" format makes Qt start at the info header, with no bitmap file header before it.
    m_image = canvas::fromQt(QImage::fromData(bitmap, "dib"));
}

void CQvThumbDib::Draw(canvas::Surface& surface, const canvas::Rect& destination) const {
    surface.drawPixels(destination, m_image.rows(), m_image.bounds());
}

CQvThumbMetafile::CQvThumbMetafile(platform::ByteView bytes) {
    platform::ByteReader reader(bytes);
    reader.seek(kBoundsOffset);
    // Braces guarantee that the four reads run from left to right, as their order in the file
    // requires; parentheses would not.
    const canvas::Rect bounds{reader.read<std::int16_t>(), reader.read<std::int16_t>(),
                              reader.read<std::int16_t>(), reader.read<std::int16_t>()};
    reader.seek(kPlaceableHeaderSize + kMetafileSizeOffset);
    // The header counts in 16-bit words: 109 words are 218 bytes, of which 200 are records after
    // the 18-byte header.
    const std::size_t size = std::size_t{2} * reader.read<std::uint32_t>();
    reader.seek(kPlaceableHeaderSize + kMetafileHeaderSize);
    // Without this test the subtraction below would wrap round to a huge unsigned length.
    if (size < kMetafileHeaderSize) return;
    const platform::ByteView records = reader.take(size - kMetafileHeaderSize);
    if (reader.failed()) return;
    // Bounds are stored only once the records have been read, as IsValid judges the picture by its
    // bounds alone.
    m_bounds = bounds;
    m_records.assign(records.begin(), records.end());
}

void CQvThumbMetafile::Draw(canvas::Surface& surface, const canvas::Rect& destination) const {
    const bool isOnBlack = QvApp().m_screenOptions.m_nBackground == kBackgroundBlack &&
                           surface.kind() != canvas::SurfaceKind::Printer;
    // isInputPending is handed over as a function, not called here, so the player can ask for
    // itself while it plays.
    QvPlayMetafile(surface, m_records, {m_bounds, destination, isOnBlack, isInputPending});
}

std::unique_ptr<CQvThumbPicture> QvLoadThumbnail(const std::string& path) {
    const StoredObject object = bestObjectOf(path);
    if (object.type != kBitmapObject && object.type != kMetafileObject) return nullptr;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(object.offset)) return nullptr;
    // Reading starts at the object's offset, so this may well return fewer bytes than asked for;
    // the constructors check the length they get.
    const QByteArray content = file.read(std::min(kLargestPicture, file.size()));
    const platform::ByteView bytes = platform::asBytes({content.begin(), content.end()});

    std::unique_ptr<CQvThumbPicture> picture;
    if (object.type == kBitmapObject) {
        picture = std::make_unique<CQvThumbDib>(bytes);
    } else {
        picture = std::make_unique<CQvThumbMetafile>(bytes);
    }
    return picture->IsValid() ? std::move(picture) : nullptr;
}
