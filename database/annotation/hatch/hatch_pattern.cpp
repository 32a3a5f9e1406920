/*
 * Turns a pattern name into families of parallel lines: it works out what kind of pattern is
 * meant, reads the definition from a pattern file or builds it from angle and spacing, then scales
 * and turns what came from a file. Names are compared in upper case, without their style suffix.
 * setPattern drives the chain, asking kxdbHatchPatternKind first and kxdbLoadHatchPattern second,
 * each of which searches the files for itself; a name that fails in either leaves the pattern
 * fields alone. A process-wide flag tells whether the last load from files found a file at all.
 */
#include "database/annotation/hatch/hatch_pattern.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "database/annotation/hatch/hatch_impl.h"
#include "database/core/angles.h"
#include "database/include/resource_strings.h"
#include "database/runtime/environment.h"
#include "database/runtime/plain_text.h"
#include "geometry/foundation/constants.h"
#include "platform/system/paths.h"

namespace {

constexpr int kPatternKindKeywords = 18611;
constexpr int kStyleKeywords = 18612;
constexpr char kSolidKeyword[] = "Solid";
constexpr char kDefaultFileName[] = "kxdb.pat";
constexpr char kFileVariableSuffix[] = "Hatch";
constexpr char kUserPatternName[] = "_U";
/// The longest line of a pattern file, without its end of line.
constexpr size_t kMaxLineLength = 80;
constexpr int kMaxDashes = 6;
// Angle, base point x and y, then offset along and across the line; parseDefinition refuses a line
// with fewer.
constexpr int kLeadingFields = 5;

// The values are places counted from 1 in the keyword lists of the string resources, as
// kxdbMatchKeyword answers them, so they must follow the order of those lists.
enum KindKeyword { kSolidPlace = 1, kUserPlace = 2 };
enum StyleKeyword { kNormalPlace = 1, kOuterPlace = 2, kIgnorePlace = 3 };

// Written by filePattern alone, so loading a user-defined pattern leaves the last answer standing.
bool gPatternFileMissing = false;

std::string upper(std::string_view text) {
    std::string result(text);
    kxdbToUpper(result.data());
    return result;
}

std::string_view withoutPrefix(std::string_view name, char prefix) {
    if (!name.empty() && name.front() == prefix) name.remove_prefix(1);
    return name;
}

/// The name of a pattern without a style suffix.
std::string_view patternPart(std::string_view name) {
    return name.substr(0, name.find(','));
}

// Keywords ------------------------------------------------------------------------------------

struct Keyword {
    std::string word;
    std::string abbreviation;
    /// An abbreviation named after a comma that does not begin the keyword lies inside it, so it
    /// is no beginning of the keyword to be matched.
    bool isInside = false;

    bool isMatchedBy(const std::string& given) const {
        const std::string whole = upper(word);
        // For "eXit,X" only "X" and "EXIT" match; "EX" does not.
        if (isInside) return given == abbreviation || given == whole;
        // Comparing over the longer of the two lengths demands at least the abbreviation and lets
        // no wrong letter follow it. For "Solid" with the abbreviation S, "SOL" matches, "SX"
        // fails at its second letter and "SOLIDX" fails where the word has ended.
        const int length = int(std::max(given.size(), abbreviation.size()));
        return kxdbCompareString(given.c_str(), whole.c_str(), length) == 0;
    }
};

/// A keyword and the part of it that must be given; "Word,W" names the part itself.
Keyword keywordOf(std::string_view entry) {
    Keyword keyword;
    const size_t comma = entry.find(',');
    keyword.word = std::string(entry.substr(0, comma));
    if (comma != std::string_view::npos) {
        keyword.abbreviation = upper(entry.substr(comma + 1));
        keyword.isInside = !keyword.abbreviation.empty() &&
                           !upper(keyword.word).starts_with(keyword.abbreviation.front());
        return keyword;
    }
    const unsigned char first = keyword.word.empty() ? 0 : keyword.word.front();
    if (std::isupper(first) || std::isdigit(first)) {
        // The part before the first small letter or hyphen must be given: S for "Solid", 2P for
        // "2Point". A word that begins with a small letter must be given whole.
        const size_t end = keyword.word.find_first_of("abcdefghijklmnopqrstuvwxyz-");
        keyword.abbreviation = upper(keyword.word.substr(0, end));
    } else {
        keyword.abbreviation = upper(keyword.word);
    }
    return keyword;
}

std::vector<Keyword> keywordsOf(std::string_view list) {
    std::vector<Keyword> keywords;
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find(' ', start), list.size());
        // Runs of blanks make no entry, so they do not shift the places that are counted later.
        if (end > start) keywords.push_back(keywordOf(list.substr(start, end - start)));
        start = end + 1;
    }
    return keywords;
}

