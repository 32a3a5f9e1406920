// Reads compiled shape files, big fonts and unifonts for the database's text.
//
// Its twin is viewengine/render/text/shx_font.cpp, which reads the same files for the view engine.
// Both split a definition with platform/system/shape_bytes.h. They differ where their callers do:
// this reader finds the body after the header's end mark, keeps a big font's hashed index and looks
// shapes up through it, derives the signs of the first shape-file version, and tells the user why a
// font was refused; the engine's reads its fixed offsets into one map of definitions that its font
// cache shares among text styles, and refuses a damaged font without a word.

#include "database/vectorize/fonts/shape_font.h"

#include <algorithm>

#include "database/runtime/code_page_text.h"
#include "database/runtime/escape_conversion.h"
#include "database/vectorize/fonts/font_messages.h"
#include "platform/system/shape_bytes.h"

namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteView;

constexpr std::string_view kShapesSignature = "Tessary-86 shapes";
constexpr std::string_view kUnifontSignature = "Tessary-86 unifont";
constexpr std::string_view kUnifontHeader = "Tessary-86 unifont 1.0\r\n\x1A";
// The search for the end mark starts at this offset, so an earlier byte of that value does not end
// the header.
constexpr size_t kLeastHeaderSize = 19;
constexpr char kHeaderEnd = '\x1A';

/// A text font or a symbol library.
class ShapeFile : public KxDbShapeFont {
public:
    explicit ShapeFile(Bytes file) : KxDbShapeFont(std::move(file)) {}

private:
    struct IndexEntry {
        uint16_t number;
        uint16_t length;
    };

    bool readBody(ByteReader& reader, const std::string& path) override {
        if (!readShapes(reader)) {
            KxDbFontMessages::kDamagedShapeFile.print(path.c_str());
            return false;
        }
        // Shape 0 alone decides between a text font and a symbol library. A library keeps the
        // default above and belowRatio.
        if (find(kInformationShape)) {
            takeFontInformation();
        } else {
            flags = kSymbolLibrary;
        }
        return true;
    }

    // Expects the first and last number, the count, the index of numbers and lengths, the shapes'
    // bytes in index order, and then "EOF". The bytes have no offsets of their own, so a wrong
    // length shifts all that follows.
    bool readShapes(ByteReader& reader) {
        constexpr std::string_view kTrailer = "EOF";
        firstShape = reader.read<uint16_t>();
        lastShape = reader.read<uint16_t>();
        std::vector<IndexEntry> index(reader.read<uint16_t>());
        // Braces fix the order of evaluation from left to right, so the number is read before the
        // length.
        for (IndexEntry& entry : index) entry = {reader.read<uint16_t>(), reader.read<uint16_t>()};
        if (index.empty()) return false;

        const std::map<int, int> derived = derivedShapes(index);
        // Signs can lie above the range in the header: with shape 127 in the index, 256 is derived
        // and a last number of 130 becomes 256.
        if (!derived.empty()) lastShape = std::max<int>(lastShape, derived.rbegin()->first);
        for (const IndexEntry& entry : index) {
            if (entry.number < firstShape || entry.number > lastShape) return false;
            // For a repeated number the first shape stays, but the bytes are taken all the same,
            // which keeps the reader in step.
            m_shapes.emplace(entry.number, reader.take(entry.length));
        }
        // Both numbers share the same bytes. The source is present, since derivedShapes picks it
        // from the index.
        for (const auto& [number, source] : derived) m_shapes[number] = m_shapes.at(source);
        // The mark is found here only if the lengths in the index add up to the bytes that were
        // passed.
        return platform::asText(reader.take(kTrailer.size())) == kTrailer;
    }

    /// The first version kept the three signs at one of two numbers of a code page.
    std::map<int, int> derivedShapes(const std::vector<IndexEntry>& index) const {
        constexpr size_t kVersionOffset = 18;
        constexpr struct {
            int number;
            int sources[2];
        } kSigns[] = {{kDegreeShape, {127, 248}},
                      {kPlusMinusShape, {128, 241}},
                      {kDiameterShape, {129, 237}}};

        std::map<int, int> sources;
        // The signature has 17 characters and a space follows, so the version starts at 18. The
        // header's end mark was found at 19 or later, so substr stays within the file.
        if (!platform::asText(m_file).substr(kVersionOffset).starts_with("1.0")) return sources;
        for (const IndexEntry& entry : index) {
            for (const auto& sign : kSigns) {
                if (std::ranges::count(sign.sources, entry.number))
                    sources[sign.number] = entry.number;
            }
        }
        return sources;
    }
};

/// The further glyphs of a double-byte character set, behind a hashed index.
class BigFont : public KxDbShapeFont {
public:
    explicit BigFont(Bytes file) : KxDbShapeFont(std::move(file)) {}

