/*
 * Reads the outlines of a font from text files into two maps, one by character code and one by
 * word. A Hershey file gives one line to each printable ASCII character, while a glyph source
 * builds one glyph a line from steps that may reuse glyphs stored before. The order of calls and
 * lines therefore counts: a reference finds only what was read earlier, and a later glyph of the
 * same name replaces the older one. Points are complex numbers, so shifting and scaling a stroke
 * is plain addition and multiplication.
 */
#include "data/fonts/glyph_source.h"

#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

namespace {

constexpr double kDegreesPerSegment = 15;
constexpr double kFullTurn = 360;

// A Hershey glyph is a line: a number, a count, then pairs of letters that are coordinates.
constexpr size_t kFirstPair = 8;
constexpr char kHersheyOrigin = 'R';
// Letters count downwards from R, while glyphs measure upwards from the baseline. The letter F
// lies 12 before R, so it becomes 9 + 12 = 21, the height of a capital; the ninth letter code
// after R becomes 0.
constexpr int kHersheyBaseline = 9;
constexpr std::string_view kHersheyPenUp = " R";

std::ifstream openFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    return file;
}

// The first pair holds the left and right edges, not a point: J and Z give a width of 90 - 74 =
// 16, and each x is then measured from J. The glyph starts with one empty stroke, so that back()
// is valid for the first point. A line too short for the edges makes at() throw.
Glyph hersheyGlyph(std::string_view line) {
    const int left = line.at(kFirstPair);
    Glyph glyph{double(line.at(kFirstPair + 1) - left), {{}}};
    for (size_t at = kFirstPair + 2; at + 1 < line.size(); at += 2) {
        if (line.substr(at).starts_with(kHersheyPenUp)) {
            glyph.strokes.emplace_back();
        } else {
            const int below = line[at + 1] - kHersheyOrigin;
            glyph.strokes.back().emplace_back(line[at] - left, kHersheyBaseline - below);
        }
    }
    return glyph;
}

// A single byte stands for itself, U+E9 gives 233, and a longer word gives nothing, which sends
// the glyph to the named parts. A prefix without hexadecimal digits makes stoi throw.
std::optional<int> characterNamed(const std::string& name) {
    constexpr std::string_view kPrefix = "U+";
    constexpr int kHexadecimal = 16;
    if (name.size() == 1) return name.front();
    if (name.starts_with(kPrefix))
        return std::stoi(name.substr(kPrefix.size()), nullptr, kHexadecimal);
    return std::nullopt;
}

template <class T>
T read(std::istream& line) {
    T value{};
    if (!(line >> value)) throw std::runtime_error("a step lacks a value");
    return value;
}

Point readPoint(std::istream& line) {
    const auto x = read<double>(line);
    if (read<char>(line) != ',') throw std::runtime_error("a point lacks its comma");
    return {x, read<double>(line)};
}

// The points end with the line or at a letter, which begins the next step: "0,0 4,0 width 6"
// yields two points and leaves "width" unread.
Stroke readPoints(std::istream& line) {
    Stroke stroke;
    while (!line.eof() && !(line >> std::ws).eof() && !std::isalpha(line.peek())) {
        stroke.push_back(readPoint(line));
    }
    return stroke;
}

// Angles are in degrees, counterclockwise, and run from the smaller to the larger, so an arc
// across zero is written as 270 to 450. A circle has no angles in the source.
Stroke readArc(std::istream& line, bool isWhole) {
    const Point centre = readPoint(line);
    const auto radius = read<double>(line);
    const double from = isWhole ? 0 : read<double>(line);
    const double sweep = (isWhole ? kFullTurn : read<double>(line)) - from;
    // From 0 to 90 there are 90 / 15 = 6 segments and so 7 points; a circle has 24 segments, and
    // its last point meets its first.
    const int segments = int(std::ceil(sweep / kDegreesPerSegment));
    Stroke stroke;
    for (int i = 0; i <= segments; ++i) {
        const double degrees = from + sweep * i / segments;
        stroke.push_back(centre + std::polar(radius, degrees / kFullTurn * 2 * std::numbers::pi));
    }
    return stroke;
}

// Works on a copy of each stroke, so the stored part stays as it was. The width of the receiving
// glyph does not change.
void put(Glyph& glyph, const Glyph& part, Point start, double scale) {
    for (Stroke stroke : part.strokes) {
        for (Point& point : stroke) point = start + point * scale;
        glyph.strokes.push_back(std::move(stroke));
    }
}

}  // namespace

void GlyphSource::readHershey(const std::string& path) {
    std::ifstream file = openFile(path);
    std::string line;
    // Takes 95 lines, from the space to the tilde; further lines are ignored.
    for (int code = ' '; code <= '~'; ++code) {
        if (!std::getline(file, line)) throw std::runtime_error(path + " is too short");
        m_characters[code] = hersheyGlyph(line);
    }
}

void GlyphSource::readGlyphs(const std::string& path) {
    std::ifstream file = openFile(path);
    for (std::string text; std::getline(file, text);) {
        // A line for the character # itself has to name it U+23, or it would pass as a comment.
        if (text.empty() || text.starts_with('#')) continue;
        try {
            std::istringstream line(text);
            const auto name = read<std::string>(line);
            // The steps run before the result is stored, so a line may refer to its own name and
            // gets the glyph known until then.
            const Glyph glyph = readSteps(line);
            const std::optional<int> code = characterNamed(name);
            (code ? m_characters[*code] : m_parts[name]) = glyph;
        } catch (const std::exception& error) {
            throw std::runtime_error(path + ": " + text + ": " + error.what());
        }
    }
}

// An unknown name makes at() throw, and readGlyphs adds the path and the line to the error.
const Glyph& GlyphSource::readEarlierGlyph(std::istream& line) const {
    const auto name = read<std::string>(line);
    const std::optional<int> code = characterNamed(name);
    return code ? m_characters.at(*code) : m_parts.at(name);
}

Glyph GlyphSource::readSteps(std::istream& line) const {
    Glyph glyph;
    for (std::string step; line >> step;) {
        if (step == "width") {
            glyph.width = read<double>(line);
        } else if (step == "line") {
            glyph.strokes.push_back(readPoints(line));
        } else if (step == "arc" || step == "circle") {
            glyph.strokes.push_back(readArc(line, step == "circle"));
        } else if (step == "like") {
            // This replaces the width and strokes gathered so far, so it belongs before the steps
            // that add to them.
            glyph = readEarlierGlyph(line);
        } else if (step == "put") {
            const Glyph& part = readEarlierGlyph(line);
            // The point is read in a statement of its own, because the order in which arguments
            // are evaluated is not fixed.
            const Point start = readPoint(line);
            put(glyph, part, start, read<double>(line));
        } else if (step == "over") {
            const Glyph& part = readEarlierGlyph(line);
            // Centres the part: a width of 20 and a part of 8 put it at x = 6. The width must
            // therefore be set before this step.
            put(glyph, part, {(glyph.width - part.width) / 2, read<double>(line)}, 1);
        } else {
            throw std::runtime_error("unknown step " + step);
        }
    }
    return glyph;
}
