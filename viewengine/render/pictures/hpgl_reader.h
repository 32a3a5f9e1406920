#pragma once

#include <string>

#include "viewengine/render/pictures/picture_file.h"

namespace tarvos {

inline constexpr char kEscape = '\x1B';
/// It begins a line of the printer's job language.
inline constexpr char kJobLine = '@';

constexpr bool isLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool startsCommand(int c) {
    return isLetter(c) || c == kEscape || c == kJobLine;
}

/// White space, and the comma.
constexpr bool isSeparator(int c) {
    return c == ' ' || c == ',' || (c >= '\t' && c <= '\r');
}

/// The commands and parameters of a plot file. Whatever needs a byte that the file lacks throws
/// EndOfPicture.
class HpglReader : public ByteSupply {
public:
    explicit HpglReader(FileWindow& file) : ByteSupply(file, 0) {}

    /// Two capitals, kEscape or kJobLine. Empty at the end of the file.
    std::string hpglReadMnemonic();

    bool numberFollows();
    /// The next number, wherever it is. The second drops its fraction.
    double findNumber();
    int readInteger();
    /// 0 unless a number stands right here.
    double readReal();
    int integerOr(int absent) { return numberFollows() ? readInteger() : absent; }
    double realOr(double absent) { return numberFollows() ? readReal() : absent; }

    /// Up to the terminator or a semicolon, which stay.
    std::string hpglReadLabel(int terminator, size_t limit);

    int take();
    bool takeIf(char c);
    void skip(int count);
    /// Up to one of the bytes, which stays.
    void skipTo(std::string_view ends);
    void skipSeparators();
};

}  // namespace tarvos
