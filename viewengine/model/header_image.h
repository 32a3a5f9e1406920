#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tarvos {

/// Where a value of type T lies in the header of an R12 file.
template <class T>
struct HeaderPlace {
    int offset;
};

/// The places that the engine itself needs. dwgGetHeaderVar knows every variable by name.
namespace place {
inline constexpr HeaderPlace<std::uint8_t> kLayoutMark{17};
inline constexpr HeaderPlace<std::int32_t> kEntityStart{20};
inline constexpr HeaderPlace<std::int32_t> kEntityEnd{24};
inline constexpr HeaderPlace<std::int32_t> kBlockStart{28};
inline constexpr HeaderPlace<std::int32_t> kBlockSize{32};
inline constexpr HeaderPlace<std::int32_t> kExtraStart{36};
inline constexpr HeaderPlace<double> kLtScale{306};
inline constexpr HeaderPlace<std::uint16_t> kCurrentLtype{797};
inline constexpr HeaderPlace<std::int16_t> kHandling{1260};
inline constexpr HeaderPlace<std::array<std::uint8_t, 8>> kHandleSeed{1262};
inline constexpr HeaderPlace<std::int16_t> kTileMode{1585};
inline constexpr HeaderPlace<std::uint16_t> kFirstPaperVport{1589};
inline constexpr HeaderPlace<std::int16_t> kVisRetain{1723};
inline constexpr HeaderPlace<std::uint16_t> kCrc{1725};
}  // namespace place

/// A symbol table's descriptor in the header, and how its entries are stored.
struct TableLayout {
    int descriptor;
    std::uint16_t number;          ///< in the file's trailer
    std::uint16_t entrySize;       ///< from release 11 on
    std::uint16_t shortEntrySize;  ///< before it; 0 where there was no such table

    constexpr HeaderPlace<std::uint16_t> sizePlace() const { return {descriptor}; }
    constexpr HeaderPlace<std::int32_t> countPlace() const { return {descriptor + 2}; }
    constexpr HeaderPlace<std::uint32_t> offsetPlace() const { return {descriptor + 6}; }
};

inline constexpr TableLayout kBlockTable{44, 1, 45, 37};
inline constexpr TableLayout kLayerTable{54, 2, 41, 37};
inline constexpr TableLayout kTstyleTable{64, 3, 198, 194};
inline constexpr TableLayout kLtypeTable{74, 5, 191, 187};
inline constexpr TableLayout kViewTable{84, 6, 153, 149};
inline constexpr TableLayout kUcsTable{1007, 7, 109, 105};
inline constexpr TableLayout kVPortTable{1280, 8, 253, 249};
inline constexpr TableLayout kAppidTable{1298, 9, 37, 33};
inline constexpr TableLayout kDimstyleTable{1314, 10, 324, 0};
inline constexpr TableLayout kPaperVportTable{1695, 11, 43, 0};

/// In the order of a file.
inline constexpr std::array kTableLayouts{
    kBlockTable, kLayerTable, kTstyleTable, kLtypeTable,    kViewTable,
    kUcsTable,   kVPortTable, kAppidTable,  kDimstyleTable, kPaperVportTable};

/// The header of an R12 drawing file, byte for byte. The header variables live in it.
struct HeaderImage {
    static constexpr int kSize = 1743;
    static constexpr int kRelease10Size = 1310;
    static constexpr int kRelease9Size = 1007;
    static constexpr int kTagSize = 6;

    std::array<std::uint8_t, kSize> bytes{};

    template <class T>
    T get(HeaderPlace<T> where) const {
        T value;
        std::memcpy(&value, &bytes[where.offset], sizeof value);
        return value;
    }

    template <class T, class Value>
    void set(HeaderPlace<T> where, const Value& value) {
        const T stored = static_cast<T>(value);
        std::memcpy(&bytes[where.offset], &stored, sizeof stored);
    }

    /// Give the header the tag, the length and the entry sizes of the release.
    void stampRelease10();
    void stampRelease12();
};

}  // namespace tarvos
