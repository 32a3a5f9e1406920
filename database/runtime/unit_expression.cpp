/*
 * Turns an expression such as "kg/m s^2" into one unit by multiplying up its terms. The parser
 * takes terms and operators from the front of the text, looks up each name with kxdbFindUnit, and
 * gathers scale, offset and exponents in one product. The lookup can come back here for a unit
 * that is itself defined by an expression. The caller's unit is written only on success.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "database/runtime/formatted_output.h"
#include "database/runtime/units.h"
#include "platform/system/ascii.h"

namespace {

constexpr size_t kMaxNameLength = 248;

bool beginsName(char c) {
    const bool isLetter = platform::asciiLower(c) != platform::asciiUpper(c);
    return isLetter || c == '_' || c == '"' || c == '\'';
}

bool belongsToTerm(char c) {
    // Signs and points belong to a term so that a number such as 1.5e-3 stays in one piece.
    // Blanks, / * and ^ end it.
    return beginsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

/// Multiplies up the terms of one expression.
class ExpressionParser {
public:
    ExpressionParser(std::string_view text, bool mayOpen)
        : m_text(platform::trimmed(text)), m_rest(m_text), m_mayOpen(mayOpen) {}

    std::optional<KxUnit> parse() {
        // A single name gives the unit as it is defined, with its own names. This is also the only
        // way for a power prefix to stand alone, since the loop below refuses a power without a
        // unit.
        if (!m_text.empty() && beginsName(m_text[0]) &&
            std::ranges::all_of(m_text, belongsToTerm)) {
            return kxdbFindUnit(m_text, m_product, m_mayOpen) ? std::optional(m_product)
                                                              : std::nullopt;
        }
        while (!m_rest.empty()) {
            if (!readTerm() || !readOperator()) return std::nullopt;
        }
        if (m_pendingPower) return std::nullopt;
        m_product.name = m_text.size() <= kMaxNameLength ? m_text : "(Expression)";
        return m_product;
    }

private:
    bool takeIf(char wanted) {
        if (!m_rest.starts_with(wanted)) return false;
        m_rest = platform::trimmed(m_rest.substr(1));
        return true;
    }

    std::string takeTerm() {
        const std::string term(m_rest.begin(), std::ranges::find_if_not(m_rest, belongsToTerm));
        m_rest = platform::trimmed(m_rest.substr(term.size()));
        return term;
    }

    bool readOperator() {
        // The slash holds for all terms behind it: in "kg/m s^2" both m and s^2 divide. A second
        // slash finds the flag set and is refused. The star is optional, as terms side by side
        // multiply.
        if (takeIf('/')) return !std::exchange(m_isDividing, true);
        takeIf('*');
        return true;
    }

    bool readTerm() {
        const std::string term = takeTerm();
        if (term.empty()) return false;
        KxUnit factor;
        if (!beginsName(term[0])) {
            // A number leaves a pending power for the next unit, and takes none itself: "2^3"
            // fails at the ^, where no term begins.
            return kxdbSscanf(term.c_str(), "%lf", &factor.scale) == 1 && multiply(factor, 1);
        }
        if (!kxdbFindUnit(term, factor, m_mayOpen)) return false;
        if (factor.isPowerPrefix()) {
            // The prefix waits for its unit and adds to a written power, so a prefix of 2 before
            // "meter^2" gives 4.
            addPower(factor.exponents[0]);
            return true;
        }
        if (takeIf('^') && !readPower()) return false;
        return multiply(factor, std::exchange(m_pendingPower, std::nullopt).value_or(1));
    }

    bool readPower() {
        int power = 0;
        // The power must fit in eight bits: 200 would turn into -56 and is refused.
        if (kxdbSscanf(takeTerm().c_str(), "%d", &power) != 1 || power != int8_t(power))
            return false;
        addPower(power);
        return true;
    }

    void addPower(int power) { m_pendingPower = m_pendingPower.value_or(0) + power; }

    bool multiply(const KxUnit& factor, int power) {
        // Either way the scale would end up as a divisor.
        if (factor.scale == 0 && (m_isDividing || power < 0)) return false;
        const double scale = std::pow(factor.scale, power);
        m_product.scale = m_isDividing ? m_product.scale / scale : m_product.scale * scale;
        m_product.offset += factor.offset;
        for (int i = 0; i < KxUnit::kDimensionCount; ++i) {
            const int sum =
                m_product.exponents[i] + factor.exponents[i] * (m_isDividing ? -power : power);
            // Summed as int, so that 100 + 100 is seen to leave the range and does not wrap. The
            // product may be half changed by then, but a failed parse discards it.
            if (sum != int8_t(sum)) return false;
            m_product.exponents[i] = static_cast<int8_t>(sum);
        }
        return true;
    }

    std::string_view m_text;
    std::string_view m_rest;
    bool m_mayOpen;
    bool m_isDividing = false;
    std::optional<int> m_pendingPower;
    KxUnit m_product;
};

}  // namespace

bool kxdbParseUnitExpression(std::string_view text, KxUnit& unit, const KxUnit* toMatch,
                             bool mayOpen) {
    const std::optional<KxUnit> parsed = ExpressionParser(text, mayOpen).parse();
    if (!parsed || (toMatch && !kxdbSameDimensions(*parsed, *toMatch))) return false;
    unit = *parsed;
    return true;
}