// The pattern file ------------------------------------------------------------------------------

/// Case does not count in a name that was upper-cased on its way here.
std::optional<std::filesystem::path> findInFolder(const std::filesystem::path& folder,
                                                  const std::string& name) {
    // With an error code, a folder that is missing or cannot be opened counts as one without the
    // file, and the search goes on.
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    // The exact spelling comes first, so it wins over names that differ from it only in case.
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    const std::string wanted = upper(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (upper(entry.path().filename().string()) == wanted && entry.is_regular_file(error))
            return entry.path();
    }
    return {};
}

/// In the current folder, then in those of PATH, then beside the program.
std::optional<std::filesystem::path> findPatternFile(const std::string& name) {
    if (name.empty()) return {};
    // A name with a slash is taken as a path: no folder is searched and its case counts.
    if (name.find('/') != std::string::npos) {
        std::error_code error;
        if (std::filesystem::is_regular_file(name, error)) return std::filesystem::path(name);
        return {};
    }
    if (auto found = findInFolder(".", name)) return found;
    const char* path = kxdbGetEnv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = std::min(rest.find(':'), rest.size());
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            if (auto found = findInFolder(std::string(folder), name)) return found;
        }
        // The last folder has no colon after it, so the step is limited to what is left. "/a::/b"
        // gives "/a", an empty entry that is skipped, and "/b".
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return findInFolder(platform::programFolder(), name);
}

