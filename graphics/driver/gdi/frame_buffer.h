#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "graphics/driver/gdi/context_state.h"
#include "platform/canvas/image_surface.h"

/// A frame buffer that the device makes for the software rasterizer to draw in.
class GDI_Frame_Buffer_Image_Data : public VL_Image_Data {
public:
    /// Makes `surface` draw into the buffer's pixels, where the buffer has a bitmap for it.
    virtual void select(canvas::ImageSurface& surface) = 0;
    /// Undoes `select`.
    virtual void deselect() = 0;

protected:
    using VL_Image_Data::VL_Image_Data;
};

/// A handle on a frame buffer, or on an ordinary image, which it selects into a surface and out.
class GDI_Frame_Buffer : public VL_Shared_Image {
public:
    GDI_Frame_Buffer() = default;
    GDI_Frame_Buffer(const VL_Shared_Image& image) : VL_Shared_Image(image) {}

    /// Nothing for an ordinary image.
    void select(canvas::ImageSurface& surface) const;
    void deselect() const;

private:
    GDI_Frame_Buffer_Image_Data* buffer() const;
};

/// A frame buffer whose pixels a surface can show at one stroke. One of direct colour shares its
/// memory with a canvas::Image, so a surface and the software rasterizer can both draw in it.
///
/// Its picture may also lie in the pixels of the window that shows it, at the same places: the
/// surface that it is selected into then draws there, and showing the picture copies nothing. The
/// picture comes back into the bitmap before anybody else draws on the window, before the window
/// draws on other pixels or goes, before the surface draws once the picture has been shown, and
/// when the bitmap is deselected.
class GDI_DIB_Image_Data : public GDI_Frame_Buffer_Image_Data, private canvas::PixelWatcher {
public:
    /// For formats other than index8 and rgb32 the answer is an ordinary image.
    static VL_Shared_Image create(int width, int height, VL_Image_Format format,
                                  const GDI_Context_State& gdi);

    /// Null for an ordinary image.
    static GDI_DIB_Image_Data* of(const VL_Shared_Image& image);
    /// Whether a small frame buffer of palette indices can be made.
    static bool can_be_made(const GDI_Context_State& gdi);

    ~GDI_DIB_Image_Data() override;

    /// The value of "GDI Frame Buffer Handle": the address of `bitmap`.
    long handle() const { return reinterpret_cast<long>(bitmap); }

    /// Makes `surface` draw into the bitmap, and keeps the pixels that it drew into before. A
    /// bitmap already selected stays where it is.
    void select(canvas::ImageSurface& surface) override;
    /// Gives the surface that the bitmap is selected into the pixels that it had before.
    void deselect() override;

    /// Copies the part whose top-left pixel is `source` to the corners `first` and `second`.
    void show(canvas::Surface& surface, int flip_base, const VL_Point& first,
              const VL_Point& second, canvas::Point source) const;

    /// Has the surface that the bitmap is selected into draw the picture in `window`'s pixels
    /// from now on; whatever the bitmap held is lost. False, with nothing changed, unless the
    /// bitmap is of direct colour and selected into another image surface, and `window` has the
    /// buffer's width and height.
    bool lend_to(canvas::ImageSurface& window);
    /// Whether showing the part as `show` would copies nothing, the picture being in `window`'s
    /// pixels at those places already; they are then shown. Where the answer is false, the
    /// picture is in the bitmap.
    bool is_in_place(const canvas::ImageSurface& window, int flip_base, const VL_Point& first,
                     const VL_Point& second, canvas::Point source);
    /// Copies the picture from the window's pixels into the bitmap, if it lies there, and has the
    /// surface draw in the bitmap again.
    void take_back();
    /// Has the surface draw in the bitmap again, with no copy: for a caller who is about to
    /// clear all of it. The window keeps the pixels that it shows.
    void take_back_for_clear();

    canvas::Image* const bitmap;  ///< empty in the index8 format
    bool owns_bitmap = true;      ///< false once a client has taken it over, to delete it himself
    std::array<canvas::Color, VL_Palette::size> color_table;

private:
    GDI_DIB_Image_Data(int width, int height, VL_Image_Format format, int stride,
                       const canvas::Image& pixels);

    void pixelsChanging(canvas::ImageSurface&) override { take_back(); }

    canvas::ImageSurface* m_selected_into = nullptr;
    canvas::Image m_old_bitmap;
    canvas::ImageSurface* m_lent_to = nullptr;  ///< the window whose pixels hold the picture
};

/// A frame buffer of palette indices in plain memory, for a device whose surface cannot share a
/// bitmap's pixels: it is shown a row at a time, through the colours of the device's palette.
class GDI_Memory_Image_Data : public GDI_Frame_Buffer_Image_Data {
public:
    /// How each row is described to the surface: a bitmap one row high, whose colours are the
    /// palette's own entries.
    struct Memory_DIB_Info {
        int width = 0;  ///< the buffer's width, rounded up to a multiple of 8
        int height = 1;
        int bit_count = 8;
        std::array<std::uint16_t, VL_Palette::size> index_table{};
    };

    /// For formats other than index8 the answer is an ordinary image.
    static VL_Shared_Image create(int width, int height, VL_Image_Format format);

    /// Null for an ordinary image.
    static GDI_Memory_Image_Data* of(const VL_Shared_Image& image);

    /// The pixels stay where they are.
    void select(canvas::ImageSurface&) override {}
    void deselect() override {}

    /// Sends the part whose top-left pixel is `source` to the corners `first` and `second`, one
    /// row after the other, each through `palette`.
    void show(canvas::Surface& surface, int flip_base, const VL_Point& first,
              const VL_Point& second, canvas::Point source,
              std::span<const canvas::Color, VL_Palette::size> palette) const;

    const Memory_DIB_Info info;

private:
    GDI_Memory_Image_Data(int width, int height, int padded_width);
};
