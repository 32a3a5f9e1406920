/*
 * Finds, reads and writes world files, and converts between their six numbers and a correlation
 * record. Reading goes from path to text to numbers to record, and writing takes the same steps
 * backwards. The record's height must be set before either conversion, because the file places the
 * upper-left pixel and the record the lower-left corner. A failed read leaves the record as it
 * was.
 */
#include "correlation/sources/world_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "correlation/sources/settings.h"
#include "platform/system/ascii.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace palcorr {

namespace {

struct WorldExtension {
    std::string_view formatName;
    int32_t textId;
};

/// The string resource of each format's extension; the last is that of every other format.
constexpr WorldExtension kWorldExtensions[] = {
    {"BMP", 57345}, {"CALS1", 57346}, {"FLIC", 57347}, {"GeoSPOT", 57348}, {"GIF", 57349},
    {"IG4", 57350}, {"IGS", 57351},   {"JFIF", 57352}, {"PCX", 57353},     {"PICT", 57354},
    {"PNG", 57355}, {"RLC", 57356},   {"TGA", 57357},  {"TIFF", 57358},
};
constexpr int32_t kOtherFormatTextId = 57359;

constexpr int32_t kWorldNumberCount = 6;
constexpr std::uintmax_t kLargestWorldFile = 1 << 20;
constexpr int32_t kFieldWidth = 37;
constexpr int32_t kFractionDigits = 14;

// Positions follow the lines of the file, where D comes before B and E before C.
enum WorldNumber { kA = 0, kD = 1, kB = 2, kE = 3, kC = 4, kF = 5 };

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (platform::asciiLower(left[index]) != platform::asciiLower(right[index])) return false;
    }
    return true;
}

std::string withExtension(std::string_view imagePath, std::string_view extension) {
    const std::string_view withoutExtension =
        imagePath.substr(0, imagePath.size() - platform::extensionOf(imagePath).size());
    return std::string(withoutExtension) + std::string(extension);
}

// The line feed is left out because the text is already split at it; the carriage return of a CR
// LF file counts as a blank.
bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\r' || character == '\f' ||
           character == '\v';
}

/// One number at the start of a line, after blanks, as the C library's "%lf" takes it.
std::optional<double> numberOfLine(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    // std::from_chars accepts a minus sign but no plus, so "+1.5" would fail without this step.
    if (start < line.size() && line[start] == '+') ++start;
    double value = 0;
    const auto [end, error] =
        std::from_chars(line.data() + start, line.data() + line.size(), value);
    // Only a failed parse counts. Whatever follows the number on its line, such as a carriage
    // return, is ignored.
    if (error != std::errc()) return std::nullopt;
    return value;
}

// Pixels per unit from the length of one pixel: 0.5 gives 2. A length of 0 would give infinity and
// an infinite one 0; both fall back to 1, as does NaN, so the density is always positive and
// finite.
double densityOf(double length) {
    const double density = 1.0 / length;
    return density > 0 && std::isfinite(density) ? density : 1.0;
}

/// Of π itself, not of its rounding to nine decimals, which would read a sine of 0.5 as a little
/// more than 30 degrees.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

std::string_view worldExtension(std::string_view formatName) {
    for (const auto& [name, textId] : kWorldExtensions) {
        if (equalsIgnoringCase(name, formatName)) return loadText(textId);
    }
    return loadText(kOtherFormatTextId);
}

std::string worldPathForWriting(std::string_view imagePath, std::string_view formatName) {
    return withExtension(imagePath, worldExtension(formatName));
}

std::string worldPathForReading(std::string_view imagePath, std::string_view formatName) {
    const std::string own = worldPathForWriting(imagePath, formatName);
    if (auto found = platform::resolveFile(own)) return *found;
    if (auto found =
            platform::resolveFile(withExtension(imagePath, loadText(kOtherFormatTextId)))) {
        return *found;
    }
    return own;
}

std::optional<std::array<double, 6>> readWorldNumbers(const std::string& path) {
    // Six numbers take a few hundred bytes; a file far larger is no world file, and is not read.
    std::error_code error;
    // The overload with an error code reports a missing file through it instead of throwing.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kLargestWorldFile) return std::nullopt;
    const std::optional<std::string> text = platform::readTextFile(path);
    if (!text) return std::nullopt;
    std::array<double, kWorldNumberCount> numbers{};
    std::string_view rest = *text;
    for (int32_t index = 0; index < kWorldNumberCount; ++index) {
        const std::size_t end = rest.find('\n');
        const bool last = index == kWorldNumberCount - 1;
        // Only the sixth line may end without a line feed. In that case the end is npos, and the
        // substr below takes all that is left.
        if (end == std::string_view::npos && !last) return std::nullopt;
        const std::optional<double> number = numberOfLine(rest.substr(0, end));
        if (!number) return std::nullopt;
        numbers[index] = *number;
        if (!last) rest.remove_prefix(end + 1);
    }
    return numbers;
}

