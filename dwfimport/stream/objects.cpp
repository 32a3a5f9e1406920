/*
 * Does the work behind the stream objects that is more than storage: matrix inversion, the
 * transform of points, text conversion, ownership of points and the repacking of images. The two
 * image conversions form a chain, from bits to runs to a byte a pixel. Each checks the current
 * kind first and replaces data and kind only when the whole result is built, so a failed call
 * leaves the image as it was.
 */
#include "dwfimport/stream/objects.h"

#include <cmath>
#include <utility>

#include "dwfimport/stream/coding.h"

namespace {

constexpr int kMatrixSize = 4;
constexpr char16_t kLargestNarrowCharacter = 255;
constexpr uint8_t kHighestBit = 0x80;
constexpr int kBitsPerByte = 8;
/// The colours that a bitonal image gets when it becomes mapped: the background, the foreground.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// The highest bit is the leftmost pixel: column 9 is in byte 1 under the mask 0x80 >> 1 = 0x40.
bool bitAt(const uint8_t* row, int column) {
    return (row[column / kBitsPerByte] & (kHighestBit >> (column % kBitsPerByte))) != 0;
}

}  // namespace

void ZT_Matrix::set_identity() {
    m_elements.fill(0);
    for (int i = 0; i < kMatrixSize; ++i) (*this)(i, i) = 1;
}

ZT_Matrix ZT_Matrix::inverse() const {
    // Gauss-Jordan with partial pivoting on a copy beside the identity.
    ZT_Matrix left = *this;
    ZT_Matrix right;
    for (int column = 0; column < kMatrixSize; ++column) {
        int pivot = column;
        for (int row = column + 1; row < kMatrixSize; ++row) {
            // The largest element left in the column becomes the pivot, which keeps rounding
            // errors small and moves a zero off the diagonal.
            if (std::abs(left(row, column)) > std::abs(left(pivot, column))) pivot = row;
        }
        // No pivot left means a singular matrix. The caller gets a default matrix and no error.
        // Only an exact zero counts, so a nearly singular matrix is still inverted.
        if (left(pivot, column) == 0) return ZT_Matrix();
        for (int k = 0; k < kMatrixSize; ++k) {
            std::swap(left(column, k), left(pivot, k));
            std::swap(right(column, k), right(pivot, k));
        }
        const double scale = left(column, column);
        for (int k = 0; k < kMatrixSize; ++k) {
            left(column, k) /= scale;
            right(column, k) /= scale;
        }
        for (int row = 0; row < kMatrixSize; ++row) {
            if (row == column) continue;
            // Taken before the loop, because the loop overwrites left(row, column) on its way.
            const double factor = left(row, column);
            for (int k = 0; k < kMatrixSize; ++k) {
                left(row, k) -= factor * left(column, k);
                right(row, k) -= factor * right(column, k);
            }
        }
    }
    return right;
}

ZT_String ZT_String::from_bytes(const std::string& bytes) {
    std::u16string characters;
    characters.reserve(bytes.size());
    // The cast to unsigned char matters where char is signed: byte 0xE9 must become 0x00E9, not
    // 0xFFE9.
    for (const char byte : bytes) characters.push_back(static_cast<unsigned char>(byte));
    return ZT_String(std::move(characters));
}

std::string ZT_String::ascii() const {
    std::string result;
    result.reserve(m_characters.size());
    for (const char16_t character : m_characters) {
        // One byte for each 16-bit unit, so a surrogate pair gives two question marks.
        result.push_back(character > kLargestNarrowCharacter ? '?' : static_cast<char>(character));
    }
    return result;
}

ZT_Point_3D ZT_Units::transform(const ZT_Logical_Point& point) const {
    const ZT_Matrix& m = m_dwf_to_application;
    const double x = point.m_x;
    const double y = point.m_y;
    // The point is the row vector (x, y, 0, 1), so row 2 of the matrix plays no part.
    double w = x * m(0, 3) + y * m(1, 3) + m(3, 3);
    // Avoids a division by zero; the coordinates then stay undivided.
    if (w == 0) w = 1;
    return {(x * m(0, 0) + y * m(1, 0) + m(3, 0)) / w, (x * m(0, 1) + y * m(1, 1) + m(3, 1)) / w,
            (x * m(0, 2) + y * m(1, 2) + m(3, 2)) / w};
}

uint32_t ZT_Color_Map::color(int index) const {
    if (index < 0 || index >= size()) return kBlack;
    return m_colors[static_cast<std::size_t>(index)];
}

