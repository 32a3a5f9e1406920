#include "database/runtime/font_names.h"

#include <optional>

#include "database/runtime/font_catalog.h"
#include "database/runtime/locale_info.h"
#include "platform/system/code_page.h"
#include "platform/system/files.h"

namespace {

using platform::ByteReader;

constexpr int kEnglish = KxFontCatalog::kUSEnglishLocale;
constexpr size_t kTagSize = 4;
constexpr size_t kFontCountField = 8;
constexpr size_t kOffsetTableSize = 12;
constexpr uint16_t kNamePlatform = 3;
constexpr uint16_t kWideEncoding = 1;
constexpr uint16_t kNativeEncoding = 4;
constexpr uint16_t kFamilyNameId = 1;

std::optional<size_t> findNamingTable(ByteReader reader, int fontIndex) {
    size_t font = 0;
    if (fontIndex > 0) {
        reader.seek(kFontCountField + sizeof(uint32_t) * fontIndex);
        font = reader.readBigEndian<uint32_t>();
    }
    reader.seek(font + kTagSize);
    const int tableCount = reader.readBigEndian<uint16_t>();
    reader.seek(font + kOffsetTableSize);
    for (int i = 0; i < tableCount && !reader.failed(); ++i) {
        const bool isNaming = platform::asText(reader.take(kTagSize)) == "name";
        reader.skip(sizeof(uint32_t));  // the checksum
        const uint32_t offset = reader.readBigEndian<uint32_t>();
        reader.skip(sizeof(uint32_t));  // the length
        if (isNaming) return offset;
    }
    return std::nullopt;
}

std::string decodeName(platform::ByteView bytes, uint16_t encoding) {
    if (encoding == kNativeEncoding) return std::string(platform::asText(bytes)).c_str();
    std::u16string wide;
    for (ByteReader reader(bytes); reader.remaining() >= sizeof(char16_t);)
        wide += reader.readBigEndian<uint16_t>();
    return kxdbLocaleInfo().page().fromWide(wide).c_str();
}

/// The index of the font that has this local name, or -1.
int findInCollection(platform::ByteView file, const std::string& face, uint16_t language) {
    ByteReader reader(file);
    reader.seek(kFontCountField);
    const size_t count =
        std::min<size_t>(reader.readBigEndian<uint32_t>(), file.size() / sizeof(uint32_t));
    for (int index = 1; static_cast<size_t>(index) <= count; ++index) {
        std::string name;
        if (readFamilyName(file, index, language, name) && name == face) return index;
    }
    return -1;
}

}  // namespace

bool readFamilyName(platform::ByteView file, int fontIndex, int language, std::string& name) {
    ByteReader reader(file);
    const std::optional<size_t> table =
        fontIndex < 0 ? std::nullopt : findNamingTable(reader, fontIndex);
    if (!table) return false;
    reader.seek(*table + sizeof(uint16_t));
    const int recordCount = reader.readBigEndian<uint16_t>();
    const size_t storage = *table + reader.readBigEndian<uint16_t>();
    const auto nextWord = [&reader] { return reader.readBigEndian<uint16_t>(); };
    for (int i = 0; i < recordCount && !reader.failed(); ++i) {
        const struct {
            uint16_t platform, encoding, language, id, length, offset;
        } record = {nextWord(), nextWord(), nextWord(), nextWord(), nextWord(), nextWord()};
        const bool isWanted =
            record.platform == kNamePlatform && record.language == language &&
            record.id == kFamilyNameId &&
            (record.encoding == kWideEncoding || record.encoding == kNativeEncoding);
        if (!isWanted) continue;
        reader.seek(storage + record.offset);
        const platform::ByteView bytes = reader.take(record.length);
        if (!reader.failed()) name = decodeName(bytes, record.encoding);
        return !reader.failed();
    }
    return false;
}

bool englishFaceFromFile(const std::string& path, std::string& face, int locale) {
    if (locale == kEnglish) return true;
    const std::optional<platform::Bytes> file = platform::readFile(path);
    if (!file) return false;

    const std::string verticalMark = face.starts_with('@') ? "@" : "";
    int index = 0;
    if (platform::asText(*file).starts_with("ttcf")) {
        index = findInCollection(*file, face.substr(verticalMark.size()),
                                 static_cast<uint16_t>(locale));
    }
    std::string english;
    if (!readFamilyName(*file, index, kEnglish, english)) return false;
    face = verticalMark + english;
    return true;
}
