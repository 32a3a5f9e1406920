/*
 * Finds units by name, first in a small cache and then in the text file kxdb.unt, and converts
 * values between them. In the file a line of names starting with a star is followed by a line with
 * the definition: numbers, an expression after =, or a power after ^. An expression goes to the
 * unit parser, which calls kxdbFindUnit again for its names. All lookups share the open file, its
 * one reading position and the cache, so a name line must be followed at once by reading its
 * definition.
 */
#include "database/runtime/units.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <deque>
#include <optional>

#include "database/include/host_services.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/plain_text.h"
#include "platform/system/ascii.h"

namespace {

constexpr char kFileName[] = "kxdb.unt";
constexpr int kMaxLineLength = 278;
constexpr size_t kMaxNameLength = 31;
constexpr size_t kCacheSize = 10;

/// Ends definitions that lead back to themselves.
constexpr int kMaxDefinitionDepth = 16;

KxAfFilePtr gUnitFile;
std::deque<KxUnit> gCache;
int gDefinitionDepth = 0;

std::string upperCased(std::string_view text) {
    std::string result(text);
    // Works on a copy, as the conversion is done in place.
    kxdbToUpper(result.data());
    return result;
}

std::string_view withoutStars(std::string_view line) {
    return line.substr(std::min(line.find_first_not_of('*'), line.size()));
}

// Takes a name that is already in capitals and tries both spellings of every name between the
// commas. For "*inch(es),in" these are INCH, INCHES and IN.
bool kxdbUnitNameMatches(const std::string& upperName, std::string_view nameLine) {
    const std::string upperLine = upperCased(withoutStars(nameLine));
    for (std::string_view rest = upperLine; !rest.empty();) {
        const size_t comma = std::min(rest.find(','), rest.size());
        const auto spellings = kxdbExpandUnitName(platform::trimmed(rest.substr(0, comma)));
        if (upperName == spellings[0] || upperName == spellings[1]) return true;
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return false;
}

// Keeps the first name and the text behind its comma, with parentheses, so that a cached unit can
// be matched like a line of the file. A first name of over 31 characters fails; a longer second
// part is only left out.
bool kxdbSetUnitNames(KxUnit& unit, std::string_view nameLine) {
    const std::string_view names = withoutStars(nameLine);
    const size_t comma = std::min(names.find(','), names.size());
    if (comma > kMaxNameLength) return false;
    const std::string_view rest = names.substr(std::min(comma + 1, names.size()));
    unit.name = names.substr(0, comma);
    unit.secondName = rest.size() <= kMaxNameLength ? rest : "";
    return true;
}

// The pointer is good only until the cache drops that unit, so callers copy at once.
const KxUnit* kxdbFindCachedUnit(const std::string& upperName) {
    const auto found = std::ranges::find_if(gCache, [&](const KxUnit& unit) {
        return kxdbUnitNameMatches(upperName, unit.name + ',' + unit.secondName);
    });
    return found == gCache.end() ? nullptr : &*found;
}

void kxdbCacheUnit(const KxUnit& unit) {
    // A unit can come from the file again when it was asked for by a name that was too long to
    // keep. The check stops a second copy.
    if (unit.isPowerPrefix() || kxdbFindCachedUnit(upperCased(kxdbExpandUnitName(unit.name)[0])))
        return;
    // The unit that came first goes, however often it was used.
    if (gCache.size() == kCacheSize) gCache.pop_front();
    gCache.push_back(unit);
}

/// The next line that has more than a comment.
std::optional<std::string> readLine() {
    // Room for the line end and the closing zero as well.
    char buffer[kMaxLineLength + 2];
    while (afgets(buffer, sizeof buffer, gUnitFile.get())) {
        const std::string_view line = buffer;
        const std::string_view content = platform::trimmed(line.substr(0, line.find(';')));
        if (!content.empty()) return std::string(content);
    }
    return std::nullopt;
}

bool readBaseDefinition(const std::string& line, KxUnit& unit) {
    constexpr int kValueCount = KxUnit::kDimensionCount + 2;
    // The scan writes whole ints, which the exponents are too narrow to receive directly.
    int powers[KxUnit::kDimensionCount] = {};
    const int count = kxdbSscanf(line.c_str(), "%d,%d,%d,%d,%d,%lf,%lf", &powers[0], &powers[1],
                                 &powers[2], &powers[3], &powers[4], &unit.scale, &unit.offset);
    std::ranges::copy(powers, unit.exponents.begin());
    return count == kValueCount;
}

bool readDerivedDefinition(std::string_view expression, KxUnit& unit) {
    // Sixteen nested definitions are read and the next is refused, which ends a unit defined by
    // itself. It is not cached until its definition is complete, so the cache cannot end the
    // circle.
    if (gDefinitionDepth == kMaxDefinitionDepth) return false;
    ++gDefinitionDepth;
    // The file is already open here, so the nested lookups need not open it. They do move its
    // reading position.
    const bool wasParsed = kxdbParseUnitExpression(expression, unit, nullptr, false);
    --gDefinitionDepth;
    return wasParsed;
}

bool readPowerPrefix(std::string_view power, KxUnit& unit) {
    unit.name = "^";
    power = platform::trimmed(power);
    // The power goes into the first exponent, where the parser looks for it. One that does not fit
    // is refused.
    return std::from_chars(power.begin(), power.end(), unit.exponents[0]).ec == std::errc();
}

bool kxdbReadUnitDefinition(const std::string& nameLine, KxUnit& unit) {
    const std::optional<std::string> line = readLine();
    if (!line) return false;
    // Cutting off the first character is allowed because readLine gives no empty lines.
    const std::string_view rest = std::string_view(*line).substr(1);
    if (line->starts_with('^')) return readPowerPrefix(rest, unit);
    const bool wasRead = line->starts_with('=') ? readDerivedDefinition(rest, unit)
                                                : readBaseDefinition(*line, unit);
    // The parser has named the unit after its expression, so the names are set from the name line.
    // A prefix keeps its "^".
    return wasRead && (unit.isPowerPrefix() || kxdbSetUnitNames(unit, nameLine));
}

// Searches from the top and leaves the file just behind the line found, where the definition is
// read next.
std::optional<std::string> findNameLine(const std::string& upperName) {
    afrewind(gUnitFile.get());
    while (std::optional<std::string> line = readLine()) {
        if (line->starts_with('*') && kxdbUnitNameMatches(upperName, *line)) return line;
    }
    return std::nullopt;
}

}  // namespace

// Gives two spellings of a name with groups in parentheses. A group with a point holds one ending
// for each: "f(oo.ee)t" gives foot and feet. A group without one goes to the second only:
// "inch(es)" gives inch and inches. An unclosed group runs to the end of the name.
std::array<std::string, 2> kxdbExpandUnitName(std::string_view name) {
    std::array<std::string, 2> spellings;
    while (!name.empty()) {
        const size_t open = std::min(name.find('('), name.size());
        const size_t close = std::min(name.find(')', open), name.size());
        for (std::string& spelling : spellings) spelling += name.substr(0, open);
        if (open < close) {
            const std::string_view group = name.substr(open + 1, close - open - 1);
            const size_t dot = group.find('.');
            if (dot != std::string_view::npos) spellings[0] += group.substr(0, dot);
            spellings[1] += dot == std::string_view::npos ? group : group.substr(dot + 1);
        }
        name.remove_prefix(std::min(close + 1, name.size()));
    }
    return spellings;
}

bool kxdbOpenUnitFile() {
    kxdbCloseUnitFile();
    char path[PATH_MAX];
    if (kxdbHostApplicationServices()->findFile(path, sizeof path, kFileName) == Ozra::eOk) {
        gUnitFile.reset(afopen(path, "r", true));
    }
    return gUnitFile != nullptr;
}

void kxdbCloseUnitFile() {
    gUnitFile.reset();
}

bool kxdbFindUnit(std::string_view name, KxUnit& unit, bool mayOpen) {
    const std::string upperName = upperCased(name);
    // An empty name would match an empty place between two commas.
    if (upperName.empty()) return false;
    if (const KxUnit* cached = kxdbFindCachedUnit(upperName)) {
        unit = *cached;
        return true;
    }

    // Nested lookups find the file open and leave it so. A lookup that opened it closes it again
    // if the name is not there; otherwise it stays open for the next.
    const bool wasOpen = gUnitFile != nullptr;
    if (!wasOpen && !(mayOpen && kxdbOpenUnitFile())) return false;
    const std::optional<std::string> nameLine = findNameLine(upperName);
    if (!nameLine && !wasOpen) kxdbCloseUnitFile();

    // Read into a unit of its own, so that the caller's stays as it was on failure.
    KxUnit defined;
    if (!nameLine || !kxdbReadUnitDefinition(*nameLine, defined)) return false;
    kxdbCacheUnit(defined);
    unit = defined;
    return true;
}

bool kxdbSameDimensions(const KxUnit& first, const KxUnit& second) {
    return first.exponents == second.exponents;
}

double kxdbConvertUnits(double value, const KxUnit& from, const KxUnit& to) {
    // The offset is added after scaling and taken off before dividing. From scale 1 and offset
    // 273.15 to scale 5/9 and offset 255.372, 100 becomes 117.778 / (5/9), which is 212.
    return (from.scale * value + from.offset - to.offset) / to.scale;
}
