#pragma once

// The layout of a compiled message file, for its reader and its compiler: docs/message-file.md.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Xmf {

inline constexpr int kTrailerSize = 7;
/// "XMX", masked so that a text which merely ends in these letters is not taken for one.
inline constexpr std::array<std::uint8_t, 3> kSignature = {'X' ^ 0xB2, (~'M' ^ 0x5C) & 0xFF,
                                                           (~'X' ^ 0x37) & 0xFF};

inline constexpr int kHeaderSize = 200;
inline constexpr int kDescriptionOffset = 104;
inline constexpr int kVersionOffset = 134;
inline constexpr int kVersion = 1;

enum HeaderField {
    kModuleCountField = 6,
    kIndexOffsetField = 7,
    kMessagesPerBlockField = 8,
    kBlockCountField = 9,
    kBudgetField = 14,
    kFieldCount = 16,
};
inline constexpr int kNoBudget = -1;

inline constexpr int kBlockEntrySize = 8;
inline constexpr int kMaxBlockSize = 32767;
enum BlockFlags { kBlockInUse = 0x0002, kBlockPinned = 0x8000 };

inline constexpr int kRecordHeaderSize = 8;
inline constexpr int kRecordTypeOffset = 2;
inline constexpr int kRecordLengthOffset = 3;
inline constexpr int kMaxMessageNumber = 0x7FFF;
enum RecordType { kText = 0, kScrambledBytes = 1, kPlainBytes = 7, kWideText = 9 };

/// Its own inverse.
inline void scramble(std::span<char> body) {
    for (std::size_t i = 0; i < body.size(); ++i) body[i] ^= static_cast<char>(body.size() + i);
}

}  // namespace Xmf
