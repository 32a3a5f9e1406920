#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class VL_Module_List;

/// A change stamp. Two different states of counted data never carry the same one; the first is 1.
using VL_Serial = std::int64_t;

/// An 8 x 8 bit mask: byte j is row j, and bit k of it (from the least significant) is column k.
using VL_Pattern_Bits = std::array<unsigned char, 8>;

// GCC evaluates the math functions at compile time, and the tables that use them are constant.
// Clang cannot: there they are filled when the library is loaded, before any of its functions
// is called.
#if defined(__clang__)
#define VELITH_MATH_CONSTEXPR
#define VELITH_MATH_CONSTINIT
#else
#define VELITH_MATH_CONSTEXPR constexpr
#define VELITH_MATH_CONSTINIT constinit
#endif

/// Read-only tables. Like VELITH, they are ready before any static initialiser runs.
class Velith_Shared {
public:
    static constexpr int acos_steps_per_unit = 250;

    std::uint16_t dither_matrix[8][8];  ///< ordered-dither thresholds, by [y & 7][x & 7]
    std::int32_t bit_counts[64];
    unsigned char bit_reversal[256];
    unsigned char lower_case[256];                  ///< Latin-1
    float acos_table[2 * acos_steps_per_unit + 1];  ///< entry i is acos(1 - i / 250)
};

extern const Velith_Shared SHARED;

/// The process-wide state of the graphics system.
class Velith_Global {
public:
    static constexpr int halftone_count = 65;

    constexpr Velith_Global();
    ~Velith_Global();

    VL_Serial next_serial() { return serial.fetch_add(1, std::memory_order_relaxed) + 1; }
    void lock() { object_lock.lock(); }
    void unlock() { object_lock.unlock(); }

    /// Guards the module list and the stacking of renderers. Counts and serials are atomic.
    std::recursive_mutex object_lock;
    std::atomic<VL_Serial> serial = 0;
    /// Pattern i has 64 - i bits set.
    std::array<VL_Pattern_Bits, halftone_count> halftone_patterns{};
    /// Null while no module is loaded.
    std::unique_ptr<VL_Module_List> module_list;
};

extern Velith_Global VELITH;
