// Images and dots. A device draws the one kind of pixel that its colour system has; the standard
// routines convert the other two kinds to it.

#include <algorithm>
#include <climits>

#include "graphics/core/foundation/global.h"
#include "graphics/pipeline/clipping/classify.h"
#include "graphics/pipeline/points.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

// The matrix repeats every 8 pixels. A mask also works for negative coordinates, where `%` would
// give a negative index: -1 becomes 7.
constexpr int dither_mask = 7;
/// A row of an ordinary window, which converts without taking memory from the heap.
constexpr int own_converted_pixels = 1280;
// Dithered sums are in units of 1 / 65536: a value steps up once it reaches 1 << 16.
constexpr int dither_bits = 16;

// Takes device coordinates, not positions within the image, so that the pattern runs on without a
// seam between bands, rows and runs that are drawn one by one.
int threshold_at(int x, int y) {
    return SHARED.dither_matrix[y & dither_mask][x & dither_mask];
}

// The lowest bit is the leftmost pixel: column 10 is bit 2 of byte 1.
bool bit_at(const unsigned char* row, int column) {
    return row[column / CHAR_BIT] >> column % CHAR_BIT & 1;
}

/// The pixels from the top-left corner `start` to the bottom-right corner `end`.
template <class Pixel>
struct Block {
    // Both corners belong to the block, and y grows upwards while rows count downwards. From y =
    // 99 to y = 0 there are 100 rows.
    int width() const { return end.x - start.x + 1; }
    int rows() const { return start.y - end.y + 1; }
    // The stride counts bytes whatever the pixel type, so the step is made on a char pointer.
    const Pixel* row(int i) const {
        return reinterpret_cast<const Pixel*>(reinterpret_cast<const char*>(pixels) +
                                              long(i) * stride);
    }
    // A count of 0 puts the end one above the top, so `rows()` is 0 and `draw_as` draws nothing.
    // `draw_opaque_parts` relies on that.
    Block rows_from(int first, int count) const {
        const VL_DCI_Point top{start.x, start.y - first, start.z};
        return {renderer, rendition, top, {end.x, top.y - count + 1, end.z}, stride, row(first)};
    }

    /// Converts by `convert(row, column, y)`, in bands of bounded size, and draws through `action`.
    template <class Converted, class Key, class Convert>
    void draw_as(Key action, Convert convert) const {
        constexpr int row_alignment = 8;
        constexpr int band_pixels = 1 << 20;
        if (width() <= 0 || rows() <= 0) return;
        const int per_unit = row_alignment / sizeof(Converted);
        // Rounds the row up to whole units of 8 bytes: 13 pixels of one byte each take 16.
        const int padded = (width() + per_unit - 1) / per_unit * per_unit;
        // Bands bound the memory for large images. A row of more than `band_pixels` still gets a
        // band of its own, and the clamp needs at least one row, which the test above ensures.
        const int band_rows = std::clamp(band_pixels / padded, 1, rows());
        VL_Work_Array<Converted, own_converted_pixels> converted(padded * band_rows);

        for (int first = 0; first < rows(); first += band_rows) {
            const Block band = rows_from(first, std::min(band_rows, rows() - first));
            for (int i = 0; i < band.rows(); ++i) {
                for (int column = 0; column < width(); ++column) {
                    // `convert` also gets the pixel's device y, which dithering needs and which
                    // the row pointer cannot tell.
                    converted[i * padded + column] = convert(band.row(i), column, band.start.y - i);
                }
            }
            // A single row has no next one to step to, and passes 0 as the other callers with one
            // row do.
            const int band_stride = band.rows() > 1 ? padded * int(sizeof(Converted)) : 0;
            renderer->call(action, rendition, &band.start, &band.end, band_stride,
                           converted.data());
        }
    }