void applyWorldNumbers(const std::array<double, 6>& numbers, CorrelationRecord& record) {
    const double a = numbers[kA];
    const double d = numbers[kD];
    const double b = numbers[kB];
    const double e = numbers[kE];
    // The file gives the centre of the upper-left pixel, and the wanted corner lies half a column
    // back and height - 0.5 rows on. With A = 0.5, E = -0.5, B = D = 0, C = 100.25, F = 199.75 and
    // height 100, x is 100.25 - 0.25 = 100 and y is 199.75 - 49.75 = 150.
    const double lastRow = record.height - 0.5;
    // The outer corner of the lower-left pixel.
    record.insertionX = -0.5 * a + lastRow * b + numbers[kC];
    record.insertionY = -0.5 * d + lastRow * e + numbers[kF];
    // One column steps by (A, D) and one row by (B, E), so the lengths of these vectors give the
    // pixel size of a rotated image too: A = 3 and D = 4 make a length of 5 and a density of 0.2.
    record.densityX = densityOf(std::hypot(a, d));
    record.densityY = densityOf(std::hypot(b, e));
    // The densities already hold the whole pixel size, so the scales must be 1 or it would count
    // twice.
    record.scaleX = 1.0;
    record.scaleY = 1.0;
    record.units = kUnitsNone;
    // atan2 keeps the quadrant and copes with A = 0: A = 0 and D = 1 give 90 degrees.
    record.rotation = std::atan2(d, a) * kDegreesPerRadian;
}

int32_t readWorldFile(const std::string& path, CorrelationRecord& record) {
    const auto numbers = readWorldNumbers(path);
    if (!numbers) return 0;
    applyWorldNumbers(*numbers, record);
    return 1;
}

std::array<double, 6> worldNumbersOf(const CorrelationRecord& record) {
    const double r = record.rotation / kDegreesPerRadian;
    // Scale over density is the size of a pixel. A density of 0 gives infinity or NaN here, which
    // the writer turns away.
    const double sx = record.scaleX / record.densityX;
    const double sy = record.scaleY / record.densityY;
    std::array<double, kWorldNumberCount> numbers{};
    numbers[kA] = sx * std::cos(r);
    numbers[kD] = sx * std::sin(r);
    numbers[kB] = sy * std::sin(r);
    // Negative because rows run down the image while y grows upwards.
    numbers[kE] = -sy * std::cos(r);
    const double lastRow = record.height - 0.5;
    numbers[kC] = record.insertionX + 0.5 * numbers[kA] - lastRow * numbers[kB];
    numbers[kF] = record.insertionY + 0.5 * numbers[kD] - lastRow * numbers[kE];
    return numbers;
}

std::string worldFileText(const std::array<double, 6>& numbers) {
    std::string text;
    for (const double number : numbers) {
        // Large enough for any finite double: a sign, 309 digits, the point and 14 decimals make
        // 325 characters.
        char digits[400];
        const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), number,
                                                std::chars_format::fixed, kFractionDigits);
        if (error != std::errc()) return {};
        const std::string_view field(digits, end);
        // Pads on the left to line the numbers up: 0.5 becomes 16 characters after 21 blanks.
        // Longer numbers are kept whole.
        if (field.size() < std::size_t(kFieldWidth)) text.append(kFieldWidth - field.size(), ' ');
        text.append(field);
        text.push_back('\n');
    }
    return text;
}

int32_t writeWorldFile(const std::string& path, const CorrelationRecord& record) {
    const std::array<double, 6> numbers = worldNumbersOf(record);
    // A density of 0 has no pixel size: such a file could not be read back.
    for (const double number : numbers) {
        if (!std::isfinite(number)) return 0;
    }
    const std::string text = worldFileText(numbers);
    if (text.empty()) return 0;
    // The result of replaceFile tests true on failure, hence the reversed 0 and 1.
    return platform::replaceFile(path, std::string_view(text)) ? 0 : 1;
}

}  // namespace palcorr
