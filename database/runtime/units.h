#pragma once

// Units of measure. They are defined by name in the file kxdb.unt, which describes its own form.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// A value x in the unit is `scale * x + offset` in the base unit of its dimensions.
struct KxUnit {
    static constexpr int kDimensionCount = 5;

    std::array<int8_t, kDimensionCount> exponents = {};
    std::string name;
    std::string secondName;
    double scale = 1;
    double offset = 0;

    /// A prefix such as "square" holds its power as its first exponent.
    bool isPowerPrefix() const { return name == "^"; }
};

/// Finds the file through the host's services. It stays open until kxdbCloseUnitFile.
bool kxdbOpenUnitFile();
void kxdbCloseUnitFile();

/// Finds a unit by any of its names, in any case.
bool kxdbFindUnit(std::string_view name, KxUnit& unit, bool mayOpen = true);

/// Reads a product of numbers and units with at most one "/", such as "12 inch" or "mile/hour^2".
/// With `toMatch`, the result must have its dimensions.
bool kxdbParseUnitExpression(std::string_view text, KxUnit& unit, const KxUnit* toMatch = nullptr,
                             bool mayOpen = true);

/// The two spellings of a name: "f(oot.eet)" is "foot" and "feet".
std::array<std::string, 2> kxdbExpandUnitName(std::string_view name);

bool kxdbSameDimensions(const KxUnit& first, const KxUnit& second);
double kxdbConvertUnits(double value, const KxUnit& from, const KxUnit& to);