    /// Dithers to black and white, row by row.
    template <class Color_Of>
    void draw_as_bitonal(Color_Of color_of) const {
        // The weights sum to 256, so white comes to 255 * 256 = 65280 before the threshold is
        // added, just short of 1 << 16.
        constexpr VL_Int_RGB weight{80, 128, 48};
        if (width() <= 0) return;
        const int row_bytes = (width() + CHAR_BIT - 1) / CHAR_BIT;
        VL_Work_Array<unsigned char, own_converted_pixels / CHAR_BIT> bits(row_bytes);
        for (int i = 0; i < rows(); ++i) {
            const Block line = rows_from(i, 1);
            // The loop below only sets bits, so those of the row before must go first.
            std::fill_n(bits.data(), row_bytes, 0);
            for (int column = 0; column < width(); ++column) {
                const VL_RGB32 color = color_of(line.pixels[column]);
                // The column is counted from the block's left edge, hence `start.x + column` for
                // the device position.
                const int value = threshold_at(start.x + column, line.start.y) +
                                  weight.red * color.red + weight.green * color.green +
                                  weight.blue * color.blue;
                bits[column / CHAR_BIT] |= (value >= 1 << dither_bits) << column % CHAR_BIT;
            }
            renderer->call(draw_dci_bitonal_image, rendition, &line.start, &line.end, row_bytes,
                           bits.data());
        }
    }

    const VL_Renderer_Options& options() const { return renderer->current_renderer_options; }

    // The order of these fields matters: `rows_from`, `draw_opaque_runs` and `convert_rows` fill
    // them by position.
    const VL_Renderer_Data* renderer;
    const VL_Rendition* rendition;
    VL_DCI_Point start;
    VL_DCI_Point end;
    int stride;
    const Pixel* pixels;
};

/// Dithers into the palette's colour cube; with no cube, takes the nearest entry.
void draw_as_indices(const Block<VL_RGB32>& block) {
    // 255 * 257 is 65535, which spreads a byte over the 16 bits of the threshold's scale.
    constexpr int byte_to_word = 257;
    const VL_Palette palette = block.options().palette();
    block.draw_as<unsigned char>(
        draw_dci_index8_image, [&](const VL_RGB32* row, int column, int y) {
            const VL_RGB32 color = row[column];
            // A negative answer from the search becomes entry 0, since an index is stored as an
            // unsigned byte.
            if (!palette->cube) return std::max(palette.closest_match(color), 0);
            const VL_Color_Cube& cube = *palette->cube;
            const int threshold = threshold_at(block.start.x + column, y);
            // Scales a channel to the cube's levels, and the threshold decides whether it rounds
            // up. Channel 128 with top level 5 gives 164480, or level 2 with 33408 left over, so a
            // threshold of 32128 or more makes it 3. The minimum keeps the level inside the cube.
            const auto level = [&](int channel, int top) {
                return std::min((threshold + channel * top * byte_to_word) >> dither_bits, top);
            };
            return cube.base_index + level(color.red, cube.red_max) * cube.red_stride +
                   level(color.green, cube.green_max) * cube.green_stride +
                   level(color.blue, cube.blue_max) * cube.blue_stride;
        });
}

bool is_transparent(VL_RGB32 color) {
    return color.alpha == 0;
}

// Draws a single row as runs, leaving out the transparent pixels. If pixel 2 of four is
// transparent, the runs are pixels 0 to 1 and pixel 3 alone.
void draw_opaque_runs(const Block<VL_RGB32>& line) {
    const VL_RGB32* const end = line.pixels + line.width();
    const auto point_at = [&](const VL_RGB32* pixel) {
        const auto column = pixel - line.pixels;
        // Depth follows the column in proportion: for a difference of 100 over 10 pixels, column 5
        // adds 50. The sum is made in 64 bits because the difference times the column may not fit
        // an int.
        const auto rise = (std::int64_t(line.end.z) - line.start.z) * column / line.width();
        return VL_DCI_Point{line.start.x + int(column), line.start.y, int(line.start.z + rise)};
    };
    for (const VL_RGB32* first = line.pixels; first != end;) {
        // A row that begins with transparent pixels gives an empty run here, in the first round
        // only; later rounds start at an opaque pixel.
        const VL_RGB32* after = std::find_if(first, end, is_transparent);
        if (after != first) {
            draw_as_indices(
                {line.renderer, line.rendition, point_at(first), point_at(after - 1), 0, first});
        }
        first = std::find_if_not(after, end, is_transparent);
    }
}

