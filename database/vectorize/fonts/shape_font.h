#pragma once

#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/system/ascii.h"
#include "platform/system/bytes.h"

/// One shape, within the bytes of its font.
struct KxDbShapeDefinition {
    explicit KxDbShapeDefinition(platform::ByteView bytes);

    std::string_view name;
    platform::ByteView commands;  ///< empty if the name has no end
};

/// A compiled shape file of any kind, held in memory.
class KxDbShapeFont {
public:
    enum Flag {
        kSymbolLibrary = 0x01,
        kModeBit0 = 0x02,
        kDualOrientation = 0x04,
        kBig = 0x08,
        kUnicode = 0x10,
    };

    /// Shape 0 describes a text font.
    static constexpr int kInformationShape = 0;
    // The shapes of the signs that have a "%%" sequence.
    static constexpr int kDegreeShape = 256;
    static constexpr int kPlusMinusShape = 257;
    static constexpr int kDiameterShape = 258;

    /// Null, after a message that names `path`, for a file that is damaged or no font.
    static std::shared_ptr<KxDbShapeFont> read(platform::Bytes file, const std::string& path);

    virtual ~KxDbShapeFont() = default;
    KxDbShapeFont(const KxDbShapeFont&) = delete;
    KxDbShapeFont& operator=(const KxDbShapeFont&) = delete;

    virtual std::optional<KxDbShapeDefinition> find(int number) const;
    /// Whether the byte and the one after it make one character.
    virtual bool isLeadByte(uint8_t /*byte*/) const { return false; }
    /// The lowest number of a shape with that name, or 0.
    int numberOf(std::string_view shapeName) const;

    bool isSymbolLibrary() const { return flags & kSymbolLibrary; }
    bool isBig() const { return flags & kBig; }
    bool isUnicode() const { return flags & kUnicode; }

    /// Under which it was loaded, with an extension.
    std::string name;
    int flags = 0;
    /// The height of capitals, in the units of the shapes, and the descent as a part of it.
    double above = 1;
    double belowRatio = 0;
    uint16_t firstShape = 0;
    uint16_t lastShape = 0;

protected:
    explicit KxDbShapeFont(platform::Bytes file) : m_file(std::move(file)) {}

    /// Reads what follows the header text.
    virtual bool readBody(platform::ByteReader& reader, const std::string& path) = 0;

    enum InformationByte { kAbove, kBelow, kModes, kEncoding };
    /// 0 if there is none.
    uint8_t informationByte(InformationByte which) const;
    void takeFontInformation();

    platform::Bytes m_file;
    std::unordered_map<int, platform::ByteView> m_shapes;

private:
    mutable std::map<std::string_view, int, platform::LessNoCase> m_numbers;
};

/// A font whose glyphs have 16-bit codes.
class KxDbUnifont : public KxDbShapeFont {
public:
    enum Encoding : uint8_t { kUnicodeText = 0, kPackedDoubleBytes = 1, kSymbols = 2 };

    explicit KxDbUnifont(platform::Bytes file) : KxDbShapeFont(std::move(file)) {}

    bool isLeadByte(uint8_t byte) const override;

    Encoding encoding() const { return m_encoding; }
    bool coversCodePage() const { return m_encoding != kSymbols; }
    /// The number of the glyph for a character of one or two bytes, if it can be converted.
    std::optional<int> glyphNumber(int character) const;
    bool hasGlyph(int character) const;

private:
    bool readBody(platform::ByteReader& reader, const std::string& path) override;

    Encoding m_encoding = kUnicodeText;
    std::bitset<UINT8_MAX + 1> m_usedHighBytes;
};

/// The Unicode of a character of one or two bytes in the code page of the drawing's texts.
std::optional<char16_t> kxdbDrawingCharacter(int code);
