#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "database/runtime/characters.h"
#include "database/runtime/formatted_output.h"
#include "platform/system/ascii.h"

using KxChar::digitValue;
using KxChar::isDigit;
using KxChar::isSpace;
using KxChar::skip;

namespace {

constexpr int kBaseFromPrefix = 0;

struct Directive {
    bool assigns = true;
    int width = 0;  // 0 for any
    bool isLong = false;
    bool isShort = false;
    char letter = '\0';  // in lower case
};

void skipSpaces(const char*& cursor) {
    while (isSpace(*cursor)) ++cursor;
}

int skipDigits(const char*& cursor) {
    const char* start = cursor;
    while (isDigit(*cursor)) ++cursor;
    return cursor - start;
}

/// Reads what follows a '%'.
Directive readDirective(const char*& format) {
    Directive directive;
    directive.assigns = !skip(format, '*');
    directive.width = KxChar::readCount(format);
    directive.isLong = skip(format, 'l');
    directive.isShort = skip(format, 'h');
    if (!*format) return directive;

    const char letter = *format++;
    const bool isCapital = std::strchr("DOXBEFG", letter);
    directive.letter = isCapital ? platform::asciiLower(letter) : letter;
    directive.isLong |= isCapital;
    return directive;
}

bool scanInteger(const char*& cursor, int base, long& value) {
    const bool isNegative = KxChar::skipSign(cursor);
    const bool hasHexPrefix =
        cursor[0] == '0' && platform::asciiLower(cursor[1]) == 'x' && digitValue(cursor[2]) < 16;
    if (base == kBaseFromPrefix && hasHexPrefix) base = 16;
    if (base == kBaseFromPrefix) base = *cursor == '0' ? 8 : 10;
    if (base == 16 && hasHexPrefix) cursor += 2;
    if (digitValue(*cursor) >= base) return false;

    unsigned long magnitude = 0;
    while (digitValue(*cursor) < base) magnitude = magnitude * base + digitValue(*cursor++);
    value = isNegative ? -magnitude : magnitude;
    return true;
}

class Scanner {
public:
    Scanner(const char* text, va_list arguments) : m_start(text), m_cursor(text) {
        va_copy(m_arguments, arguments);
    }
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;
    ~Scanner() { va_end(m_arguments); }

    /// Answers the number of assignments.
    int scan(const char* format) {
        while (*format && follow(format)) continue;
        return m_assignments;
    }

private:
    /// Follows one directive of the format; false if the text does not fit it.
    bool follow(const char*& format) {
        if (isSpace(*format)) {
            skipSpaces(format);
            skipSpaces(m_cursor);
            return true;
        }
        if (!skip(format, '%') || *format == '%') return skip(m_cursor, *format++);

        const Directive directive = readDirective(format);
        switch (directive.letter) {
            case 'd':
            case 'u':
                return integer(directive, 10);
            case 'i':
                return integer(directive, kBaseFromPrefix);
            case 'o':
                return integer(directive, 8);
            case 'x':
                return integer(directive, 16);
            case 'b':
                return integer(directive, 2);
            case 'e':
            case 'f':
            case 'g':
                return real(directive);
            case 'c':
                return characters(directive);
            case 's':
                return word(directive);
            case 'n':
                if (directive.assigns) storeInteger(directive, m_cursor - m_start);
                return true;
            default:
                return true;
        }
    }

    /// What a conversion may read, after any white space.
    std::string field(const Directive& directive) {
        skipSpaces(m_cursor);
        const std::string_view word(m_cursor, std::strcspn(m_cursor, " \t\n\v\f\r"));
        return std::string(directive.width ? word.substr(0, directive.width) : word);
    }

    /// Moves past a conversion, and answers whether it is to be stored.
    bool accept(const Directive& directive, std::size_t length) {
        m_cursor += length;
        m_assignments += directive.assigns;
        return directive.assigns;
    }

    bool integer(const Directive& directive, int base) {
        const std::string text = field(directive);
        const char* end = text.c_str();
        long value = 0;
        if (!scanInteger(end, base, value)) return false;
        if (accept(directive, end - text.c_str())) storeInteger(directive, value);
        return true;
    }

    void storeInteger(const Directive& directive, long value) {
        if (directive.isLong) {
            *va_arg(m_arguments, long*) = value;
        } else if (directive.isShort) {
            *va_arg(m_arguments, short*) = static_cast<short>(value);
        } else {
            *va_arg(m_arguments, int*) = static_cast<int>(value);
        }
    }

    bool real(const Directive& directive) {
        const std::string text = field(directive);
        const char* end = text.c_str();
        double value = 0;
        if (!kxdbScanReal(end, value)) return false;
        if (!accept(directive, end - text.c_str())) return true;

        if (directive.isLong) {
            *va_arg(m_arguments, double*) = value;
        } else {
            *va_arg(m_arguments, float*) = static_cast<float>(value);
        }
        return true;
    }

    bool characters(const Directive& directive) {
        const std::string_view text(m_cursor, strnlen(m_cursor, std::max(directive.width, 1)));
        if (text.empty()) return false;
        if (accept(directive, text.size())) text.copy(va_arg(m_arguments, char*), text.size());
        return true;
    }

    bool word(const Directive& directive) {
        const std::string text = field(directive);
        if (text.empty()) return false;
        if (accept(directive, text.size())) std::strcpy(va_arg(m_arguments, char*), text.c_str());
        return true;
    }

    const char* m_start;
    const char* m_cursor;
    va_list m_arguments;
    int m_assignments = 0;
};

}  // namespace

bool kxdbScanReal(const char*& cursor, double& value) {
    const char* end = cursor;
    skipSpaces(end);
    const bool isNegative = KxChar::skipSign(end);
    const char* const start = end;
    int digitCount = skipDigits(end);
    if (skip(end, '.')) digitCount += skipDigits(end);
    if (digitCount == 0) return false;

    double magnitude = 0;
    const auto [numberEnd, error] = std::from_chars(start, start + std::strlen(start), magnitude);
    if (error == std::errc::result_out_of_range) {
        const bool isTiny = end < numberEnd ? end[1] == '-' : *start == '0' || *start == '.';
        magnitude = isTiny ? 0 : HUGE_VAL;
    }
    value = isNegative ? -magnitude : magnitude;
    cursor = numberEnd;
    return true;
}

int kxdbSscanf(const char* text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int assignments = Scanner(text, arguments).scan(format);
    va_end(arguments);

    skipSpaces(text);
    return assignments == 0 && !*text ? -1 : assignments;
}
