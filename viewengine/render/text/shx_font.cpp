// Reads compiled shape files, big fonts and unifonts for the view engine's font cache.
//
// Its twin is database/vectorize/fonts/shape_font.cpp, which reads the same files for the database.
// Both split a definition with platform/system/shape_bytes.h. They differ where their callers do:
// this reader takes each kind's counts at fixed offsets into one map of definitions, which the
// cache shares among text styles, and refuses a damaged font without a word; the database's finds
// the body after the header's end mark, keeps a big font's hashed index, derives the signs of the
// first shape-file version and says why a font was refused.

#include "viewengine/render/text/shx_font.h"

#include "platform/system/ascii.h"

using platform::ByteReader;
using platform::ByteView;

namespace tarvos {
namespace {

constexpr std::string_view kUnicodeSignature = "Tessary-86 unifont";
constexpr std::string_view kShapes11Signature = "Tessary-86 shapes 1.1";

constexpr size_t kShapeCountOffset = 28;
constexpr size_t kUnicodeCountOffset = 25;
constexpr size_t kBigCountOffset = 27;
constexpr size_t kShapeEntrySize = 4;
constexpr size_t kMaxDefinitionSize = 4096;

constexpr int kInformationShape = 0;
constexpr int kDualOrientation = 2;

FontInformation informationOf(const ShapeDefinition& definition) {
    ByteReader reader(definition.commands);
    const int above = reader.read<uint8_t>();
    reader.skip(1);  // the descent
    const int modes = reader.read<uint8_t>();
    const int width = reader.read<uint8_t>();
    return {std::max(above, 1), std::max(width, 1), modes == kDualOrientation};
}

FontKind kindOf(std::string_view content) {
    if (platform::startsWithNoCase(content, kUnicodeSignature)) return FontKind::Unicode;
    return platform::startsWithNoCase(content, kShapes11Signature) ? FontKind::Shapes11
                                                                   : FontKind::Shapes10;
}

bool takeDefinition(ShxFont& font, int number, size_t length, ByteReader& reader) {
    const ByteView bytes = reader.take(length);
    if (reader.failed() || length > kMaxDefinitionSize) return false;
    if (number == kInformationShape) {
        font.information = informationOf(platform::shape::splitDefinition(bytes));
    } else {
        font.definitions.emplace(number, platform::shape::splitDefinition(bytes));
    }
    return true;
}

/// `index` holds each shape's number and length, and `body` its definition. They may be one reader.
bool takeDefinitions(ShxFont& font, int count, ByteReader& index, ByteReader& body) {
    for (int i = 0; i < count; ++i) {
        const int number = index.read<uint16_t>();
        const size_t length = index.read<uint16_t>();
        if (!takeDefinition(font, number, length, body)) return false;
    }
    return count > 0;
}

bool readShapes(ShxFont& font) {
    ByteReader reader(font.content);
    reader.seek(kShapeCountOffset);
    const int count = reader.read<uint16_t>();
    ByteReader index(reader.take(count * kShapeEntrySize));
    return takeDefinitions(font, count, index, reader);
}

bool readUnicodeFont(ShxFont& font) {
    ByteReader reader(font.content);
    reader.seek(kUnicodeCountOffset);
    const int count = reader.read<uint16_t>();
    return takeDefinitions(font, count, reader, reader);
}

bool readBigFont(ShxFont& font) {
    ByteReader index(font.content);
    index.seek(kBigCountOffset);
    const int count = index.read<uint16_t>();
    font.escapeRanges.resize(index.read<uint16_t>());
    for (EscapeRange& range : font.escapeRanges) {
        range.first = index.read<uint16_t>();
        range.last = index.read<uint16_t>();
    }

    for (int i = 0; i < count; ++i) {
        const int code = index.read<uint16_t>();
        const size_t length = index.read<uint16_t>();
        ByteReader body(font.content);
        body.seek(index.read<uint32_t>());
        const bool isInformation = i == 0;
        const bool isEmptySlot = code == 0 && !isInformation;
        if (isEmptySlot) continue;
        if (!takeDefinition(font, isInformation ? kInformationShape : code, length, body))
            return false;
    }
    return count > 0 && !index.failed();
}

void indexFirstDefinitions(ShxFont& font) {
    for (const auto& [number, definition] : font.definitions) {
        if (number >= kDirectCodes) break;
        if (number >= 0) font.firstDefinitions[number] = &definition;
    }
}

std::unique_ptr<ShxFont> newFont(platform::Bytes content) {
    static uint64_t lastSerial = 0;
    auto font = std::make_unique<ShxFont>();
    font->serial = ++lastSerial;
    font->content = std::move(content);
    font->kind = kindOf(platform::asText(font->content));
    return font;
}

}  // namespace

std::unique_ptr<ShxFont> dwgShxReadFile(platform::Bytes content) {
    auto font = newFont(std::move(content));
    const bool isUnicode = platform::asText(font->content).starts_with(kUnicodeSignature);
    const bool isSound = isUnicode ? readUnicodeFont(*font) : readShapes(*font);
    if (!isSound) return nullptr;
    indexFirstDefinitions(*font);
    return font;
}

std::unique_ptr<ShxFont> dwgShxReadBigFont(platform::Bytes content) {
    auto font = newFont(std::move(content));
    font->isBig = true;
    if (!readBigFont(*font)) return nullptr;
    indexFirstDefinitions(*font);
    return font;
}

const ShapeDefinition* viewShxGetDef(const ShxFont& font, int code) {
    if (code >= 0 && code < kDirectCodes) return font.firstDefinitions[code];
    const auto found = font.definitions.find(code);
    return found == font.definitions.end() ? nullptr : &found->second;
}

std::optional<int> dwgShapeFindInFont(const ShxFont& font, std::string_view name) {
    for (const auto& [number, definition] : font.definitions) {
        if (platform::equalNoCase(definition.name, name)) return number;
    }
    return std::nullopt;
}

}  // namespace tarvos
