#pragma once

#include <array>
#include <memory>

#include "graphics/driver/gdi/context_state.h"
#include "platform/canvas/image_surface.h"

/// A frame buffer whose pixels a surface can show at one stroke. One of direct colour shares its
/// memory with a canvas::Image, so a surface and the software rasterizer can both draw in it.
class GDI_DIB_Image_Data : public VL_Image_Data {
public:
    /// For formats other than index8 and rgb32 the answer is an ordinary image.
    static VL_Shared_Image create(int width, int height, VL_Image_Format format,
                                  const GDI_Context_State& gdi);

    /// Null for an ordinary image.
    static GDI_DIB_Image_Data* of(const VL_Shared_Image& image);

    ~GDI_DIB_Image_Data() override;

    /// The value of "GDI Frame Buffer Handle": the address of `bitmap`.
    long handle() const { return reinterpret_cast<long>(bitmap); }

    /// Makes `surface` draw into the bitmap, and keeps the pixels that it drew into before. A
    /// bitmap already selected stays where it is.
    void select(canvas::ImageSurface& surface);
    /// Gives the surface that the bitmap is selected into the pixels that it had before.
    void deselect();

    /// Copies the part whose top-left pixel is `source` to the corners `first` and `second`.
    void show(canvas::Surface& surface, int flip_base, const VL_Point& first,
              const VL_Point& second, canvas::Point source) const;

    canvas::Image* const bitmap;  ///< empty in the index8 format
    bool owns_bitmap = true;      ///< false once a client has taken it over, to delete it himself
    std::array<canvas::Color, VL_Palette::size> color_table;

private:
    GDI_DIB_Image_Data(int width, int height, VL_Image_Format format, int stride,
                       const canvas::Image& pixels);

    canvas::ImageSurface* m_selected_into = nullptr;
    canvas::Image m_old_bitmap;
};
