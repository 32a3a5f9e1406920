// make_font [--symbols] FONT HERSHEY-FONT GLYPH-SOURCE...: writes a Unicode shape font, or with
// --symbols a library of the glyphs that are named by a word, as shapes 1, 2, ... in the order of
// their names.

#include <cctype>
#include <cstdio>
#include <string_view>

#include "data/fonts/glyph_source.h"
#include "platform/system/files.h"
#include "platform/system/shape_bytes.h"

using namespace platform::shape;
using platform::Bytes;

namespace {

constexpr std::string_view kSignature = "Tessary-86 unifont 1.0\r\n\x1A";
constexpr std::string_view kFontName = "Brisca, from the fonts of Dr. A. V. Hershey";
/// The font's units for each of the sources', so that curves stay round.
constexpr int kScale = 4;
constexpr int kDualOrientation = 2;
/// Between two characters of a column.
constexpr double kVerticalGap = 14;

/// The commands of one character.
class ShapeWriter {
public:
    explicit ShapeWriter(const Glyph& glyph) {
        // A vertical text hangs each character from the middle of its top.
        m_bytes.push_back(kPenUp);
        moveIfVertical({-glyph.width / 2, -GlyphSource::kCapitalHeight});
        for (const Stroke& stroke : glyph.strokes) addStroke(stroke);
        goThrough({{glyph.width, 0}});
        moveIfVertical({-glyph.width / 2, -kVerticalGap});
        m_bytes.push_back(kEnd);
    }

    const Bytes& bytes() const { return m_bytes; }

private:
    static Point rounded(Point point) {
        return {std::round(point.real()), std::round(point.imag())};
    }

    /// A step of whole units, in as many pieces as it takes to fit each into two bytes.
    static std::vector<Point> piecesOf(Point step) {
        const double longest = std::max(std::abs(step.real()), std::abs(step.imag()));
        std::vector<Point> pieces;
        for (double left = std::ceil(longest / INT8_MAX); left > 0; --left) {
            pieces.push_back(rounded(step / left));
            step -= pieces.back();
        }
        return pieces;
    }

    void addPair(Point step) {
        platform::appendLittle(m_bytes, static_cast<int8_t>(step.real()));
        platform::appendLittle(m_bytes, static_cast<int8_t>(step.imag()));
    }

    void moveIfVertical(Point step) {
        for (const Point piece : piecesOf(rounded(step * double(kScale)))) {
            m_bytes.push_back(kIfVertical);
            m_bytes.push_back(kDisplacement);
            addPair(piece);
        }
    }

    void goThrough(const Stroke& points) {
        m_bytes.push_back(kDisplacements);
        for (const Point point : points) {
            const Point target = rounded(point * double(kScale));
            for (const Point piece : piecesOf(target - m_pen)) addPair(piece);
            m_pen = target;
        }
        addPair({});
    }

    void addStroke(const Stroke& stroke) {
        if (stroke.empty()) return;
        goThrough({stroke.front()});
        m_bytes.push_back(kPenDown);
        goThrough(stroke);
        m_bytes.push_back(kPenUp);
    }

    Bytes m_bytes;
    Point m_pen;
};

void addRecord(Bytes& file, int number, std::string_view name, const Bytes& commands) {
    platform::appendLittle(file, static_cast<uint16_t>(number));
    platform::appendLittle(file, static_cast<uint16_t>(name.size() + 1 + commands.size()));
    file.insert(file.end(), name.begin(), name.end());
    file.push_back('\0');
    file.insert(file.end(), commands.begin(), commands.end());
}

enum Encoding : uint8_t { kUnicodeText = 0, kSymbols = 2 };

/// A capital's height in the font's units.
constexpr uint8_t kCapitalUnits = GlyphSource::kCapitalHeight * kScale;
constexpr uint8_t kDescentUnits = GlyphSource::kDescent * kScale;

/// Shape 0 describes the font: how many units a capital stands above the baseline and hangs
/// below it.
Bytes startFile(size_t shapes, uint8_t above, uint8_t below, uint8_t modes, Encoding encoding) {
    constexpr uint8_t kMayBeEmbedded = 0;
    Bytes file(kSignature.begin(), kSignature.end());
    platform::appendLittle(file, static_cast<uint16_t>(shapes + 1));
    addRecord(file, 0, kFontName, {above, below, modes, encoding, kMayBeEmbedded, kEnd});
    return file;
}

/// A symbol library has no height of its own: one unit of a symbol is the size of the shape
/// that places it. So a symbol, written in the font's units, divides its vectors by a capital's
/// height first, and gives the scale back at its end for a symbol that calls it.
Bytes symbolCommands(const Glyph& glyph) {
    Bytes commands{kDivideScale, kCapitalUnits};
    const ShapeWriter writer(glyph);
    const Bytes& strokes = writer.bytes();
    commands.insert(commands.end(), strokes.begin(), strokes.end() - 1);
    commands.insert(commands.end(), {kMultiplyScale, kCapitalUnits, kEnd});
    return commands;
}

Bytes fontFile(const std::map<int, Glyph>& characters) {
    Bytes file =
        startFile(characters.size(), kCapitalUnits, kDescentUnits, kDualOrientation, kUnicodeText);
    for (const auto& [code, glyph] : characters)
        addRecord(file, code, "", ShapeWriter(glyph).bytes());
    return file;
}

Bytes symbolFile(const std::map<std::string, Glyph>& parts) {
    constexpr uint8_t kAcrossOnly = 0;
    constexpr uint8_t kUnitAbove = 1;
    constexpr uint8_t kNoneBelow = 0;
    Bytes file = startFile(parts.size(), kUnitAbove, kNoneBelow, kAcrossOnly, kSymbols);
    int number = 0;
    for (const auto& [word, glyph] : parts) {
        std::string name = word;
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        addRecord(file, ++number, name, symbolCommands(glyph));
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kSymbolsSwitch = "--symbols";
    const bool makesSymbols = argc > 1 && argv[1] == kSymbolsSwitch;
    const int font = makesSymbols ? 2 : 1;
    const int firstSource = font + 2;
    try {
        if (argc < firstSource)
            throw std::runtime_error("give a font, a Hershey font and glyph sources");
        GlyphSource source;
        source.readHershey(argv[font + 1]);
        for (int i = firstSource; i < argc; ++i) source.readGlyphs(argv[i]);
        const Bytes file =
            makesSymbols ? symbolFile(source.parts()) : fontFile(source.characters());
        if (const std::error_code error = platform::replaceFile(argv[font], file)) {
            throw std::system_error(error, argv[font]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_font: %s\n", error.what());
        return 1;
    }
    return 0;
}
