#include "database/runtime/formatted_output.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <variant>

#include "database/runtime/buffered_file.h"
#include "database/runtime/characters.h"
#include "database/runtime/number_text.h"
#include "database/runtime/real_digits.h"
#include "platform/system/ascii.h"

using KxChar::isDigit;
using KxChar::skip;

namespace {

constexpr int kDefaultPrecision = 6;
constexpr int kDefaultDistanceWidth = 125;
constexpr int kLargestFixedExponent = 4;
constexpr int kPadPiece = 30;

/// As an argument number: the next of the list.
constexpr int kNextArgument = 0;

enum class ArgumentType { None, Int, Long, Real, Text };

/// A width, a precision or a unit mode: absent, written in the format, or an argument.
struct Count {
    int value = -1;
    bool isArgument = false;
    int argument = kNextArgument;
};

/// What stands between a '%' and the end of its conversion.
struct Conversion {
    int argument = kNextArgument;
    bool leftJustify = false;
    bool showPlus = false;
    bool padWithZeros = false;
    Count width;
    Count precision;
    Count unitMode;
    char letter = '\0';
    ArgumentType type = ArgumentType::None;
};

int readArgumentNumber(const char*& format) {
    const char* end = format;
    const int number = KxChar::readCount(end);
    if (number == 0 || !skip(end, '$')) return kNextArgument;
    format = end;
    return number;
}

Count readCountOrStar(const char*& format) {
    if (skip(format, '*')) return {.isArgument = true, .argument = readArgumentNumber(format)};
    return {.value = KxChar::readCount(format)};
}

ArgumentType typeOf(char letter, bool isLong) {
    const std::string_view::size_type none = std::string_view::npos;
    if (std::string_view("DIUOXB").find(letter) != none) return ArgumentType::Long;
    if (std::string_view("diuoxb").find(letter) != none) {
        return isLong ? ArgumentType::Long : ArgumentType::Int;
    }
    if (std::string_view("fegG").find(letter) != none) return ArgumentType::Real;
    if (letter == 'c') return ArgumentType::Int;
    return letter == 's' ? ArgumentType::Text : ArgumentType::None;
}

/// Reads what follows a '%'.
Conversion readConversion(const char*& format) {
    Conversion conversion;
    conversion.argument = readArgumentNumber(format);
    for (; *format == '-' || *format == '+'; ++format) {
        (*format == '-' ? conversion.leftJustify : conversion.showPlus) = true;
    }
    conversion.padWithZeros = skip(format, '0');
    conversion.width = readCountOrStar(format);
    if (skip(format, '.')) conversion.precision = readCountOrStar(format);
    const bool isLong = skip(format, 'l') || skip(format, 'L');
    skip(format, 'h');
    if (!*format) return conversion;

    conversion.letter = *format++;
    conversion.type = typeOf(conversion.letter, isLong);
    if (platform::asciiLower(conversion.letter) == 'q' && (isDigit(*format) || *format == '*')) {
        conversion.type = ArgumentType::Real;
        conversion.unitMode =
            *format == '*' ? readCountOrStar(format) : Count{.value = *format++ - '0'};
    }
    return conversion;
}

/// The arguments of one call, taken in turn or by their numbers.
class Arguments {
public:
    using Value = std::variant<long, double, const char*>;

