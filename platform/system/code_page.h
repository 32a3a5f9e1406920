#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

/// A single-byte or double-byte character set, known by its number: 437, 850, 932, 1252 and so
/// on, 28591 to 28599 for ISO 8859-1 to 8859-9, 10000 for Mac Roman, 1361 for Johab, 20127 for
/// ASCII. In all of them the bytes below 128 are ASCII.
class CodePage {
public:
    static constexpr int kSystemNumber = 1252;
    static constexpr int kConsoleNumber = 437;

    /// Null for a number that this machine cannot convert. A page lives until the program ends.
    static const CodePage* find(int number);
    static const CodePage& system();

    int number() const { return m_number; }
    bool isDoubleByte() const { return !m_pairs.empty(); }
    bool isLeadByte(std::uint8_t byte) const { return m_isLead[byte]; }

    /// A code is one byte, or a lead byte times 256 plus its trail byte.
    std::optional<char16_t> characterOf(std::uint16_t code) const;
    std::optional<std::uint16_t> codeOf(char16_t character) const;

    /// What cannot be converted becomes U+FFFD on the way in, and `?` on the way out.
    std::u16string toWide(std::string_view text) const;
    std::string fromWide(std::u16string_view text) const;
    std::string toUtf8(std::string_view text) const;
    std::string fromUtf8(std::string_view text) const;

    /// The text in the other case, as far as this page has the letters; its length stays.
    std::string upperCased(std::string_view text) const;
    std::string lowerCased(std::string_view text) const;

    /// Negative, zero or positive, in the order of a dictionary: signs before digits before
    /// letters; accents, and then case (small first), only decide between texts otherwise equal.
    int collate(std::string_view a, std::string_view b) const;

private:
    static constexpr std::size_t kByteValues = 256;
    using ByteMap = std::array<char, kByteValues>;

    explicit CodePage(int number) : m_number(number) {}
    bool buildTables();
    void buildCaseMaps();
    void buildCollation();
    std::string mapped(std::string_view text, const ByteMap& map) const;

    int m_number;
    std::array<std::optional<char16_t>, kByteValues> m_singles{};
    std::array<bool, kByteValues> m_isLead{};
    std::unordered_map<std::uint16_t, char16_t> m_pairs;
    std::unordered_map<char16_t, std::uint16_t> m_codes;
    ByteMap m_upper{};
    ByteMap m_lower{};
    std::array<int, kByteValues> m_letterRank{};
};

/// Between UTF-8 and wide text. What is malformed becomes U+FFFD.
std::u16string utf8ToWide(std::string_view text);
std::string wideToUtf8(std::u16string_view text);

/// The unaccented letter under a Latin-1 letter; any other character is itself.
char16_t baseLetter(char16_t character);

}  // namespace platform
