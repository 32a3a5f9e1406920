#pragma once

// The error diffusions of the conversions to 1 bit and into colour-cube palettes. Each keeps two
// error lines (one margin cell at either end) and a row counter; a rewind resets only the counter,
// so the first row after it reads the error line that the earlier pass left.

#include "raster/image/color_space.h"

#include <cstdint>
#include <vector>

/// Diffusion of a row of grays to 1 bit: even rows walk left to right, odd rows right to left;
/// a set bit is black (a value below 128).
class LmBitDiffuser {
public:
    /// False when the error lines cannot be allocated.
    bool setUp(int32_t width);
    /// Decides the bits of one row of grays into `bits` (packed, first pixel most significant).
    void diffuseRow(uint8_t const* grays, uint8_t* bits);
    void rewind() { m_row = 0; }

private:
    struct Shares {
        int32_t right;        ///< 7/16, carried to the next pixel
        int32_t below;        ///< 5/16
        int32_t belowBehind;  ///< 3/16
        int32_t belowAhead;   ///< the remainder
    };
    static Shares const* table();

    int32_t m_width = 0;
    int32_t m_row = 0;
    std::vector<int32_t> m_lines[2];
};

/// Diffusion of one or three channels into a colour-cube palette (a gray ramp for one channel).
class LmCubeDiffuser {
public:
    /// Tables of every channel of the palette's cube, at most `maxChannels` of them; false when
    /// `palette` has no levels to diffuse into or memory runs out.
    bool setUp(CsSpace const& palette, int32_t width, int32_t maxChannels);
    /// The number of channels: 1 for an all-gray palette, else 3.
    int32_t channelCount() const { return m_channels; }
    /// Decides the indices of one row; channel c of pixel x is values[c][x].
    void diffuseRow(uint8_t const* const* values, uint8_t* indices);
    void rewind() { m_row = 0; }

private:
    static constexpr int32_t tableSize = 512;
    static constexpr int32_t tableBias = 128;
    struct Entry {
        int32_t index;        ///< the chosen level's contribution to the palette index
        int32_t carry;        ///< 7/16 of the error, plus the bias
        int32_t below;        ///< 5/16
        int32_t belowBehind;  ///< 3/16
        int32_t belowAhead;   ///< the remainder
    };
    bool buildChannel(CsSpace const& palette, int32_t channel);

    int32_t m_width = 0;
    int32_t m_channels = 0;
    int32_t m_row = 0;
    std::vector<Entry> m_tables[3];
    std::vector<int32_t> m_lines[3][2];
};
