#include "correlation/sources/geospot_header.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/system/ascii.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace palcorr {

namespace {

constexpr std::string_view kHeaderExtension = ".hdr";
constexpr std::string_view kRotationExtension = ".rep";
constexpr std::string_view kPlacementKeywords[] = {"XDIM", "YDIM", "ULXMAP", "ULYMAP"};
/// Of π itself, not of its rounding to nine decimals, which would read a sine of 0.5 as a little
/// more than 30 degrees.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

struct UnitWord {
    std::string_view word;
    int32_t units;
};
constexpr UnitWord kUnitWords[] = {
    {"inches", kUnitsInches}, {"feet", kUnitsFeet}, {"meters", kUnitsMeters}};

std::string besideImage(std::string_view imagePath, std::string_view extension) {
    const std::string_view own = platform::extensionOf(imagePath);
    const std::string path =
        std::string(imagePath.substr(0, imagePath.size() - own.size())) + std::string(extension);
    if (auto found = platform::resolveFile(path)) return *found;
    return path;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view keyword) {
    return text.size() >= keyword.size() &&
           platform::lowerCased(text.substr(0, keyword.size())) == platform::lowerCased(keyword);
}

std::optional<std::size_t> keywordPosition(std::string_view text, std::string_view keyword) {
    std::size_t line = 0;
    for (;;) {
        if (startsWithIgnoringCase(text.substr(line), keyword)) return line;
        const std::size_t newline = text.find('\n', line);
        if (newline == std::string_view::npos) {
            const std::size_t anywhere = text.find(keyword, line);
            if (anywhere == std::string_view::npos) return std::nullopt;
            return anywhere;
        }
        if (newline + 1 >= text.size()) return std::nullopt;
        line = newline + 1;
    }
}

/// What follows the white space before a value, which a number or a word skips.
std::string_view skipWhiteSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::optional<double> numberAt(std::string_view text, std::string_view keyword) {
    const auto value = keywordValue(text, keyword);
    if (!value) return std::nullopt;
    std::string_view digits = skipWhiteSpace(*value);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc()) return std::nullopt;
    return number;
}

std::string_view wordAt(std::string_view text, std::string_view keyword) {
    const auto value = keywordValue(text, keyword);
    if (!value) return {};
    const std::string_view word = skipWhiteSpace(*value);
    std::size_t end = 0;
    while (end < word.size() && !std::isspace(static_cast<unsigned char>(word[end]))) ++end;
    return word.substr(0, end);
}

int32_t unitsOf(std::string_view word) {
    for (const auto& [name, units] : kUnitWords) {
        if (platform::lowerCased(word) == name) return units;
    }
    return kUnitsNone;
}

/// A sine or cosine outside -1 ... 1 is no rotation but a damaged file, and counts as absent.
std::optional<double> trigonometricAt(std::string_view text, std::string_view keyword) {
    const auto value = numberAt(text, keyword);
    if (!value || !(std::abs(*value) <= 1)) return std::nullopt;
    return value;
}

double rotationOf(std::string_view imagePath) {
    const auto text = loadGeoSpotFile(geoSpotRotationPath(imagePath));
    if (!text) return 0;
    if (const auto sine = trigonometricAt(*text, "PIXEL_ROTATION_SIN")) {
        return std::asin(*sine) * kDegreesPerRadian;
    }
    if (const auto cosine = trigonometricAt(*text, "PIXEL_ROTATION_COS")) {
        return std::acos(*cosine) * kDegreesPerRadian;
    }
    return 0;
}

}  // namespace

std::optional<std::string> loadGeoSpotFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kLargestGeoSpotFile) return std::nullopt;
    return platform::readTextFile(path);
}

std::optional<std::string_view> keywordValue(std::string_view text, std::string_view keyword) {
    const auto position = keywordPosition(text, keyword);
    if (!position) return std::nullopt;
    // The keyword, the one character that separates it from its value, then spaces.
    std::size_t start = std::min(*position + keyword.size() + 1, text.size());
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}

std::string geoSpotHeaderPath(std::string_view imagePath) {
    return besideImage(imagePath, kHeaderExtension);
}

std::string geoSpotRotationPath(std::string_view imagePath) {
    return besideImage(imagePath, kRotationExtension);
}

int32_t geoSpotPresent(std::string_view imagePath) {
    const auto text = loadGeoSpotFile(geoSpotHeaderPath(imagePath));
    if (!text) return 0;
    for (const std::string_view keyword : kPlacementKeywords) {
        if (!keywordPosition(*text, keyword)) return 0;
    }
    return 1;
}

int32_t readGeoSpot(std::string_view imagePath, CorrelationRecord& record) {
    const auto text = loadGeoSpotFile(geoSpotHeaderPath(imagePath));
    if (!text) return 0;
    auto xSize = numberAt(*text, "XDIM");
    auto ySize = numberAt(*text, "YDIM");
    const auto left = numberAt(*text, "ULXMAP");
    const auto top = numberAt(*text, "ULYMAP");
    if (!xSize || !ySize || !left || !top) return 0;
    if (*xSize == 0.0) xSize = 1.0;
    if (*ySize == 0.0) ySize = 1.0;
    record.densityX = 1.0 / *xSize;
    record.densityY = 1.0 / *ySize;
    record.scaleX = 1.0;
    record.scaleY = 1.0;
    record.units = unitsOf(wordAt(*text, "MAPUNITS"));
    record.insertionX = *left;
    record.insertionY = *top - record.height / record.densityY;
    record.rotation = rotationOf(imagePath);
    return 1;
}

}  // namespace palcorr
