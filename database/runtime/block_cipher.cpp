/*
 * Implements the Blowfish block cipher and a variant with a fixed key for stamps. The starting
 * tables are computed from pi once, on first use, and each key setup copies them, mixes in the key
 * and then replaces them with the cipher's own output. Enciphering and deciphering share one path
 * and differ only in the direction in which the round keys are read. The stamp functions share one
 * keyed state, built when first needed.
 */
#include "database/runtime/block_cipher.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kRounds = KxBlowfishState::kRounds;
constexpr int kByteBits = 8;
constexpr int kWordBits = 32;

/// Part of the drawing format, and no secret: every writer and reader must use the same.
constexpr uint8_t kStampKey[] = {0x4B, 0x78, 0xD3, 0x1E, 0x62, 0x9A, 0x05, 0xC7,
                                 0x3F, 0xE8, 0x51, 0xB4, 0x2D, 0x90, 0x7C, 0xA6};

/// A number with one word before the point, most significant word first.
using FixedPoint = std::vector<uint32_t>;

/// The words before `first` are known to be zero.
void divide(FixedPoint& number, size_t first, uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = first; i < number.size(); ++i) {
        // The remainder is below the divisor, so the dividend fits 64 bits and the quotient fits
        // one word.
        const uint64_t dividend = remainder << kWordBits | number[i];
        number[i] = static_cast<uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
}

void addSigned(FixedPoint& sum, const FixedPoint& term, int sign) {
    int64_t carry = 0;
    for (size_t i = sum.size(); i-- > 0;) {
        // The carry is signed, so that it also serves as a borrow: 0 - 1 stores 0xFFFFFFFF and
        // leaves -1 for the next higher word.
        carry += int64_t{sum[i]} + sign * int64_t{term[i]};
        sum[i] = static_cast<uint32_t>(carry);
        carry >>= kWordBits;
    }
}

/// Adds sign * factor * arctan(1 / x), by its power series.
void addArcTangent(FixedPoint& sum, int sign, uint32_t factor, uint32_t x) {
    // Holds factor / x^exponent, and each term is that divided by the exponent. For factor 16 and
    // x = 5 the sum begins 3.2 - 0.04267. The loop ends once the power has shrunk to zero in all
    // words.
    FixedPoint power(sum.size());
    power[0] = factor;
    divide(power, 0, x);
    size_t first = 0;
    for (uint32_t exponent = 1; first < power.size(); exponent += 2, sign = -sign) {
        FixedPoint term = power;
        divide(term, first, exponent);
        addSigned(sum, term, sign);
        divide(power, first, x * x);
        while (first < power.size() && power[first] == 0) ++first;
    }
}

/// The cipher's tables begin as the digits of pi after the point, here by Machin's formula.
KxBlowfishState computeInitialState() {
    // Each division drops a fraction of the lowest word. The guard words take up these errors and
    // are not copied into the state.
    constexpr size_t kGuardWords = 2;
    KxBlowfishState state;
    FixedPoint pi(1 + sizeof state / sizeof(uint32_t) + kGuardWords);
    addArcTangent(pi, +1, 16, 5);
    addArcTangent(pi, -1, 4, 239);
    // Starts at word 1 because word 0 holds the 3 before the point. The state's members must lie
    // in memory in the order in which the cipher takes the digits.
    std::memcpy(&state, &pi[1], sizeof state);
    return state;
}

struct Halves {
    uint32_t left = 0;
    uint32_t right = 0;
};

uint32_t mix(const KxBlowfishState& state, uint32_t word) {
    const auto box = [&](int index) {
        // Box 0 takes the highest byte and box 3 the lowest: for 0xAABBCCDD they look up 0xAA and
        // 0xDD.
        return state.s[index][static_cast<uint8_t>(word >> (kWordBits - kByteBits * (index + 1)))];
    };
    return ((box(0) + box(1)) ^ box(2)) + box(3);
}

/// Deciphering is enciphering with the round keys in reverse.
template <class Keys>
Halves runRounds(const KxBlowfishState& state, Keys keys, Halves block) {
    for (int round = 0; round < kRounds; ++round) {
        block.left ^= keys[round];
        block.right ^= mix(state, block.left);
        std::swap(block.left, block.right);
    }
    // The last round has swapped the halves once too often, so they are crossed back here while
    // the two remaining keys are applied.
    return {block.right ^ keys[kRounds + 1], block.left ^ keys[kRounds]};
}

template <class Keys>
void transformBlock(const KxBlowfishState& state, Keys keys, uint8_t* block) {
    uint64_t value = 0;
    // Builds the value byte by byte, most significant first, so the result does not depend on the
    // machine's byte order. Bytes 01 to 08 give the halves 0x01020304 and 0x05060708.
    for (int i = 0; i < kCipherBlockSize; ++i) value = value << kByteBits | block[i];
    const Halves input = {static_cast<uint32_t>(value >> kWordBits), static_cast<uint32_t>(value)};
    const Halves output = runRounds(state, keys, input);
    value = uint64_t{output.left} << kWordBits | output.right;
    for (int i = kCipherBlockSize; i-- > 0; value >>= kByteBits)
        block[i] = static_cast<uint8_t>(value);
}

const KxBlowfishState& stampState() {
    static const KxBlowfishState state = [] {
        KxBlowfishState keyed;
        kxdbBlowfishSetKey(keyed, kStampKey, sizeof kStampKey);
        return keyed;
    }();
    return state;
}

}  // namespace

// The key must have at least one byte, since its length is a divisor. A short key is repeated: 16
// bytes fill four round keys, and the fifth begins with the first byte again.
void kxdbBlowfishSetKey(KxBlowfishState& state, const uint8_t* key, int keyLength) {
    static const KxBlowfishState initialState = computeInitialState();
    state = initialState;

    int keyIndex = 0;
    for (uint32_t& roundKey : state.p) {
        uint32_t word = 0;
        for (size_t i = 0; i < sizeof word; ++i)
            word = word << kByteBits | key[keyIndex++ % keyLength];
        roundKey ^= word;
    }

    // Starts as zero and runs on through all tables without a reset. Every pair is enciphered with
    // the entries replaced so far, so the round keys must come first and then the boxes in order.
    Halves block;
    const auto refill = [&](auto& table) {
        for (size_t i = 0; i < table.size(); i += 2) {
            block = runRounds(state, state.p.begin(), block);
            table[i] = block.left;
            table[i + 1] = block.right;
        }
    };
    refill(state.p);
    std::ranges::for_each(state.s, refill);
}

void kxdbBlowfishEncryptBlock(const KxBlowfishState& state, uint8_t block[kCipherBlockSize]) {
    transformBlock(state, state.p.begin(), block);
}

void kxdbBlowfishDecryptBlock(const KxBlowfishState& state, uint8_t block[kCipherBlockSize]) {
    transformBlock(state, state.p.rbegin(), block);
}

// Builds the keyed state ahead of time. Calling it is optional, as the other stamp functions build
// the state themselves if need be.
void kxdbStampCipherInit() {
    stampState();
}

void kxdbStampEncipher(uint8_t block[kCipherBlockSize]) {
    kxdbBlowfishEncryptBlock(stampState(), block);
}

void kxdbStampDecipher(uint8_t block[kCipherBlockSize]) {
    kxdbBlowfishDecryptBlock(stampState(), block);
}
