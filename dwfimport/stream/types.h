#pragma once

// The values that the DWF stream toolkit hands to its callers: results, points, matrices, text
// and colours.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// What every operation of the toolkit and every action answers. Actions answer the first three;
/// the others are the toolkit's own.
enum ZT_Result : int32_t {
    Success = 0,
    Not_Implemented = 2,     ///< a stream that cannot seek answers this
    User_Failure = 12,       ///< an action failed: reading stops, and may go on later
    End_Of_File_Error = 20,  ///< the stream ended inside the DWF
    Corrupt_File_Error = 21,
    Not_A_DWF_File_Error = 22,
    Toolkit_Usage_Error = 23,  ///< an operation out of order, such as reading an unopened file
    End_Of_DWF_Reached = 24,   ///< nothing follows the end of the DWF
};

/// A point of the DWF's logical space; each coordinate lies in 0 to 2^31 - 1.
struct ZT_Logical_Point {
    int32_t m_x = 0;
    int32_t m_y = 0;

    bool operator==(const ZT_Logical_Point&) const = default;
};

inline constexpr int32_t kZtLargestCoordinate = 2147483647;

/// A point of the application's space, which the units give.
struct ZT_Point_3D {
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
};

/// A 4 x 4 matrix of doubles for row vectors: a point is the row (x, y, z, 1) times the matrix.
class ZT_Matrix {
public:
    ZT_Matrix() { set_identity(); }

    void set_identity();
    double operator()(int row, int column) const { return m_elements[row * 4 + column]; }
    double& operator()(int row, int column) { return m_elements[row * 4 + column]; }
    /// The inverse; the identity for a matrix that has none.
    ZT_Matrix inverse() const;
    bool operator==(const ZT_Matrix&) const = default;

private:
    std::array<double, 16> m_elements{};
};

/// Text as the DWF stores it: 16-bit characters.
class ZT_String {
public:
    ZT_String() = default;
    explicit ZT_String(std::u16string characters) : m_characters(std::move(characters)) {}
    /// Widens 8-bit text byte by byte.
    static ZT_String from_bytes(const std::string& bytes);

    const std::u16string& characters() const { return m_characters; }
    int length() const { return static_cast<int>(m_characters.size()); }
    bool is_empty() const { return m_characters.empty(); }
    /// The text with every character above 255 as "?": for names, which are 8-bit.
    std::string ascii() const;
    bool operator==(const ZT_String&) const = default;

private:
    std::u16string m_characters;
};

/// A colour given as an RGB word (red in bits 16-23, green in 8-15, blue in 0-7) or as an index
/// into the DWF's colour map, which is -1 for an RGB colour.
struct ZT_Color {
    uint32_t m_rgb = 0xFFFFFF;
    int32_t m_index = 7;

    static uint8_t red(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 16); }
    static uint8_t green(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 8); }
    static uint8_t blue(uint32_t rgb) { return static_cast<uint8_t>(rgb); }
};

using ZT_Logical_Points = std::vector<ZT_Logical_Point>;
