#pragma once

// The Blowfish cipher, with which a drawing's header stamp is enciphered.

#include <array>
#include <cstdint>

inline constexpr int kCipherBlockSize = 8;

struct KxBlowfishState {
    static constexpr int kRounds = 16;

    std::array<uint32_t, kRounds + 2> p;
    std::array<std::array<uint32_t, 256>, 4> s;
};

/// The key must have at least one byte.
void kxdbBlowfishSetKey(KxBlowfishState& state, const uint8_t* key, int keyLength);

/// A block is two big-endian halves, and is changed in place.
void kxdbBlowfishEncryptBlock(const KxBlowfishState& state, uint8_t block[kCipherBlockSize]);
void kxdbBlowfishDecryptBlock(const KxBlowfishState& state, uint8_t block[kCipherBlockSize]);

/// The same with the key of the drawing format. That key is set up on first use, or earlier by
/// kxdbStampCipherInit.
void kxdbStampEncipher(uint8_t block[kCipherBlockSize]);
void kxdbStampDecipher(uint8_t block[kCipherBlockSize]);
void kxdbStampCipherInit();
