/*
 * Converts handles between hexadecimal text and fixed-size byte arrays, and issues new handles
 * from the seed in the drawing header. Bytes run from highest to lowest and short handles are
 * padded with zeros in front, so comparing the arrays compares the numbers.
 */
#include "viewengine/include/handles.h"

#include <algorithm>

#include "viewengine/model/drawing_record.h"

using namespace tarvos;

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr int kDigitBits = 4;
constexpr int kDigitMask = 0xF;

int digitValue(char digit) {
    return digit > '9' ? platform::asciiUpper(digit) - 'A' + 10 : digit - '0';
}

int pack(std::string_view text, uint8_t* bytes) {
    // An odd count of digits gets a leading zero, so that pairs line up from the right: 1A3
    // becomes 01A3 and packs to 01 A3.
    const std::string digits = std::string(text.size() % 2, '0').append(text);
    const int count = static_cast<int>(digits.size() / 2);
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>((digitValue(digits[2 * i]) << kDigitBits) +
                                        digitValue(digits[2 * i + 1]));
    }
    return count;
}

}  // namespace

int dwgBinaryUnpack(const uint8_t* bytes, int count, char* text) {
    int length = 0;
    for (int i = 0; i < count; ++i) {
        const int high = bytes[i] >> kDigitBits;
        // Only the very first digit may be dropped as a zero: 01 A3 gives 1A3, and 01 03 gives
        // 103. The text needs room for two characters a byte and the terminator.
        if (i > 0 || high != 0) text[length++] = kDigits[high];
        text[length++] = kDigits[bytes[i] & kDigitMask];
    }
    text[length] = '\0';
    return length;
}

int dwgBinaryPack(const char* text, uint8_t* bytes) {
    return pack(orEmpty(text), bytes);
}

int dwgHandleUnpack(const uint8_t* handle, char* text) {
    int zeros = 0;
    while (zeros < DWG_HANDLE_SIZE && handle[zeros] == 0) ++zeros;
    // A handle of nothing but zeros leaves no bytes to unpack and gives an empty text.
    return dwgBinaryUnpack(handle + zeros, DWG_HANDLE_SIZE - zeros, text);
}

int dwgHandlePack(const char* text, uint8_t* handle) {
    const std::string_view digits = orEmpty(text).substr(0, 2 * DWG_HANDLE_SIZE);
    std::fill_n(handle, DWG_HANDLE_SIZE, 0);
    pack(digits, handle + DWG_HANDLE_SIZE - (digits.size() + 1) / 2);
    return DWG_OK;
}

int dwgHandleGenerate(DwgRecord* dwg, uint8_t* handle) {
    if (!dwg->hasHandles()) return DWG_FAILED;

    auto seed = dwg->header.get(place::kHandleSeed);
    // The present seed becomes the new handle, and the header then keeps the next one.
    std::ranges::copy(seed, handle);
    for (auto byte = seed.rbegin(); byte != seed.rend(); ++byte) {
        // Carries from the last byte forward: 00 FF becomes 01 00, and the loop stops at the first
        // byte that does not wrap to zero.
        if (++*byte != 0) break;
    }
    dwg->header.set(place::kHandleSeed, seed);
    return DWG_OK;
}

int dwgSetHandleGen(DwgRecord* dwg, int on) {
    return std::exchange(dwg->handleGen, on != 0);
}
