/*
 * Moves blocks of pixels between memory and the surface in `gdi.context`, which must be set. The
 * three drawing routines turn their two corner points into a surface rectangle and hand their rows
 * to `draw_rows`, differing in pixel size and in where the colours come from. Reading goes the
 * other way: the pixels are fetched and converted one by one to the format that suits the
 * renderer's colour system.
 */
#include "graphics/driver/gdi/images.h"

#include <climits>

namespace {

canvas::Rect area_between(const GDI_Context_State& gdi, const VL_DCI_Point& start,
                          const VL_DCI_Point& end) {
    // The lower edge, `end.y`, goes before the upper one, `start.y`, because these points have y
    // upwards until the flip.
    return GDI_Flipped({start.x, end.x, end.y, start.y}, gdi.flip_base);
}

std::ptrdiff_t row_step(int stride, int width, int bits_per_pixel) {
    // Packed rows are rounded up to whole bytes: 13 pixels of 1 bit take (13 + 7) / 8 = 2 bytes,
    // and 13 of 32 bits take 52.
    return stride != 0 ? stride
                       : (std::ptrdiff_t(width) * bits_per_pixel + CHAR_BIT - 1) / CHAR_BIT;
}

void draw_rows(GDI_Context_State& gdi, const canvas::Rect& area, int bits_per_pixel, int stride,
               const void* pixels, std::span<const canvas::Color> colors) {
    const canvas::PixelRows rows{bits_per_pixel,
                                 area.width(),
                                 area.height(),
                                 static_cast<const std::uint8_t*>(pixels),
                                 row_step(stride, area.width(), bits_per_pixel),
                                 colors};
    if (!area.isEmpty()) gdi.context->drawPixels(area, rows, rows.bounds());
}

}  // namespace

void VD_GDI_Draw_DCI_Bitonal_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                   const VL_DCI_Point* end, int stride, const unsigned char* bits) {
    constexpr canvas::Color black_and_white[] = {canvas::kBlack, canvas::kWhite};
    const canvas::Rect area = area_between(gdi, *start, *end);
    // Each bit becomes a byte that indexes the two colours: a first byte of 5 gives white, black,
    // white and then five black pixels. The limit of 0 keeps a negative width from becoming a huge
    // vector size.
    std::vector<unsigned char> row(std::max(area.width(), 0));
    for (int y = area.top; y < area.bottom; ++y) {
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = bits[x / CHAR_BIT] >> x % CHAR_BIT & 1;
        draw_rows(gdi, {area.left, y, area.right, y + 1}, CHAR_BIT, 0, row.data(), black_and_white);
        // The step is that of the 1-bit source, not of the expanded row.
        bits += row_step(stride, area.width(), 1);
    }
}

void VD_GDI_Draw_DCI_Index8_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                  const VL_DCI_Point* end, int stride,
                                  const unsigned char* indices) {
    draw_rows(gdi, area_between(gdi, *start, *end), CHAR_BIT, stride, indices, gdi.color_table);
}

void VD_GDI_Draw_DCI_RGB32_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                 const VL_DCI_Point* end, int stride, const VL_RGB32* pixels) {
    // The colour list is empty because the pixels hold their own colours.
    draw_rows(gdi, area_between(gdi, *start, *end), sizeof(VL_RGB32) * CHAR_BIT, stride, pixels,
              {});
}

void VD_GDI_Read_DCI_Color_Image(GDI_Context_State& gdi, const VL_DCI_Point* start,
                                 const VL_DCI_Point* end, const VL_Image_Format* format,
                                 VL_Shared_Image* image) {
    // Released first, so that each early return leaves the caller with no image rather than an old
    // one.
    image->release();
    const bool is_mapped = gdi.colors.own_system == VL_Color_System::mapped;
    const VL_Image_Format own = is_mapped ? VL_Image_Format::index8 : VL_Image_Format::rgb32;
    // `native` stands for whichever of the two formats the renderer has; asking for the other one
    // by name gives nothing.
    if (*format != own && *format != VL_Image_Format::native) return;

    const canvas::Image pixels = gdi.context->readPixels(area_between(gdi, *start, *end));
    const VL_Shared_Image result(pixels.width(), pixels.height(), own);
    if (!result->pixels) return;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const VL_RGB32 color = VL_RGB32::from_word(pixels.at(x, y));
            if (is_mapped) {
                // A negative answer from the palette search becomes index 0, since it could not be
                // stored as a valid index in an unsigned byte.
                result->row<unsigned char>(y)[x] =
                    std::max(gdi.colors.palette.closest_match(color), 0);
            } else {
                result->row<VL_RGB32>(y)[x] = color;
            }
        }
    }
    *image = result;
}