/// Rows with no transparent pixel go together.
void draw_opaque_parts(const Block<VL_RGB32>& block) {
    // The first row not yet drawn. Rows are held back until one with a transparent pixel comes,
    // and then go out as one block before it. With such a pixel in row 4 of 10, rows 0 to 3 go
    // together, row 4 in runs, and rows 5 to 9 at the end.
    int first_whole = 0;
    for (int i = 0; i < block.rows() && block.width() > 0; ++i) {
        if (std::none_of(block.row(i), block.row(i) + block.width(), is_transparent)) continue;
        // Empty when two such rows follow each other, and then nothing is drawn.
        draw_as_indices(block.rows_from(first_whole, i - first_whole));
        draw_opaque_runs(block.rows_from(i, 1));
        first_whole = i + 1;
    }
    draw_as_indices(block.rows_from(first_whole, block.rows() - first_whole));
}

void draw_bitonal(const Block<unsigned char>& block) {
    const VL_RGB32 colors[] = {VL_Color_Data::black, VL_Color_Data::white};
    // A bitonal renderer matches neither branch: its pixels need no conversion, and its own
    // routine has to draw them.
    if (block.options().color_system() == VL_Color_System::direct) {
        block.draw_as<VL_RGB32>(draw_dci_rgb32_image, [&](auto row, int column, int) {
            // A clear bit is black and a set bit is white.
            return colors[bit_at(row, column)];
        });
    } else if (block.options().color_system() == VL_Color_System::mapped) {
        const VL_Palette& palette = block.options().palette();
        // Both matches are looked up once, ahead of the pixels, rather than for each of them.
        const int indices[] = {palette.closest_match(colors[0]), palette.closest_match(colors[1])};
        block.draw_as<unsigned char>(draw_dci_index8_image, [&](auto row, int column, int) {
            return indices[bit_at(row, column)];
        });
    }
}

// Each pixel is looked up in the palette, and then either stored as a colour or dithered to black
// and white. A mapped renderer matches neither branch, as indices are its own kind.
void draw_index8(const Block<unsigned char>& block) {
    const VL_Palette palette = block.options().palette();
    if (block.options().color_system() == VL_Color_System::direct) {
        block.draw_as<VL_RGB32>(draw_dci_rgb32_image, [&](auto row, int column, int) {
            return palette.color(row[column]);
        });
    } else if (block.options().color_system() == VL_Color_System::bitonal) {
        block.draw_as_bitonal([&](int index) { return palette.color(index); });
    }
}

void draw_rgb32(const Block<VL_RGB32>& block) {
    if (block.options().color_system() == VL_Color_System::bitonal) {
        block.draw_as_bitonal([](VL_RGB32 color) { return color; });
    } else if (block.options().color_system() == VL_Color_System::mapped) {
        // An index carries no alpha. With blending on, pixels of alpha 0 are therefore left out,
        // and all others are drawn as opaque.
        const auto draw = block.options().alpha_blending() ? draw_opaque_parts : draw_as_indices;
        draw(block);
    }
}

// Gathers an action's arguments into a `Block` for `Draw`, whose parameter type the braces take
// on.
template <auto Draw, class Pixel>
void convert_rows(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                  const VL_DCI_Point* start, const VL_DCI_Point* end, int stride,
                  const Pixel* pixels) {
    Draw({renderer, rendition, *start, *end, stride, pixels});
}

/// Pixels of the renderer's own kind go to its integer action, which alone can draw them.
template <const auto& Integer_Action, VL_Color_System Own, class Pixel>
void draw_rounded_rows(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                       const VL_Point* start, const VL_Point* end, int stride,
                       const Pixel* pixels) {
    const VL_DCI_Point corners[] = {VD_Rounded(*start), VD_Rounded(*end)};
    if (renderer->current_renderer_options.color_system() == Own) {
        renderer->call(Integer_Action, rendition, &corners[0], &corners[1], stride, pixels);
    } else {
        // Other kinds go to the standard routine for the integer action, which converts them and
        // then calls the action for the renderer's own kind.
        VD_Call_Standard(Integer_Action, renderer, rendition, &corners[0], &corners[1], stride,
                         pixels);
    }
}