    Arguments(const char* format, va_list list) {
        va_copy(m_list, list);
        if (std::strchr(format, '$')) fetchNumbered(format);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() { va_end(m_list); }

    template <typename T>
    T take(int number, ArgumentType type) {
        const Value value = number == kNextArgument ? fetch(type) : m_numbered[number];
        return std::holds_alternative<T>(value) ? std::get<T>(value) : T{};
    }

    void resolve(Count& count) {
        if (count.isArgument) count.value = take<long>(count.argument, ArgumentType::Int);
    }

private:
    Value fetch(ArgumentType type) {
        if (type == ArgumentType::Real) return va_arg(m_list, double);
        if (type == ArgumentType::Text) return va_arg(m_list, const char*);
        if (type == ArgumentType::Long) return va_arg(m_list, long);
        return long{va_arg(m_list, int)};
    }

    void fetchNumbered(const char* format) {
        std::map<int, ArgumentType> types;
        while ((format = std::strchr(format, '%'))) {
            const Conversion conversion = readConversion(++format);
            for (const Count& count :
                 {conversion.width, conversion.precision, conversion.unitMode}) {
                if (count.isArgument) types[count.argument] = ArgumentType::Int;
            }
            if (conversion.type != ArgumentType::None) types[conversion.argument] = conversion.type;
        }
        const int highest = types.empty() ? 0 : types.rbegin()->first;
        for (int number = 1; number <= highest; ++number) m_numbered[number] = fetch(types[number]);
    }

    va_list m_list;
    std::map<int, Value> m_numbered;
};

std::string digitsOf(unsigned long value, int base) {
    char digits[8 * sizeof value];
    return platform::upperCased({digits, std::to_chars(digits, std::end(digits), value, base).ptr});
}

int baseOf(char letter) {
    switch (platform::asciiLower(letter)) {
        case 'b':
            return 2;
        case 'o':
            return 8;
        case 'x':
            return 16;
        default:
            return 10;
    }
}

std::string integerText(const Conversion& conversion, long value) {
    const char letter = platform::asciiLower(conversion.letter);
    const bool isNegative = (letter == 'd' || letter == 'i') && value < 0;
    unsigned long magnitude = value;
    if (isNegative) {
        magnitude = -magnitude;
    } else if (conversion.type == ArgumentType::Int) {
        magnitude = static_cast<unsigned>(value);
    }

    std::string text = digitsOf(magnitude, baseOf(letter));
    if (const int precision = conversion.precision.value; precision >= 0) {
        if (std::ssize(text) <= precision) text.insert(0, precision + 1 - text.size(), '0');
        text.insert(text.size() - precision, ".");
    }
    return isNegative ? '-' + text : text;
}

std::string distanceText(const Conversion& conversion, double value) {
    // The precision is the most characters that the distance may take. The units are those of the
    // current drawing.
    const int precision = conversion.precision.value;
    std::string text =
        kxdbFormatReal(conversion.unitMode.value, value,
                       precision > 0 ? precision : kDefaultDistanceWidth, kxdbUnitSettings());
    const bool isZero = text.find_first_of("123456789") == std::string::npos;
    if (isZero && text.starts_with('-')) text.erase(0, 1);
    return text;
}

std::string realText(const Conversion& conversion, double value) {
    const char letter = platform::asciiLower(conversion.letter);
    if (letter == 'q') return distanceText(conversion, value);

    const int precision = conversion.precision.value;
    const double magnitude = std::abs(value);
    const bool isFixed =
        letter == 'f' ||
        (letter == 'g' && std::abs(kxdbDecimalExponent(magnitude)) <= kLargestFixedExponent);
    std::string text = (isFixed ? kxdbFixedText : kxdbExponentText)(
        magnitude, precision < 0 ? kDefaultPrecision : precision);
    if (value < 0) return '-' + text;
    return isFixed && conversion.showPlus ? '+' + text : text;
}

std::string convertedText(const Conversion& conversion, Arguments& arguments) {
    const ArgumentType type = conversion.type;
    if (type == ArgumentType::None)
        return std::string(conversion.letter ? 1 : 0, conversion.letter);
    if (type == ArgumentType::Real) {
        return realText(conversion, arguments.take<double>(conversion.argument, type));
    }
    if (type == ArgumentType::Text) {
        const char* text = arguments.take<const char*>(conversion.argument, type);
        if (!text) return {};
        const int limit = conversion.precision.value;
        return {text, limit < 0 ? std::strlen(text) : strnlen(text, limit)};
    }
    const long value = arguments.take<long>(conversion.argument, type);
    if (conversion.letter == 'c') return std::string(1, static_cast<char>(value));
    return integerText(conversion, value);
}

/// Counts what it passes on. Its operations answer false once the output says stop.
class Writer {
public:
    Writer(KxFormatOutput output, void* userData) : m_output(output), m_userData(userData) {}

    int count() const { return m_count; }

    bool write(std::string_view text) {
        m_count += text.size();
        return text.empty() || m_output(m_userData, text.data(), text.size()) != -1;
    }

    bool writePadded(const Conversion& conversion, std::string_view text) {
        const long missing = std::abs(long{conversion.width.value}) - std::ssize(text);
        if (conversion.leftJustify || conversion.width.value < 0) {
            return write(text) && pad(' ', missing);
        }
        if (!conversion.padWithZeros) return pad(' ', missing) && write(text);

        const bool hasSign = conversion.type != ArgumentType::Text &&
                             (text.starts_with('-') || text.starts_with('+'));
        return write(text.substr(0, hasSign)) && pad('0', missing) && write(text.substr(hasSign));
    }

private:
    bool pad(char character, long count) {
        for (; count > 0; count -= kPadPiece) {
            if (!write(std::string(std::min<long>(count, kPadPiece), character))) return false;
        }
        return true;
    }

    KxFormatOutput m_output;
    void* m_userData;
    int m_count = 0;
};

int appendToString(void* string, const char* text, int length) {
    static_cast<std::string*>(string)->append(text, length);
    return 0;
}

}  // namespace

int fmtout(KxFormatOutput output, void* userData, const char* format, va_list list) {
    Arguments arguments(format, list);
    Writer writer(output, userData);
    while (true) {
        const std::string_view literal(format, std::strcspn(format, "%"));
        if (!writer.write(literal)) return -1;
        format += literal.size();
        if (!skip(format, '%')) return writer.count();

        Conversion conversion = readConversion(format);
        arguments.resolve(conversion.width);
        arguments.resolve(conversion.precision);
        arguments.resolve(conversion.unitMode);
        if (!writer.writePadded(conversion, convertedText(conversion, arguments))) return -1;
    }
}

std::string kxdbVformat(const char* format, va_list arguments) {
    std::string text;
    fmtout(appendToString, &text, format, arguments);
    return text;
}

std::string kxdbFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = kxdbVformat(format, arguments);
    va_end(arguments);
    return text;
}

int kxdbVsprintf(char* buffer, const char* format, va_list arguments) {
    const std::string text = kxdbVformat(format, arguments);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}

int kxdbSprintf(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int count = kxdbVsprintf(buffer, format, arguments);
    va_end(arguments);
    return count;
}

int kxdbPrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = kxdbVformat(format, arguments);
    va_end(arguments);
    return afwrite(text.data(), 1, text.size(), afconsole());
}

int kxdbPutChar(int character) {
    kxdbPrintf("%c", character);
    return 0;
}

char* kxdbIntToText(int value, char* buffer, int base) {
    if (!buffer) return nullptr;
    const bool isNegative = base < 0 && value < 0;
    const unsigned bits = value;
    const std::string digits =
        digitsOf(isNegative ? -bits : bits, std::clamp<long>(std::abs(long{base}), 2, 36));
    return std::strcpy(buffer, (isNegative ? '-' + digits : digits).c_str());
}
