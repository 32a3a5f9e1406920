/*
 * Turns a code page number into lookup tables by letting iconv decode each single byte, and each
 * byte pair that begins with a lead byte, then answers conversion, case and sorting questions from
 * those tables. The lookup by number builds a page on first request and keeps it under a lock. The
 * tables depend on one another: the case maps search the character codes, and the sort ranks are
 * taken from the lower-case map. Text goes between a page and UTF-8 by way of UTF-16, and the
 * UTF-8 step runs iconv directly.
 */
#include "platform/system/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/system/ascii.h"
#include "platform/system/bytes.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr unsigned kFirstNonAscii = 0x80;
constexpr int kBitsInByte = 8;
constexpr char kWideEncoding[] = "UTF-16LE";

bool isAscii(std::string_view text) {
    // The byte is taken as unsigned because a plain char may be signed, and a negative one would
    // pass as ASCII.
    return std::ranges::all_of(text, [](std::uint8_t byte) { return byte < kFirstNonAscii; });
}

// Numbers above 28590 and up to 28605 give the ISO part by subtraction: 28591 becomes ISO-8859-1
// and 28605 becomes ISO-8859-15. Numbers without a rule of their own get the CP prefix, as in
// CP1252.
std::string encodingName(int number) {
    constexpr int kMacRoman = 10000;
    constexpr int kAscii = 20127;
    constexpr int kBeforeFirstIso = 28590;
    constexpr int kLastIso = 28605;
    if (number == kMacRoman) return "MACINTOSH";
    if (number == kAscii) return "ASCII";
    if (number > kBeforeFirstIso && number <= kLastIso) {
        return "ISO-8859-" + std::to_string(number - kBeforeFirstIso);
    }
    return "CP" + std::to_string(number);
}

class Converter {
public:
    Converter(const char* from, const char* to) : m_state(iconv_open(to, from)) {}
    ~Converter() {
        if (isOpen()) iconv_close(m_state);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return m_state != reinterpret_cast<iconv_t>(-1); }

    /// Moves what can be converted from `input` to `output`. Answers 0 when that was all, EINVAL
    /// at a character that is cut short, and EILSEQ at one that is wrong.
    int convert(std::string_view& input, std::string& output) {
        // Room is four output bytes for each input byte. An ASCII byte needs two in UTF-16LE, and
        // a two-byte UTF-16 unit needs at most three in UTF-8.
        constexpr std::size_t kMaxGrowth = 4;
        const std::size_t start = output.size();
        std::size_t room = input.size() * kMaxGrowth;
        output.resize(start + room);

        char* source = const_cast<char*>(input.data());
        std::size_t left = input.size();
        char* target = output.data() + start;
        const bool failed = iconv(m_state, &source, &left, &target, &room) == std::size_t(-1);
        // The error is saved at once, since the next iconv call may overwrite errno.
        const int status = failed ? errno : 0;
        // Some pages hold a letter back in case an accent follows.
        iconv(m_state, nullptr, nullptr, &target, &room);

        // iconv has counted room down to the bytes it left unused. Two bytes of UTF-8 that make
        // one UTF-16 unit start with room for 8 and leave 6, so 2 stay.
        output.resize(output.size() - room);
        // The caller's view now begins at the first byte that was not converted, which is where
        // convertLeniently puts its replacement.
        input.remove_prefix(input.size() - left);
        return status;
    }

    /// Converts everything, putting `replacement` for each wrong unit of `unitSize` bytes.
    std::string convertLeniently(std::string_view input, std::size_t unitSize,
                                 std::string_view replacement) {
        std::string output;
        // Each round converts up to the next bad unit, replaces that unit and resumes after it. A
        // UTF-8 character cut short after two of its three bytes therefore gives two replacements,
        // one for each byte.
        while (!input.empty() && convert(input, output) != 0) {
            output += replacement;
            input.remove_prefix(std::min(unitSize, input.size()));
        }
        return output;
    }

private:
    iconv_t m_state;
};

struct Decoded {
    std::optional<char16_t> character;
    bool needsMore = false;
};

// A result counts as a character when it is exactly one UTF-16 unit. Bytes that decode to a
// surrogate pair or to several units give none.
Decoded decodeOne(Converter& converter, std::string_view bytes) {
    std::string wide;
    const int status = converter.convert(bytes, wide);
    if (status == 0 && wide.size() == sizeof(char16_t)) return {loadLittle<char16_t>(wide.data())};
    return {std::nullopt, status == EINVAL};
}

// Made once and passed explicitly to the character functions, so their answers do not follow the
// locale that the program has set.
locale_t unicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

