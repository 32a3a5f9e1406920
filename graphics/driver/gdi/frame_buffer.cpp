/*
 * Makes the frame buffers that the software rasterizer draws in, and puts them on a surface. A DIB
 * buffer can be selected into an image surface, which then draws in the same pixels, and is shown
 * by one call; a memory buffer holds only palette indices and is sent row by row. To save the
 * copy, a selected DIB buffer may have its surface draw straight into the window's pixels:
 * `lend_to` starts this, `is_in_place` confirms that the picture already lies where it should be
 * shown, and `take_back` ends it. Watchers on both surfaces call `take_back` when either is about
 * to change pixels that the other relies on.
 */
#include "graphics/driver/gdi/frame_buffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Keeps the stride within an int: with 4 bytes to a pixel, the widest row takes 67108864 bytes.
// Wider requests get an ordinary image.
constexpr int max_width = 1 << 24;

/// A frame buffer's rows are a whole number of groups of 8 pixels.
int padded_to_eight(int width) {
    constexpr int width_step = 8;
    // A width of 13 gives 20 / 8 * 8 = 16, and 16 stays 16.
    return (width + width_step - 1) / width_step * width_step;
}

/// The corner and the size, in the surface's pixels, of the part of a frame buffer between two
/// window points, y upwards. The size is worked out before the corner's coordinates are cut.
canvas::Rect target_of(int flip_base, const VL_Point& first, const VL_Point& second) {
    const canvas::Point corner =
        canvas::nearestPoint({std::trunc(first.x), flip_base - std::trunc(double(first.y))});
    // Both corners belong to the part, hence the 1 added. From x = 0.6 to 10.4 the difference 9.8
    // is cut to 9, giving 10 pixels; cutting the coordinates first would give 11. If `second` lies
    // to the left of `first` or above it, the size can be zero or negative, which the callers test
    // for.
    const canvas::Point size = canvas::nearestPoint(
        {std::trunc(second.x - first.x) + 1, std::trunc(first.y - second.y) + 1});
    return {corner.x, corner.y, corner.x + size.x, corner.y + size.y};
}

std::array<std::uint16_t, VL_Palette::size> identity_index_table() {
    std::array<std::uint16_t, VL_Palette::size> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = std::uint16_t(i);
    return table;
}

}  // namespace

void GDI_Frame_Buffer::select(canvas::ImageSurface& surface) const {
    if (GDI_Frame_Buffer_Image_Data* image = buffer()) image->select(surface);
}

void GDI_Frame_Buffer::deselect() const {
    if (GDI_Frame_Buffer_Image_Data* image = buffer()) image->deselect();
}

GDI_Frame_Buffer_Image_Data* GDI_Frame_Buffer::buffer() const {
    // The cast gives null for an ordinary image and for a handle with no data alike, so `select`
    // and `deselect` do nothing for either.
    return dynamic_cast<GDI_Frame_Buffer_Image_Data*>(data);
}

VL_Shared_Image GDI_DIB_Image_Data::create(int width, int height, VL_Image_Format format,
                                           const GDI_Context_State& gdi) {
    const bool is_direct = format == VL_Image_Format::rgb32;
    if ((!is_direct && format != VL_Image_Format::index8) || width > max_width) {
        return {width, height, format};
    }
    const int padded_width = padded_to_eight(width);
    const canvas::Image pixels = is_direct ? canvas::Image(padded_width, height) : canvas::Image();
    // A bitmap that could not be made is reported as an image of size 0 by 0, not as an ordinary
    // image of the size asked for.
    if (is_direct && pixels.isEmpty()) return {0, 0, format};

    // A width of 13 is padded to 16, so an index8 row takes 16 bytes and a direct one 16 times the
    // size of a colour. The image still reports a width of 13.
    const int stride = is_direct ? padded_width * int(sizeof(canvas::Color)) : padded_width;
    auto* image = new GDI_DIB_Image_Data(width, height, format, stride, pixels);
    image->color_table = gdi.color_table;
    return image;
}

GDI_DIB_Image_Data* GDI_DIB_Image_Data::of(const VL_Shared_Image& image) {
    return dynamic_cast<GDI_DIB_Image_Data*>(image.data);
}

