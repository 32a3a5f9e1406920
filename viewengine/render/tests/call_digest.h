#pragma once

// A device's moves, lines and points folded into one number.

#include <bit>
#include <cstdint>

#include "viewengine/include/linear_algebra.h"

namespace test {

/// Folds the calls a device is given, in order, into one number: a change of any coordinate's
/// last bit, of a call's kind or of their order changes it.
class CallDigest {
public:
    static constexpr uint8_t kMove = 'M';
    static constexpr uint8_t kLine = 'L';
    static constexpr uint8_t kPoint = 'P';

    void note(uint8_t kind, Vec2 point) {
        ++calls;
        fold(kind);
        for (const double value : {point.x, point.y}) {
            const auto bits = std::bit_cast<uint64_t>(value);
            for (int byte = 0; byte < 8; ++byte) fold(uint8_t(bits >> (8 * byte)));
        }
    }

    uint64_t digest = kFirst;
    int calls = 0;

private:
    static constexpr uint64_t kFirst = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;

    void fold(uint8_t byte) { digest = (digest ^ byte) * kPrime; }
};

}  // namespace test