    // Cuts the shape from the file at each call, as only the index is unpacked at load. m_shapes
    // stays empty for a big font, so numberOf answers 0. A slot that points past the end of the
    // file gives no shape.
    std::optional<KxDbShapeDefinition> find(int number) const override {
        const Slot* slot = shseek(number);
        if (!slot) return std::nullopt;

        ByteReader reader(m_file);
        reader.seek(slot->offset);
        const ByteView bytes = reader.take(slot->length);
        if (reader.failed()) return std::nullopt;
        return KxDbShapeDefinition(bytes);
    }

    bool isLeadByte(uint8_t byte) const override { return m_leadBytes[byte]; }

private:
    struct Slot {
        uint16_t number;
        uint16_t length;
        uint32_t offset;  ///< 0 in an empty slot
    };

    const Slot* shseek(int number) const {
        // The hash is the number with its two bytes exchanged: 0x8140 becomes 0x4081, or 16513,
        // and in a table of 100 slots the search starts at slot 13.
        const size_t start = static_cast<uint16_t>(number << 8 | number >> 8);
        // The count of probes ends the search in a table without an empty slot, and keeps an empty
        // table from a division by zero.
        for (size_t probe = 0; probe < m_slots.size(); ++probe) {
            const Slot& slot = m_slots[(start + probe) % m_slots.size()];
            // An empty slot ends the run of colliding entries, so the number cannot stand further
            // on.
            if (slot.offset == 0) break;
            if (slot.number == number) return &slot;
        }
        return nullptr;
    }

    bool readBody(ByteReader& reader, const std::string& path) override {
        reader.skip(sizeof(uint16_t));
        m_slots.resize(reader.read<uint16_t>());
        for (int ranges = reader.read<uint16_t>(); ranges > 0; --ranges) {
            const size_t first = reader.read<uint16_t>();
            // Cut to 255, because bitset::set throws for a position outside its 256 bits. A range
            // whose first byte is larger than its last marks nothing.
            const size_t last = std::min<size_t>(reader.read<uint16_t>(), UINT8_MAX);
            for (size_t byte = first; byte <= last; ++byte) m_leadBytes.set(byte);
        }
        for (Slot& slot : m_slots) {
            slot = {reader.read<uint16_t>(), reader.read<uint16_t>(), reader.read<uint32_t>()};
        }

        // A whole index without shape 0 gets a message of its own. A file that ends too early, or
        // whose shape 0 lies outside it, is reported as damaged below.
        if (!reader.failed() && !shseek(kInformationShape)) {
            KxDbFontMessages::kNoFontInformation.print(path.c_str());
            return false;
        }
        if (reader.failed() || !find(kInformationShape)) {
            KxDbFontMessages::kDamagedBigFont.print(path.c_str());
            return false;
        }
        takeFontInformation();
        // Replaces the flags that takeFontInformation has just set, where bit 0 of the modes would
        // hide bit 1. With modes 3 the result is kBig and kDualOrientation, 0x0C.
        flags = kBig | (informationByte(kModes) & 0x02 ? kDualOrientation : 0);
        return true;
    }

    std::vector<Slot> m_slots;
    std::bitset<UINT8_MAX + 1> m_leadBytes;
};

}  // namespace

// Name and commands are views into the font's bytes, so a definition must not be kept longer than
// its font.
KxDbShapeDefinition::KxDbShapeDefinition(ByteView bytes) {
    const platform::shape::Definition definition = platform::shape::splitDefinition(bytes);
    name = definition.name;
    commands = definition.commands;
}

std::shared_ptr<KxDbShapeFont> KxDbShapeFont::read(Bytes file, const std::string& path) {
    const std::string_view text = platform::asText(file);
    // Kept as an index, since the bytes are moved into the font before the reader is placed behind
    // the mark.
    const size_t headerEnd = text.find(kHeaderEnd, kLeastHeaderSize);
    if (headerEnd == std::string_view::npos) {
        KxDbFontMessages::kNoShapeFile.print(path.c_str());
        return nullptr;
    }

    std::shared_ptr<KxDbShapeFont> font;
    if (text.starts_with(kShapesSignature)) {
        font = std::make_shared<ShapeFile>(std::move(file));
    } else if (text.starts_with(kUnifontSignature)) {
        font = std::make_shared<KxDbUnifont>(std::move(file));
    } else {
        // Whatever has an end mark but neither signature is tried as a big font, and readBody has
        // to refuse it if it is none.
        font = std::make_shared<BigFont>(std::move(file));
    }
    // Reads from the font's own copy, so the views that readBody stores last as long as the font.
    ByteReader reader(font->m_file);
    reader.seek(headerEnd + 1);
    return font->readBody(reader, path) ? font : nullptr;
}

std::optional<KxDbShapeDefinition> KxDbShapeFont::find(int number) const {
    const auto found = m_shapes.find(number);
    if (found == m_shapes.end()) return std::nullopt;
    return KxDbShapeDefinition(found->second);
}

