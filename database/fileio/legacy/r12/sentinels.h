#pragma once

// Each section of a release-12 drawing file lies between a sentinel and that sentinel's complement.

#include <array>
#include <cstdint>

namespace KxR12 {

inline constexpr int kSentinelSize = 16;
using Sentinel = std::array<uint8_t, kSentinelSize>;

/// The sentinels of the ten tables follow that of the entities, in the order of the tables' kinds.
enum Section {
    kEntitySection = 0,
    kFirstTableSection = 1,
    kBlockSection = 11,
    kExtraSection = 12,
    kRecoveryHeaderSection = 13,
    kSectionCount = 15,
};

constexpr Sentinel sentinelOf(uint64_t firstHalf, uint64_t secondHalf) {
    constexpr int kHalf = kSentinelSize / 2;
    Sentinel bytes = {};
    for (int i = 0; i < kHalf; ++i) {
        const int shift = 8 * (kHalf - 1 - i);
        bytes[i] = static_cast<uint8_t>(firstHalf >> shift);
        bytes[kHalf + i] = static_cast<uint8_t>(secondHalf >> shift);
    }
    return bytes;
}

inline constexpr std::array<Sentinel, kSectionCount> kSentinels = {
    sentinelOf(0xc46e6854f86e3330, 0x633ec1852adc9401),
    sentinelOf(0xdbefb3f0c73e6da6, 0xc9b6245c4c6f32cb),
    sentinelOf(0x0ec4646fbb1dd38b, 0x0049c2ef18ea6ffb),
    sentinelOf(0xe23ec182439f6177, 0x50abc76696000618),
    sentinelOf(0xac901aca1cbd9515, 0x16164c14ce1888af),
    sentinelOf(0xc13caa5668f4b41e, 0x4b74f408424dbfa5),
    sentinelOf(0x604afa3d8490cc5b, 0xefe7d6a57f1e61cd),
    sentinelOf(0xf6ed44612adce47b, 0x4eb92bbb6660638d),
    sentinelOf(0xe125c25036686c0c, 0x3bd35d56c1791c3a),
    sentinelOf(0xb4183e42c99fffe5, 0xb6e2cbb375c3c3b0),
    sentinelOf(0xe0ca367ccee7586f, 0x2b7d745505f1447f),
    sentinelOf(0x722b7dec3e8c886c, 0x7a720afdc86c8426),
    sentinelOf(0xd5f9d3bb0aa969a6, 0xcd1c87c7ee804b17),
    sentinelOf(0x298dd149a9731fea, 0x99de32f94d0ae019),
    sentinelOf(0x5119eed3535e6975, 0xad87eafef3a83994),
};

}  // namespace KxR12