/// Signs, then digits, then letters; a letter ranks with its unaccented small form.
int letterRank(char16_t smallForm) {
    // The span is larger than any char16_t, so the three classes cannot overlap: a hyphen ranks
    // 0x2D, the digit 5 ranks 0x10035, and both e and é rank 0x20065.
    constexpr int kClassSpan = 0x10000;
    const char16_t base = baseLetter(smallForm);
    if (base >= u'0' && base <= u'9') return kClassSpan + base;
    return iswalpha_l(base, unicodeLocale()) ? 2 * kClassSpan + base : base;
}

/// Compares two texts by a weight of each byte.
template <class Weight>
int compareBy(std::string_view a, std::string_view b, Weight weight) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int difference = weight(std::uint8_t(a[i])) - weight(std::uint8_t(b[i]));
        if (difference != 0) return difference;
    }
    // Where one text is the beginning of the other, the shorter sorts first.
    return (a.size() > b.size()) - (a.size() < b.size());
}

}  // namespace

const CodePage* CodePage::find(int number) {
    static std::mutex mutex;
    // The map is deliberately left undestroyed, so page pointers stay valid even while static
    // objects are torn down at exit.
    static auto& pages = *new std::map<int, std::unique_ptr<CodePage>>;
    // The lock is held during the build as well, so a second thread asking for the same number
    // waits for finished tables.
    const std::lock_guard lock(mutex);
    const auto [entry, isNew] = pages.try_emplace(number);
    if (isNew) {
        entry->second.reset(new CodePage(number));
        // A failed number keeps its null entry, and later requests get null without trying iconv
        // again.
        if (!entry->second->buildTables()) entry->second.reset();
    }
    return entry->second.get();
}

const CodePage& CodePage::system() {
    static const CodePage& page = *find(kSystemNumber);
    return page;
}

bool CodePage::buildTables() {
    Converter converter(encodingName(m_number).c_str(), kWideEncoding);
    if (!converter.isOpen()) return false;

    for (unsigned byte = 0; byte < kByteValues; ++byte) {
        const Decoded single = decodeOne(converter, std::string(1, char(byte)));
        // Bytes below 128 stand for themselves even if the converter would give one of them
        // another sign; codeOf relies on the same rule.
        m_singles[byte] = byte < kFirstNonAscii ? char16_t(byte) : single.character;
        m_isLead[byte] = byte >= kFirstNonAscii && single.needsMore;
        // emplace keeps the first entry, so a character with several codes is written with the
        // lowest single byte, or with a pair if no single byte has it.
        if (m_singles[byte]) m_codes.emplace(*m_singles[byte], byte);
    }
    for (unsigned lead = 0; lead < kByteValues; ++lead) {
        for (unsigned trail = 0; m_isLead[lead] && trail < kByteValues; ++trail) {
            const Decoded pair = decodeOne(converter, std::string{char(lead), char(trail)});
            if (!pair.character) continue;
            m_pairs.emplace(lead << kBitsInByte | trail, *pair.character);
            m_codes.emplace(*pair.character, lead << kBitsInByte | trail);
        }
    }
    // buildCaseMaps needs the finished singles and codes, and buildCollation needs the m_lower
    // that buildCaseMaps fills.
    buildCaseMaps();
    buildCollation();
    return true;
}

void CodePage::buildCaseMaps() {
    for (unsigned byte = 0; byte < kByteValues; ++byte) {
        const auto byteFor = [&](wint_t character) {
            const std::optional<std::uint16_t> code = codeOf(char16_t(character));
            // The byte stays as it is when it has no character, or when the other case is absent
            // from the page or takes two bytes. In page 437, é (0x82) becomes É (0x90), but á
            // (0xA0) stays because the page has no Á.
            return char(m_singles[byte] && code && *code < kByteValues ? *code : byte);
        };
        const char16_t character = m_singles[byte].value_or(0);
        m_upper[byte] = byteFor(towupper_l(character, unicodeLocale()));
        m_lower[byte] = byteFor(towlower_l(character, unicodeLocale()));
    }
}

void CodePage::buildCollation() {
    for (unsigned byte = 0; byte < kByteValues; ++byte) {
        const std::uint8_t small = m_lower[byte];
        // Ranking the small form makes a capital tie with its small letter. A byte without a
        // character is ranked as if its value were the character.
        m_letterRank[byte] = letterRank(m_singles[small].value_or(small));
    }
}