/// Draws the part of an image from its pixel `skip` on, between two corners.
void draw_image_part(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     const VL_Image_Data& image, VL_Int_XY skip, const VL_DCI_Point& start,
                     const VL_DCI_Point& end) {
    const auto draw = [&](auto action, const auto* pixels) {
        renderer->call(action, rendition, &start, &end, image.row_bytes, pixels);
    };
    // Only the first visible row is looked up; the action reaches those below it by `row_bytes`.
    // So `skip.y` must be a row of the image.
    const unsigned char* row = image.rows[skip.y];
    switch (image.format) {
        case VL_Image_Format::index8:
            return draw(draw_dci_index8_image, row + skip.x);
        case VL_Image_Format::rgb32:
            return draw(draw_dci_rgb32_image, image.row<VL_RGB32>(skip.y) + skip.x);
        case VL_Image_Format::bits16:
            // `row` points to bytes, so the skipped pixels are turned into bytes here and in the
            // next case.
            return draw(spare_78, row + skip.x * sizeof(std::uint16_t));
        case VL_Image_Format::bits32:
            return draw(spare_80, row + skip.x * sizeof(std::uint32_t));
        // Only this format leaves the switch to go on below, since its first pixel may lie inside
        // a byte.
        case VL_Image_Format::bitonal:
            break;
        default:
            return;
    }
    // A skip of 16 begins at byte 2 and needs no copy. A skip of 13 begins at bit 5 of byte 1, so
    // its bits must be moved.
    if (skip.x % CHAR_BIT == 0) return draw(draw_dci_bitonal_image, row + skip.x / CHAR_BIT);

    // The rows must begin at a byte.
    const VL_Shared_Image part(end.x - start.x + 1, start.y - end.y + 1, VL_Image_Format::bitonal);
    for (int y = 0; y < part->height; ++y) {
        // The copy is built by setting bits, so each row starts out cleared.
        std::fill_n(part->rows[y], part->row_bytes, 0);
        for (int x = 0; x < part->width; ++x) {
            part->rows[y][x / CHAR_BIT] |= bit_at(image.rows[skip.y + y], skip.x + x)
                                           << x % CHAR_BIT;
        }
    }
    // This goes only one level deep, because the copy starts at bit 0 and passes the test above. A
    // copy without pixels is not drawn.
    if (part->pixels) draw_image_part(renderer, rendition, *part, {0, 0}, start, end);
}

// The handle is tested before it is followed. An image without rows counts as nothing to draw, so
// that the callers may look up row 0.
bool has_rows(const VL_Shared_Image* image) {
    return *image && !(*image)->rows.empty();
}

template <class Point>
void draw_inner_image(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                      const Point* anchor, const VL_Shared_Image* image) {
    if (!has_rows(image)) return;
    // The anchor is the top-left pixel. Nothing is cut here, so the image must already lie within
    // the hard clip.
    const VL_DCI_Point start = VD_Rounded(*anchor);
    // The end is the last pixel, not one past it: 10 pixels from x = 5 end at 14.
    const VL_DCI_Point end{start.x + (*image)->width - 1, start.y - (*image)->height + 1, start.z};
    draw_image_part(renderer, rendition, **image, {0, 0}, start, end);
}

template <class Point>
void draw_clipped_image(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                        const Point* anchor, const VL_Shared_Image* image) {
    if (!has_rows(image)) return;
    // An anchor that is no number lies nowhere.
    if (!std::isfinite(double(anchor->x) + double(anchor->y))) return;
    const VL_Int_Rectangle& clip = rendition->transform().hard_clip;
    const VL_DCI_Point corner{VD_To_Int(anchor->x), VD_To_Int(anchor->y), VD_To_Int(anchor->z)};
    // The visible part is where image and clip overlap, and the distance from `corner` to `start`
    // is what to skip. With the corner at x = -3 and the clip's left at 0, drawing starts at 0 and
    // skips 3 pixels.
    const VL_DCI_Point start{std::max(corner.x, clip.left), std::min(corner.y, clip.top), corner.z};
    const VL_DCI_Point end{std::min(corner.x + (*image)->width - 1, clip.right),
                           std::max(corner.y - (*image)->height + 1, clip.bottom), corner.z};
    // Corners that have passed each other mean no overlap; equal ones still leave one row or
    // column.
    if (start.x > end.x || start.y < end.y) return;
    draw_image_part(renderer, rendition, **image, {start.x - corner.x, corner.y - start.y}, start,
                    end);
}

