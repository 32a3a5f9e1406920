#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/core/foundation/counted.h"

enum class VL_Image_Format : int {
    bitonal = 0,
    index8 = 1,
    rgb32 = 2,
    bits16 = 3,
    bits32 = 4,
    native = 5,  ///< only a request to a read-back action: the device's own colour format
    block = 6,   ///< unstructured bytes with no rows; the alignment gives their number
};

class VL_Image_Data : public VL_Copyable<VL_Image_Data> {
public:
    /// Rows are padded to a multiple of `alignment` bytes (8 when it is below 1). A non-null
    /// `source` is borrowed when `reference` is true, and otherwise copied. A size that is not
    /// positive, or cannot be allocated, gives an empty image: 0 x 0 with no pixels.
    VL_Image_Data(int width, int height, VL_Image_Format format, int alignment, const void* source,
                  bool reference);
    /// Borrowed pixels stay borrowed; owned ones are copied.
    VL_Image_Data(const VL_Image_Data& other);

    /// Row i from the top, as pixels of the given type.
    template <class Pixel>
    Pixel* row(int i) const {
        return reinterpret_cast<Pixel*>(rows[static_cast<std::size_t>(i)]);
    }

    unsigned char* pixels = nullptr;
    std::vector<unsigned char*> rows;
    std::vector<unsigned char*> rows_bottom_up;
    int width = 0;
    int height = 0;
    int row_bytes = 0;
    VL_Image_Format format;
    float bytes_per_pixel;
    bool referenced;  ///< the pixels belong to the caller

private:
    struct Free {
        void operator()(unsigned char* block) const { std::free(block); }
    };

    void attach_pixels(const void* source);

    std::size_t m_size = 0;
    std::unique_ptr<unsigned char, Free> m_owned_pixels;
};

class VL_Shared_Image : public VL_Pointer<VL_Image_Data> {
public:
    VL_Shared_Image() = default;
    VL_Shared_Image(VL_Image_Data* image) : VL_Pointer(image) {}
    VL_Shared_Image(int width, int height, VL_Image_Format format, int alignment = 0,
                    const void* source = nullptr, bool reference = false)
        : VL_Pointer(new VL_Image_Data(width, height, format, alignment, source, reference)) {}
};