bool GDI_DIB_Image_Data::can_be_made(const GDI_Context_State& gdi) {
    constexpr int test_size = 10;
    const VL_Shared_Image test = create(test_size, test_size, VL_Image_Format::index8, gdi);
    return of(test) && test->pixels;
}

GDI_DIB_Image_Data::GDI_DIB_Image_Data(int width, int height, VL_Image_Format format, int stride,
                                       const canvas::Image& pixels)
    : GDI_Frame_Buffer_Image_Data(width, height, format, stride, pixels.row(0), !pixels.isEmpty()),
      bitmap(new canvas::Image(pixels)) {}

GDI_DIB_Image_Data::~GDI_DIB_Image_Data() {
    // This must come before the bitmap is deleted: a picture lent to a window is copied back into
    // it, and the surface and the window would otherwise keep a watcher that no longer exists.
    deselect();
    if (owns_bitmap) delete bitmap;
}

void GDI_DIB_Image_Data::select(canvas::ImageSurface& surface) {
    if (m_selected_into) return;
    // The old pixels must be fetched before `setImage` replaces them, since `deselect` hands them
    // back.
    m_old_bitmap = surface.image();
    surface.setImage(*bitmap);
    m_selected_into = &surface;
}

void GDI_DIB_Image_Data::deselect() {
    if (!m_selected_into) return;
    // `take_back` needs `m_selected_into` and reads the picture from that surface's image, so it
    // has to run before either is changed.
    take_back();
    m_selected_into->setImage(std::move(m_old_bitmap));
    m_old_bitmap = {};
    m_selected_into = nullptr;
}

void GDI_DIB_Image_Data::show(canvas::Surface& surface, int flip_base, const VL_Point& first,
                              const VL_Point& second, canvas::Point source) const {
    const canvas::Rect target = target_of(flip_base, first, second);
    if (target.width() <= 0 || target.height() <= 0) return;

    const int bits_per_pixel = int(bytes_per_pixel) * CHAR_BIT;
    // The rows are described with the true width, while `row_bytes` carries the padding. The
    // source rectangle has the size of the target, so pixels are copied one to one.
    const canvas::PixelRows rows{bits_per_pixel, width, height, pixels, row_bytes, color_table};
    surface.drawPixels(target, rows,
                       {source.x, source.y, source.x + target.width(), source.y + target.height()});
}

bool GDI_DIB_Image_Data::lend_to(canvas::ImageSurface& window) {
    if (!m_selected_into || &window == m_selected_into || bitmap->isEmpty()) return false;
    // What waits for the window goes to its pixels before the picture does.
    const canvas::Image& pixels = window.image();
    if (pixels.width() != width || pixels.height() != height) return false;
    // If waiting drawing landed during `window.image()`, the watcher has already cleared
    // `m_lent_to`, and the picture is lent afresh below.
    if (m_lent_to == &window) {
        // The surface draws the next picture there, as it drew the last one.
        m_selected_into->releaseWatcher(*this);
        return true;
    }
    // Ends a loan to another window first, so that its watcher is released before the new one is
    // set.
    take_back();
    m_selected_into->setImage(pixels);
    window.setWatcher(*this);
    m_lent_to = &window;
    return true;
}

bool GDI_DIB_Image_Data::is_in_place(const canvas::ImageSurface& window, int flip_base,
                                     const VL_Point& first, const VL_Point& second,
                                     canvas::Point source) {
    if (!m_lent_to) return false;
    if (&window != m_lent_to) {
        take_back();
        return false;
    }
    // Drawing that waits for the window goes there first, as it would before a copy; the window's
    // watcher takes the picture back before it lands.
    window.image();
    // Tested again because the call above may have run `pixelsChanging`, which brings the picture
    // back into the bitmap.
    if (!m_lent_to) return false;
    const canvas::Rect target = target_of(flip_base, first, second);
    // The picture lies at its own coordinates in the window, so only a part shown at its source
    // position is in place. With a flip base of 479, a `first` of (0, 479) gives the corner (0,
    // 0): a source of (0, 0) matches, while (0, 10) has to be copied.
    if (target.left != source.x || target.top != source.y) {
        take_back();
        return false;
    }
    // Whatever the surface draws from now on goes into a picture that has been shown.
    m_selected_into->setWatcher(*this);
    return true;
}