int KxDbShapeFont::numberOf(std::string_view shapeName) const {
    // The index of names is built at the first call. Its keys are views into the font's bytes, and
    // case does not count in them.
    if (m_numbers.empty()) {
        for (const auto& [number, bytes] : m_shapes) {
            if (number == kInformationShape) continue;
            // An unordered map yields numbers in no fixed order, so the smaller one is kept at
            // each repetition: 132 and then 130 leaves 130. Shape 0 is left out, which frees 0 to
            // mean that there is none.
            int& lowest = m_numbers.emplace(KxDbShapeDefinition(bytes).name, number).first->second;
            lowest = std::min(lowest, number);
        }
    }
    const auto found = m_numbers.find(shapeName);
    return found == m_numbers.end() ? 0 : found->second;
}

uint8_t KxDbShapeFont::informationByte(InformationByte which) const {
    const auto information = find(kInformationShape);
    return information && which < information->commands.size() ? information->commands[which] : 0;
}

void KxDbShapeFont::takeFontInformation() {
    constexpr double kDefaultAbove = 8;
    // A height of 0 becomes 8, which also keeps the next line from dividing by zero. Bytes 21 and
    // 7 give a height of 21 and a ratio of one third.
    above = informationByte(kAbove) ? informationByte(kAbove) : kDefaultAbove;
    belowRatio = informationByte(kBelow) / above;

    const uint8_t modes = informationByte(kModes);
    // Bit 0 goes before bit 1, so modes 3 sets kModeBit0 only. The flags are added to those
    // present, so a caller must assign its own first.
    if (modes & 0x01) {
        flags |= kModeBit0;
    } else if (modes & 0x02) {
        flags |= kDualOrientation;
    }
}

bool KxDbUnifont::readBody(ByteReader& reader, const std::string& path) {
    // KxDbShapeFont::read has compared only the signature; this includes the version. It also
    // makes the mark found there the header's own at index 24, so the records start at 25.
    if (!platform::asText(m_file).starts_with(kUnifontHeader)) {
        KxDbFontMessages::kNoShapeFile.print(path.c_str());
        return false;
    }
    for (int records = reader.read<uint16_t>(); records > 0; --records) {
        const int number = reader.read<uint16_t>();
        const ByteView bytes = reader.take(reader.read<uint16_t>());
        // Leaves before a record that was cut short is stored; the test after the loop then
        // refuses the font.
        if (reader.failed()) break;
        // A repeated number is reported, but the first glyph stays and loading goes on.
        if (!m_shapes.emplace(number, bytes).second)
            KxDbFontMessages::kDuplicateGlyph.print(number);
        // Glyph 0x8140 marks 0x81, which isLeadByte later consults.
        m_usedHighBytes.set(number >> 8);
    }
    if (reader.failed()) {
        KxDbFontMessages::kDamagedShapeFile.print(path.c_str());
        return false;
    }

    flags = kUnicode;
    // Needs the glyphs, as the encoding is the fourth command byte of shape 0. Without that byte
    // it is 0, kUnicodeText.
    m_encoding = Encoding(informationByte(kEncoding));
    if (coversCodePage()) {
        takeFontInformation();
        return true;
    }
    flags |= kSymbolLibrary;
    // Starts at the largest number so that the first glyph lowers it; the range is found by going
    // through the glyphs.
    firstShape = UINT16_MAX;
    for (const auto& [number, bytes] : m_shapes) {
        firstShape = std::min<int>(firstShape, number);
        lastShape = std::max<int>(lastShape, number);
    }
    return true;
}

bool KxDbUnifont::isLeadByte(uint8_t byte) const {
    // Byte 0 is excluded because glyphs below 256 mark it as a high byte, though they are
    // single-byte characters.
    return m_encoding == kPackedDoubleBytes && byte != 0 && m_usedHighBytes[byte];
}

std::optional<int> KxDbUnifont::glyphNumber(int character) const {
    // In the other encodings the character's code is itself the glyph number.
    if (m_encoding != kUnicodeText) return character;
    return kxdbDrawingCharacter(character);
}

bool KxDbUnifont::hasGlyph(int character) const {
    // Codes up to 255 are looked up as they stand, without the code page; only larger ones are
    // converted, and one that cannot be converted has no glyph.
    const std::optional<int> number = character > UINT8_MAX ? glyphNumber(character) : character;
    return number && find(*number);
}

std::optional<char16_t> kxdbDrawingCharacter(int code) {
    // Codes 0 to 127 need no code page, so they are converted even when its tables cannot be had.
    if (code >= 0 && code <= INT8_MAX) return static_cast<char16_t>(code);
    const platform::CodePage* page = kxdbCodePageTables(codePageNumber(currentCodePage()));
    // Checked before the cast, which would otherwise cut a larger code to 16 bits and look up a
    // different character.
    if (!page || code < 0 || code > UINT16_MAX) return std::nullopt;
    return page->characterOf(static_cast<uint16_t>(code));
}