ZT_Point_Set::ZT_Point_Set(int count, const ZT_Logical_Point* points, bool copy) {
    // A negative count gives an empty set instead of a huge size.
    take({points, static_cast<std::size_t>(count > 0 ? count : 0)}, copy);
}

ZT_Point_Set::ZT_Point_Set(const ZT_Point_Set& other) {
    // Copying member by member would leave the span pointing into the other set's vector. A
    // borrowing set still shares the maker's points, which must outlive both.
    take(other.m_points, other.m_copy);
}

ZT_Point_Set& ZT_Point_Set::operator=(const ZT_Point_Set& other) {
    // An owning set must not assign its vector from its own elements.
    if (this != &other) take(other.m_points, other.m_copy);
    return *this;
}

void ZT_Point_Set::take(std::span<const ZT_Logical_Point> points, bool copy) {
    m_copy = copy;
    if (!copy) {
        m_owned.clear();
        m_points = points;
        return;
    }
    m_owned.assign(points.begin(), points.end());
    // Set after the assignment, which may move the vector's storage.
    m_points = m_owned;
}

uint32_t ZT_Image::row_length(uint8_t kind, uint16_t columns) {
    switch (kind) {
        case Bitonal:
            // Rounds up to whole bytes: 10 columns take (10 + 7) / 8 = 2.
            return (columns + kBitsPerByte - 1u) / kBitsPerByte;
        case Mapped:
        case Mapped_Own:
            return columns;
        case RGB:
            return columns * 3u;
        case RGBA:
            return columns * 4u;
        default:
            return 0;
    }
}

// Does not compare the data with the size; the conversions do that themselves. An own colour map
// set earlier stays.
void ZT_Image::set(uint16_t columns, uint16_t rows, uint8_t kind, std::vector<uint8_t> data) {
    m_columns = columns;
    m_rows = rows;
    m_kind = kind;
    m_data = std::move(data);
}

void ZT_Image::set_color_map(ZT_Color_Map map) {
    m_color_map = std::move(map);
    m_has_color_map = true;
}

void ZT_Image::set_corners(const ZT_Logical_Point& min, const ZT_Logical_Point& max) {
    m_min_corner = min;
    m_max_corner = max;
}

ZT_Result ZT_Image::convert_bitonal_to_group_3X() {
    if (m_kind != Bitonal) return Toolkit_Usage_Error;
    const uint32_t rowLength = row_length(Bitonal, m_columns);
    if (m_data.size() < std::size_t{rowLength} * m_rows) return Corrupt_File_Error;
    platform::Bytes runs;
    for (int row = 0; row < m_rows; ++row) {
        const uint8_t* bits = m_data.data() + std::size_t{rowLength} * row;
        // Each row starts anew with a background run, so a row that begins with foreground gets a
        // run of 0 first: 1100000001 becomes 0, 2, 7, 1.
        bool foreground = false;
        int column = 0;
        while (column < m_columns) {
            int end = column;
            while (end < m_columns && bitAt(bits, end) == foreground) ++end;
            zt::appendNumber(runs, static_cast<uint64_t>(end - column));
            column = end;
            foreground = !foreground;
        }
    }
    m_data = std::move(runs);
    m_kind = Group_3X;
    return Success;
}

ZT_Result ZT_Image::convert_group_3X_to_mapped() {
    if (m_kind != Group_3X) return Toolkit_Usage_Error;
    // Each row holds a run at least, so short data fails before any pixel is made; the pixels grow
    // with the runs read, as a few bytes of runs may ask for gigabytes.
    if (m_data.size() < m_rows) return Corrupt_File_Error;
    zt::PayloadReader runs(m_data);
    std::vector<uint8_t> pixels;
    for (int row = 0; row < m_rows; ++row) {
        uint8_t value = 0;
        uint64_t column = 0;
        while (column < m_columns && !runs.failed()) {
            const uint64_t run = runs.unsignedNumber();
            // Compared before anything is added: column never passes m_columns, so the subtraction
            // cannot wrap, and a huge run cannot overflow the sum.
            if (run > m_columns - column) runs.invalid();
            if (runs.failed()) break;
            pixels.insert(pixels.end(), static_cast<std::size_t>(run), value);
            column += run;
            value ^= 1;
        }
        if (runs.failed()) return Corrupt_File_Error;
    }
    m_data = std::move(pixels);
    m_kind = Mapped_Own;
    // The pixels 0 and 1 are positions in this map. A map that the image already has is kept.
    if (!m_has_color_map) set_color_map(ZT_Color_Map({kWhite, kBlack}));
    return Success;
}