void GDI_DIB_Image_Data::take_back() {
    // The member is cleared before anything else, so a call that comes back here through a watcher
    // returns at once.
    canvas::ImageSurface* window = std::exchange(m_lent_to, nullptr);
    if (!window) return;
    window->releaseWatcher(*this);
    m_selected_into->releaseWatcher(*this);
    const canvas::Image& lent = m_selected_into->image();
    // Only the visible width is copied. The window's rows have exactly that many pixels, as
    // `lend_to` checked, and need not have the bitmap's padding.
    const std::size_t row_size = std::size_t(width) * sizeof(canvas::Color);
    for (int y = 0; y < height; ++y) std::memcpy(bitmap->row(y), lent.row(y), row_size);
    // Comes last because `lent` refers to the image that this call replaces.
    m_selected_into->setImage(*bitmap);
}

void GDI_DIB_Image_Data::take_back_for_clear() {
    canvas::ImageSurface* window = std::exchange(m_lent_to, nullptr);
    if (!window) return;
    window->releaseWatcher(*this);
    m_selected_into->releaseWatcher(*this);
    // The bitmap still holds what it held before the loan, so the caller has to clear all of it,
    // or an old picture reappears.
    m_selected_into->setImage(*bitmap);
}

VL_Shared_Image GDI_Memory_Image_Data::create(int width, int height, VL_Image_Format format) {
    if (format != VL_Image_Format::index8 || width > max_width) return {width, height, format};
    VL_Shared_Image image = new GDI_Memory_Image_Data(width, height, padded_to_eight(width));
    if (!image->pixels) return {0, 0, format};
    return image;
}

GDI_Memory_Image_Data* GDI_Memory_Image_Data::of(const VL_Shared_Image& image) {
    return dynamic_cast<GDI_Memory_Image_Data*>(image.data);
}

GDI_Memory_Image_Data::GDI_Memory_Image_Data(int width, int height, int padded_width)
    : GDI_Frame_Buffer_Image_Data(width, height, VL_Image_Format::index8, padded_width, nullptr,
                                  false),
      info{.width = padded_width, .index_table = identity_index_table()} {}

void GDI_Memory_Image_Data::show(canvas::Surface& surface, int flip_base, const VL_Point& first,
                                 const VL_Point& second, canvas::Point source,
                                 std::span<const canvas::Color, VL_Palette::size> palette) const {
    const canvas::Rect target = target_of(flip_base, first, second);
    // Rows and columns that the buffer does not have are not read.
    if (source.x < 0 || source.y < 0 || source.x >= info.width) return;
    // With a height of 100, a source row of 90 and a target 20 high, 10 rows are sent and the rest
    // of the target is left alone. A source row at or past the height gives no lines.
    const int lines = std::min(target.height(), height - source.y);
    if (target.width() <= 0 || lines <= 0) return;

    std::array<canvas::Color, VL_Palette::size> colors;
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = palette[info.index_table[i]];
    // One byte is one pixel: column 5 of row 2, with 16 bytes to a row, is at offset 37. The wide
    // type matters because rows of 16777216 bytes pass the range of a 32-bit int at row 128.
    const std::ptrdiff_t first_row = std::ptrdiff_t(source.y) * row_bytes + source.x;
    for (int line = 0; line < lines; ++line) {
        const unsigned char* row = pixels + first_row + std::ptrdiff_t(line) * row_bytes;
        // The row pointer already starts at `source.x`, so the width shrinks by as much: from
        // column 5 of 16, 11 pixels remain.
        const canvas::PixelRows one_row{
            info.bit_count, info.width - source.x, info.height, row, row_bytes, colors};
        const int y = target.top + line;
        surface.drawPixels({target.left, y, target.right, y + info.height}, one_row,
                           {0, 0, target.width(), info.height});
    }
}
