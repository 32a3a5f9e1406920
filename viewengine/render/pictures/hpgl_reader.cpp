/*
 * Splits a plot file's bytes into mnemonics, numbers and label text. Each method peeks at one byte
 * to decide and consumes only what belongs to its token, so the next call goes on where the last
 * one stopped. Separators are swallowed behind a number, which lets numberFollows() judge by the
 * very next byte.
 */
#include "viewengine/render/pictures/hpgl_reader.h"

#include "platform/system/ascii.h"
#include "viewengine/render/number_text.h"
#include "viewengine/render/plane_geometry.h"

namespace tarvos {
namespace {

/// A longer number either does not fit a double or has more digits than a double can tell apart,
/// so what it has beyond this changes nothing.
constexpr size_t kMaxTokenLength = 1024;

}  // namespace

std::string HpglReader::hpglReadMnemonic() {
    while (!isAtEnd() && !startsCommand(peek())) next();
    if (isAtEnd()) return {};
    // kEscape and kJobLine come back alone; two letters are joined across separators, so "p, d"
    // gives "PD".
    std::string mnemonic(1, static_cast<char>(next()));
    if (!isLetter(mnemonic.front())) return mnemonic;

    skipSeparators();
    mnemonic += static_cast<char>(next());
    skipSeparators();
    return platform::upperCased(mnemonic);
}

bool HpglReader::numberFollows() {
    return isDigit(peek()) || peek() == '-';
}

double HpglReader::findNumber() {
    while (!numberFollows()) take();
    return readReal();
}

int HpglReader::readInteger() {
    return truncated(findNumber());
}

double HpglReader::readReal() {
    // A minus counts only in front: "3-4" yields 3 and leaves "-4" for the next call.
    std::string token = takeIf('-') ? "-" : "";
    while (isDigit(peek()) || peek() == '.') {
        const char c = static_cast<char>(next());
        // Surplus digits are still consumed, or they would pass for another number.
        if (token.size() < kMaxTokenLength) token += c;
    }
    // The number may have been cut short.
    if (isAtEnd()) throw EndOfPicture();
    skipSeparators();
    return leadingNumber<double>(token);
}

std::string HpglReader::hpglReadLabel(int terminator, size_t limit) {
    std::string label;
    while (label.size() < limit && peek() != terminator && peek() != ';') {
        label += static_cast<char>(take());
    }
    return label;
}

int HpglReader::take() {
    if (isAtEnd()) throw EndOfPicture();
    return next();
}

bool HpglReader::takeIf(char c) {
    // The second comparison consumes the byte, and runs only after the peek has matched.
    return peek() == c && next() == c;
}

void HpglReader::skip(int count) {
    for (int i = 0; i < count; ++i) take();
}

void HpglReader::skipTo(std::string_view ends) {
    while (ends.find(static_cast<char>(peek())) == ends.npos) take();
}

void HpglReader::skipSeparators() {
    while (isSeparator(peek())) next();
}

}  // namespace tarvos