std::optional<char16_t> CodePage::characterOf(std::uint16_t code) const {
    if (code < kByteValues) return m_singles[code];
    const auto found = m_pairs.find(code);
    if (found == m_pairs.end()) return std::nullopt;
    return found->second;
}

std::optional<std::uint16_t> CodePage::codeOf(char16_t character) const {
    if (character < kFirstNonAscii) return character;
    const auto found = m_codes.find(character);
    if (found == m_codes.end()) return std::nullopt;
    return found->second;
}

std::u16string CodePage::toWide(std::string_view text) const {
    std::u16string wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint16_t code = std::uint8_t(text[i]);
        // A lead byte that ends the text has no trail byte. It is looked up alone, has no
        // character, and becomes U+FFFD.
        if (m_isLead[code] && i + 1 < text.size()) {
            code = std::uint16_t(code << kBitsInByte | std::uint8_t(text[++i]));
        }
        wide += characterOf(code).value_or(kReplacement);
    }
    return wide;
}

std::string CodePage::fromWide(std::u16string_view text) const {
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t character : text) {
        // Each UTF-16 unit is looked up separately, so a character stored as a surrogate pair
        // comes out as two question marks.
        const std::uint16_t code = codeOf(character).value_or('?');
        // A two-byte code is written lead byte first, matching how toWide puts it together: 0x82A0
        // gives 0x82, then 0xA0.
        if (code >= kByteValues) narrow += char(code >> kBitsInByte);
        narrow += char(code);
    }
    return narrow;
}

std::string CodePage::toUtf8(std::string_view text) const {
    return isAscii(text) ? std::string(text) : wideToUtf8(toWide(text));
}

std::string CodePage::fromUtf8(std::string_view text) const {
    return isAscii(text) ? std::string(text) : fromWide(utf8ToWide(text));
}

std::string CodePage::mapped(std::string_view text, const ByteMap& map) const {
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::uint8_t byte = result[i];
        result[i] = map[byte];
        // The trail byte is skipped because it may have the value of an ASCII letter. Mapping a
        // trail byte 0x61 to 0x41 would turn the pair into a different character.
        if (m_isLead[byte]) ++i;
    }
    return result;
}

std::string CodePage::upperCased(std::string_view text) const {
    return mapped(text, m_upper);
}

std::string CodePage::lowerCased(std::string_view text) const {
    return mapped(text, m_lower);
}

int CodePage::collate(std::string_view a, std::string_view b) const {
    const auto letter = [&](std::uint8_t byte) { return m_letterRank[byte]; };
    const auto accent = [&](std::uint8_t byte) { return int(std::uint8_t(m_lower[byte])); };
    const auto capital = [&](std::uint8_t byte) { return int(m_lower[byte] != char(byte)); };
    // Each pass runs over the whole text before the next may decide. Thus cote, côte and Côte tie
    // on letters, the accent puts cote first, and the capital puts Côte last. Differences in
    // length are settled in this first pass.
    if (const int order = compareBy(a, b, letter)) return order;
    if (const int order = compareBy(a, b, accent)) return order;
    return compareBy(a, b, capital);
}

std::u16string utf8ToWide(std::string_view text) {
    if (isAscii(text)) return {text.begin(), text.end()};
    // The replacement is U+FFFD as little-endian bytes, because it is added to output that is
    // already UTF-16LE.
    const std::string bytes =
        Converter("UTF-8", kWideEncoding).convertLeniently(text, 1, "\xFD\xFF");
    std::u16string wide(bytes.size() / sizeof(char16_t), 0);
    std::memcpy(wide.data(), bytes.data(), bytes.size());
    return wide;
}

std::string wideToUtf8(std::u16string_view text) {
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()),
                                 text.size() * sizeof(char16_t));
    // Skipping a whole two-byte unit keeps the rest of the text in step after an unpaired
    // surrogate.
    return Converter(kWideEncoding, "UTF-8").convertLeniently(bytes, sizeof(char16_t), "\uFFFD");
}

char16_t baseLetter(char16_t character) {
    constexpr std::u16string_view kAccented =
        u"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝŠŽŸàáâãäåçèéêëìíîïñòóôõöùúûüýšžÿ";
    constexpr std::u16string_view kPlain =
        u"AAAAAACEEEEIIIINOOOOOUUUUYSZYaaaaaaceeeeiiiinooooouuuuyszy";
    // The two strings are matched by position, so a letter added to one needs its partner at the
    // same place in the other. A letter that is not listed, such as ø, stays itself and ranks
    // after z.
    const std::size_t position = kAccented.find(character);
    return position == std::u16string_view::npos ? character : kPlain[position];
}

}  // namespace platform
