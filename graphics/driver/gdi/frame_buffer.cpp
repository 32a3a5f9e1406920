#include "graphics/driver/gdi/frame_buffer.h"

#include <climits>
#include <cmath>

VL_Shared_Image GDI_DIB_Image_Data::create(int width, int height, VL_Image_Format format,
                                           const GDI_Context_State& gdi) {
    constexpr int width_step = 8;
    constexpr int max_width = 1 << 24;
    const bool is_direct = format == VL_Image_Format::rgb32;
    if ((!is_direct && format != VL_Image_Format::index8) || width > max_width) {
        return {width, height, format};
    }
    const int padded_width = (width + width_step - 1) / width_step * width_step;
    const canvas::Image pixels = is_direct ? canvas::Image(padded_width, height) : canvas::Image();
    if (is_direct && pixels.isEmpty()) return {0, 0, format};

    const int stride = is_direct ? padded_width * int(sizeof(canvas::Color)) : padded_width;
    auto* image = new GDI_DIB_Image_Data(width, height, format, stride, pixels);
    image->color_table = gdi.color_table;
    return image;
}

GDI_DIB_Image_Data* GDI_DIB_Image_Data::of(const VL_Shared_Image& image) {
    return dynamic_cast<GDI_DIB_Image_Data*>(image.data);
}

GDI_DIB_Image_Data::GDI_DIB_Image_Data(int width, int height, VL_Image_Format format, int stride,
                                       const canvas::Image& pixels)
    : VL_Image_Data(width, height, format, stride, pixels.row(0), !pixels.isEmpty()),
      bitmap(new canvas::Image(pixels)) {}

GDI_DIB_Image_Data::~GDI_DIB_Image_Data() {
    deselect();
    if (owns_bitmap) delete bitmap;
}

void GDI_DIB_Image_Data::select(canvas::ImageSurface& surface) {
    if (m_selected_into) return;
    m_old_bitmap = surface.image();
    surface.setImage(*bitmap);
    m_selected_into = &surface;
}

void GDI_DIB_Image_Data::deselect() {
    if (!m_selected_into) return;
    m_selected_into->setImage(std::move(m_old_bitmap));
    m_old_bitmap = {};
    m_selected_into = nullptr;
}

void GDI_DIB_Image_Data::show(canvas::Surface& surface, int flip_base, const VL_Point& first,
                              const VL_Point& second, canvas::Point source) const {
    const canvas::Point corner =
        canvas::nearestPoint({std::trunc(first.x), flip_base - std::trunc(double(first.y))});
    const canvas::Point size = canvas::nearestPoint(
        {std::trunc(second.x - first.x) + 1, std::trunc(first.y - second.y) + 1});
    if (size.x <= 0 || size.y <= 0) return;

    const int bits_per_pixel = int(bytes_per_pixel) * CHAR_BIT;
    const canvas::PixelRows rows{bits_per_pixel, width, height, pixels, row_bytes, color_table};
    surface.drawPixels({corner.x, corner.y, corner.x + size.x, corner.y + size.y}, rows,
                       {source.x, source.y, source.x + size.x, source.y + size.y});
}