/// One line of a pattern file, cut at its comment and its trailing blanks. A line too long to be
/// read whole is "?", which no definition parses.
std::string cleanLine(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Measured after the carriage return is gone but before the comment is cut, so a comment
    // counts towards the length. One such line inside the wanted pattern makes filePattern refuse
    // the whole pattern.
    if (line.size() > kMaxLineLength) return "?";
    line = line.substr(0, line.find(';'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

/// The lines of a pattern after its header, up to the next header. Empty when there is no header
/// of the name; nullopt when the file cannot be read.
std::optional<std::vector<std::string>> findPattern(const std::filesystem::path& file,
                                                    const std::string& wanted, bool& found) {
    std::ifstream in(file, std::ios::binary);
    // `found` keeps its old value on this path, so callers look at the answer before they look at
    // the flag.
    if (!in) return {};
    found = false;
    std::vector<std::string> lines;
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = cleanLine(raw);
        if (line.empty()) continue;
        if (line.front() == '*') {
            // The first header of the name wins; a second pattern of the same name further down is
            // not read.
            if (found) break;
            const std::string_view header = std::string_view(line).substr(1);
            // Only the header is upper-cased here, so `wanted` must arrive in upper case.
            found = upper(header.substr(0, header.find(','))) == wanted;
            continue;
        }
        if (found) lines.push_back(line);
    }
    return lines;
}

/// A number, then the end, a blank, a tab or a comma; the next field starts after the next comma.
std::optional<double> nextNumber(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t')) ++start;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first.
    if (start < rest.size() && rest[start] == '+') ++start;
    double value = 0;
    const auto [end, error] =
        std::from_chars(rest.data() + start, rest.data() + rest.size(), value);
    if (error != std::errc()) return {};
    const size_t used = size_t(end - rest.data());
    if (used < rest.size() && !std::strchr(" \t,", rest[used])) return {};
    // Whatever stands between the number and the comma is skipped: "45 , 0,0" gives 45 and leaves
    // " 0,0". When no number can be read, `rest` stays as it was.
    const size_t comma = rest.find(',', used);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    return value;
}

/// One family from a definition line, in the drawing's frame before scale and turn.
std::optional<KxDbHatchPatternLine> parseDefinition(std::string_view text) {
    double fields[kLeadingFields] = {};
    for (double& field : fields) {
        const auto value = nextNumber(text);
        // std::from_chars also reads "inf" and "nan", which would spoil the sine and cosine below.
        if (!value || !std::isfinite(*value)) return {};
        field = *value;
    }
    KxDbHatchPatternLine line;
    line.angle = fields[0] * KxGe::kPi / 180;
    line.basePoint.set(fields[1], fields[2]);
    const double dx = fields[3];
    const double dy = fields[4];
    const double c = std::cos(line.angle);
    const double s = std::sin(line.angle);
    // The file gives the offset along and across the line, so it is turned by the line's angle.
    // For 45 degrees and an offset of 0, 0.125 the result is about (-0.088, 0.088). At angle 0 the
    // numbers pass through unchanged.
    line.offset =
        line.angle == 0 ? KxGeVector2d(dx, dy) : KxGeVector2d(dx * c - dy * s, dx * s + dy * c);
    while (!text.empty()) {
        const auto dash = nextNumber(text);
        // A field that is no number ends the dashes and keeps those read so far, whereas a seventh
        // dash refuses the line.
        if (!dash) break;
        if (line.dashes.length() == kMaxDashes) return {};
        line.dashes.append(*dash);
    }
    return line;
}

/// The families of a user-defined pattern: one, or two at right angles.
std::vector<KxDbHatchPatternLine> userLines(double angle, double spacing, bool isDouble) {
    std::vector<KxDbHatchPatternLine> lines;
    const auto add = [&](double a) {
        KxDbHatchPatternLine& line = lines.emplace_back();
        line.angle = a;
        // The offset is at right angles to the line and as long as the spacing: angle 0 and
        // spacing 2 give (0, 2), and the second family of a double pattern gives (-2, 0). The
        // angle is already in it, so these lines must not go through turnLines.
        line.offset.set(-std::sin(a) * spacing, std::cos(a) * spacing);
    };
    const double first = kxdbNormalizeAngle(angle);
    add(first);
    if (isDouble) add(kxdbNormalizeAngle(first + KxGe::kHalfPi));
    return lines;
}

/// The families of a pattern of a file, or nullopt.
std::optional<std::vector<KxDbHatchPatternLine>> filePattern(const std::string& name) {
    bool foundAnyFile = false;
    std::optional<std::vector<std::string>> definition;
    // The standard file comes before the pattern's own, so a name defined in both is taken from
    // the standard one. `name` must be in upper case and without its prefix.
    for (const std::string& fileName : {kxdbStandardPatternFileName(), name + ".pat"}) {
        // A name with a slash or backslash is looked for only in the standard file.
        if (fileName == name + ".pat" && name.find_first_of("/\\") != std::string::npos) break;
        const auto file = findPatternFile(fileName);
        if (!file) continue;
        foundAnyFile = true;
        bool found = false;
        definition = findPattern(*file, name, found);
        if (definition && found) break;
        // A file without the pattern leaves an empty list, which must not pass for a definition
        // after the loop.
        definition.reset();
    }
    // Stays false when a file was there but did not hold the pattern, which lets a caller tell the
    // two failures apart.
    gPatternFileMissing = !foundAnyFile;
    if (!definition || definition->empty()) return {};

    std::vector<KxDbHatchPatternLine> lines;
    for (const std::string& text : *definition) {
        auto line = parseDefinition(text);
        // One bad line refuses the whole pattern, so no half-read pattern is handed on.
        if (!line) return {};
        lines.push_back(std::move(*line));
    }
    return lines;
}

void scaleLines(std::vector<KxDbHatchPatternLine>& lines, double scale) {
    for (KxDbHatchPatternLine& line : lines) {
        // Base point, offset and dashes are lengths and scale together, or the families would
        // drift against each other; the angle is left alone.
        line.basePoint.set(line.basePoint.x * scale, line.basePoint.y * scale);
        line.offset *= scale;
        for (double& dash : line.dashes) dash *= scale;
    }
}

void turnLines(std::vector<KxDbHatchPatternLine>& lines, double angle) {
    const KxGeMatrix2d turn = KxGeMatrix2d::rotation(angle);
    for (KxDbHatchPatternLine& line : lines) {
        // The base point turns about the origin with the line. Dashes are measured along the line,
        // so they need no change.
        line.angle += angle;
        line.basePoint.transformBy(turn);
        line.offset = kxdbHatchTransformed(line.offset, turn);
    }
}

}  // namespace

std::string kxdbStandardPatternFileName() {
    const char* named = kxdbGetMeasurementEnv(kFileVariableSuffix);
    // A setting that is there but empty counts as none.
    return named && *named ? std::string(named) : std::string(kDefaultFileName);
}

bool kxdbHatchPatternFileMissing() {
    return gPatternFileMissing;
}

int kxdbCompareString(const char* first, const char* second, int count) {
    // A negative count compares the whole strings. Neither pointer may be null.
    if (count < 0) return std::strcmp(first, second);
    return std::strncmp(first, second, size_t(count));
}

int kxdbMatchKeyword(const char* input, const char* list, int /*flags*/) {
    std::string_view wanted = input ? input : "";
    std::string_view words = list ? list : "";
    const size_t globalMark = words.find('_');
    // A leading underscore chooses the words after the list's own underscore, any other input the
    // words before it. In "Yes No _Yes No", "y" answers 1 and "_N" answers 2. Places start from 1
    // in both halves, so both must name their keywords in the same order.
    if (!wanted.empty() && wanted.front() == '_') {
        wanted.remove_prefix(1);
        if (wanted.empty()) return 0;
        if (globalMark != std::string_view::npos) words.remove_prefix(globalMark + 1);
    } else if (globalMark != std::string_view::npos) {
        words = words.substr(0, globalMark);
    }
    if (wanted.empty()) return 0;

    const std::string given = upper(wanted);
    int place = 0;
    for (const Keyword& keyword : keywordsOf(words)) {
        ++place;
        // The first match wins, so where two keywords share a beginning the earlier one is chosen.
        if (keyword.isMatchedBy(given)) return place;
    }
    return 0;
}

int kxdbHatchPatternStyle(const char* name) {
    const char* comma = name ? std::strchr(name, ',') : nullptr;
    // -1 means that the name says nothing about the style, and setPattern then keeps the present
    // one. After a comma, an empty or unknown suffix means the normal style: "BRICK," answers
    // kStyleNormal.
    if (!comma) return -1;
    const std::string suffix = upper(comma + 1);
    switch (kxdbMatchKeyword(suffix.c_str(), kxdbString(kStyleKeywords), 0)) {
        case kOuterPlace:
            return KxDbHatch::kStyleOuter;
        case kIgnorePlace:
            return KxDbHatch::kStyleIgnore;
        default:
            return KxDbHatch::kStyleNormal;
    }
}

KxDbHatchPatternKind kxdbHatchPatternKind(const char* name) {
    const std::string_view given = withoutPrefix(name ? name : "", '_');
    if (given.empty()) return KxDbHatchPatternKind::kNotFound;
    const std::string matched(withoutPrefix(patternPart(given), '*'));
    // The underscore goes back on because kxdbMatchKeyword needs it to choose the half of its
    // list. "_*solid,o" is thus matched as "_solid".
    const std::string asTyped = name && *name == '_' ? "_" + matched : matched;
    switch (kxdbMatchKeyword(asTyped.c_str(), kxdbString(kPatternKindKeywords), 0)) {
        case kSolidPlace:
            return KxDbHatchPatternKind::kSolid;
        case kUserPlace:
            return KxDbHatchPatternKind::kUserDefined;
        default:
            break;
    }
    // The fixed word is accepted in full whatever keywords the resource string holds.
    if (kxdbCompareString(upper(matched).c_str(), upper(kSolidKeyword).c_str(), -1) == 0)
        return KxDbHatchPatternKind::kSolid;

    const std::string pattern = upper(matched);
    bool found = false;
    if (const auto file = findPatternFile(kxdbStandardPatternFileName())) {
        // The order decides the kind: a name in the standard file is predefined even if a file of
        // its own exists too. A header with no lines under it is enough here, though loading then
        // fails.
        if (findPattern(*file, pattern, found) && found) return KxDbHatchPatternKind::kPredefined;
    }
    if (pattern.find_first_of("/\\") != std::string::npos) return KxDbHatchPatternKind::kNotFound;
    if (const auto file = findPatternFile(pattern + ".pat")) {
        if (findPattern(*file, pattern, found) && found) return KxDbHatchPatternKind::kCustom;
    }
    return KxDbHatchPatternKind::kNotFound;
}

bool kxdbLoadHatchPattern(const KxDbHatchPatternRequest& request,
                          std::vector<KxDbHatchPatternLine>& lines) {
    // The legacy layer's angle offset and reference point are those of a drawing that sets none.
    const double angle = request.angle;
    const std::string name = upper(request.name);
    const std::string matched(withoutPrefix(patternPart(name), '*'));
    const std::string asTyped =
        name.starts_with('_') ? "_" + std::string(withoutPrefix(matched, '_')) : matched;

    std::vector<KxDbHatchPatternLine> loaded;
    // Only the user keyword is told apart here. A solid fill has no families, so setPattern
    // settles it before calling; any other name is looked up in the files.
    if (kxdbMatchKeyword(asTyped.c_str(), kxdbString(kPatternKindKeywords), 0) == kUserPlace) {
        loaded = userLines(angle, request.spacing, request.isDouble);
    } else {
        auto fromFile = filePattern(std::string(withoutPrefix(matched, '_')));
        if (!fromFile) return false;
        loaded = std::move(*fromFile);
        // A user-defined pattern skips both steps, since userLines has already used the angle and
        // takes its size from the spacing.
        if (request.scale != 1) scaleLines(loaded, request.scale);
        if (angle != 0) turnLines(loaded, angle);
        // Normalized last, because turnLines adds the angles without bringing them back into one
        // turn.
        for (KxDbHatchPatternLine& line : loaded) line.angle = kxdbNormalizeAngle(line.angle);
    }
    // Assigned only on success, so after a false answer the caller's lines are as they were.
    lines = std::move(loaded);
    return true;
}

// The hatch's part ------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpHatch::setPattern(const char* name) {
    // Called before any field changes, and so for a name that is then refused as well.
    recordModified();
    // A null name stands for the user-defined pattern. The cut comes first, so the lookup and the
    // stored name use the same text.
    std::string given = std::string(name ? name : kUserPatternName).substr(0, kMaxNameLength);
    kxdbToUpper(given.data());

    const KxDbHatchPatternKind kind = kxdbHatchPatternKind(given.c_str());
    if (kind == KxDbHatchPatternKind::kNotFound) return Ozra::eInvalidInput;
    const int style = kxdbHatchPatternStyle(given.c_str());
    if (kind == KxDbHatchPatternKind::kSolid) {
        patternType = KxDbHatch::kPatternStandard;
        solidFill = true;
        patternName = given;
        if (style >= 0) hatchStyle = style;
        return Ozra::eOk;
    }

    const KxDbHatchPatternRequest request{.name = given,
                                          .scale = patternScale,
                                          .angle = patternAngle,
                                          .spacing = patternScale,
                                          .isDouble = patternDouble != 0};
    std::vector<KxDbHatchPatternLine> loaded;
    // A pattern that fails changes nothing, its type included.
    if (!kxdbLoadHatchPattern(request, loaded)) return Ozra::eInvalidInput;

    switch (kind) {
        case KxDbHatchPatternKind::kUserDefined:
            patternType = KxDbHatch::kPatternByUser;
            break;
        case KxDbHatchPatternKind::kCustom:
            patternType = KxDbHatch::kPatternCustom;
            break;
        default:
            patternType = KxDbHatch::kPatternStandard;
            break;
    }
    // From here on nothing can be refused, so type, lines, name and fill change together.
    patternLines = std::move(loaded);
    patternName = given;
    solidFill = false;
    if (style >= 0) hatchStyle = style;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::setPatternScale(double scale) {
    recordModified();
    // Written as a negation so that NaN is refused as well as 0 and negative values. Only the
    // number is stored; the lines already loaded keep their size until setPattern loads them
    // again.
    if (!(scale > 0)) return Ozra::eInvalidInput;
    patternScale = scale;
    return Ozra::eOk;
}
