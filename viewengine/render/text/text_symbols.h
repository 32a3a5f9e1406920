#pragma once

// The "%%" sequences of a text.

#include <string_view>

namespace tarvos {

inline constexpr std::string_view kCodePrefix = "%%";
/// The prefix and its letter.
inline constexpr size_t kCodeLength = 3;
/// Of the character number after "%%w".
inline constexpr size_t kHexDigitCount = 4;

/// In either case.
enum CodeLetter : char {
    kDiameterLetter = 'c',
    kDegreeLetter = 'd',
    kPlusMinusLetter = 'p',
    kOverlineLetter = 'o',
    kUnderlineLetter = 'u',
    kFrameStartLetter = 't',
    kFrameCellLetter = 'v',
    kWideCodeLetter = 'w'
};

/// The character codes of the three signs.
struct SignCodes {
    int degree;
    int plusMinus;
    int diameter;

    /// 0 for a small letter that names no sign.
    constexpr int of(char letter) const {
        if (letter == kDegreeLetter) return degree;
        if (letter == kPlusMinusLetter) return plusMinus;
        return letter == kDiameterLetter ? diameter : 0;
    }
};

inline constexpr SignCodes kUnicodeSigns{0xB0, 0xB1, 0x2205};

}  // namespace tarvos