template <const auto& Image_Action, class Point>
void draw_inner_dot(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                    const Point* point, const VL_RGB32* color) {
    // A dot is an image of one pixel: the point is both corners, the colour itself is the pixel
    // data, and a single row needs no stride.
    renderer->call(Image_Action, rendition, point, point, 0,
                   color ? color : &rendition->color().front.rgb);
}

template <const auto& Dot_Action, class Point>
void draw_clipped_dot(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                      const Point* point, const VL_RGB32* color) {
    VL_Clip_Code code = 0;
    // A dot has no parts to cut, so it is drawn whole or not at all.
    if (VD_Classify(renderer, rendition, 1, point, &code) > 0) {
        renderer->call(Dot_Action, rendition, point, color);
    }
}

template <const auto& Integer_Action>
void read_rounded(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                  const VL_Point* start, const VL_Point* end, const VL_Image_Format* format,
                  VL_Shared_Image* image) {
    const VL_DCI_Point corners[] = {VD_Rounded(*start), VD_Rounded(*end)};
    // Emptied before the call, so that a routine that stores nothing does not leave the earlier
    // image to be taken for the answer.
    image->release();
    renderer->call(Integer_Action, rendition, &corners[0], &corners[1], format, image);
}

}  // namespace

// With no pixels kept there is nothing to read, and the answer is an empty image rather than
// whatever `image` held before.
void VD_Standard_Read_DCI_Color_Image(const VL_Renderer_Data*, const VL_Rendition*,
                                      const VL_DCI_Point*, const VL_DCI_Point*,
                                      const VL_Image_Format*, VL_Shared_Image* image) {
    image->release();
}

// Answers as the colour routine does, since no depths are kept either.
void VD_Standard_Read_DCI_Depth_Image(const VL_Renderer_Data*, const VL_Rendition*,
                                      const VL_DCI_Point*, const VL_DCI_Point*,
                                      const VL_Image_Format*, VL_Shared_Image* image) {
    image->release();
}

// The dc actions round their corners and pass on to the dci ones, which convert, while the 2d and
// 2di actions clip first. One template serves both point types where the entry leaves `Point`
// open, as the key's signature settles it.
void VD_Enter_Image_Routines(VL_Routine_Table& table) {
    table.set(draw_dc_bitonal_image,
              draw_rounded_rows<draw_dci_bitonal_image, VL_Color_System::bitonal>);
    table.set(draw_dci_bitonal_image, convert_rows<draw_bitonal>);
    table.set(draw_dc_index8_image,
              draw_rounded_rows<draw_dci_index8_image, VL_Color_System::mapped>);
    table.set(draw_dci_index8_image, convert_rows<draw_index8>);
    table.set(draw_dci_rgb32_image, convert_rows<draw_rgb32>);
    table.set(draw_dc_rgb32_image,
              draw_rounded_rows<draw_dci_rgb32_image, VL_Color_System::direct>);
    table.set(draw_dc_image, draw_inner_image);
    table.set(draw_dci_image, draw_inner_image);
    table.set(draw_2d_image, draw_clipped_image);
    table.set(draw_2di_image, draw_clipped_image);
    // Dots enter as rgb32 pixels under every colour system, and the rgb32 routines convert them
    // where the renderer has another kind.
    table.set(draw_dc_dot, draw_inner_dot<draw_dc_rgb32_image>);
    table.set(draw_dci_dot, draw_inner_dot<draw_dci_rgb32_image>);
    table.set(draw_2d_dot, draw_clipped_dot<draw_dc_dot>);
    table.set(draw_2di_dot, draw_clipped_dot<draw_dci_dot>);
    table.set(read_dc_color_image, read_rounded<read_dci_color_image>);
    table.set(read_dc_depth_image, read_rounded<read_dci_depth_image>);
}
