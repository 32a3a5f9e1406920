/*
 * Turns image rows into one-byte palette indices, spreading the rounding error over neighbouring
 * pixels. A table is built once per palette: near-gray entries fill a 256-level ramp, the ramp and
 * the number of colourful entries settle a mode, and a coarse grid over RGB records a close entry
 * per cell. The filter takes over its input and first converts it when the mode or the plane
 * layout asks for it. Ramp or grid then answers each pixel, and what is left over travels to later
 * pixels through a carry along the row and an error per column.
 */
#include "raster/filters/palette_map.h"

#include "raster/filters/conversion.h"
#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// The grid reaches past 0 ... 255 on both sides because diffused errors are added before the
// lookup: 11 cells of 32 levels span -48 ... 303. These constants, cellShift and centreOf describe
// one layout and have to change together.
constexpr int32_t cellsPerChannel = 11;
constexpr int32_t gridCells = cellsPerChannel * cellsPerChannel * cellsPerChannel;
constexpr int32_t lowestValue = -48;
constexpr int32_t highestValue = 303;
constexpr int32_t cellShift = 5;
constexpr int32_t levels = 256;
constexpr double colourfulLimit = 4;
constexpr double rampScale = 2048;
constexpr int32_t gridScale = 64;
constexpr uint8_t transparentGrayInGrayMode = 128;

// Gray: colour input is turned to gray and mapped by the ramp. Colour: gray input uses the ramp,
// palette and RGB input the grid. Poor gray: gray input goes through the grid too, so that
// colourful entries can help to stand for the missing grays.
enum Mode : int32_t { ModeGray = 0, ModeColour = 1, ModePoorGray = 2 };

// Cell 1 is centred on 0: value 0 gives 48 >> 5 = 1 and value 255 gives 303 >> 5 = 9. The clamp
// sends values outside the range to the border cells, so the grid index stays in bounds.
int32_t cellOf(int32_t value) {
    return std::clamp((value - lowestValue) >> cellShift, 0, cellsPerChannel - 1);
}

int32_t centreOf(int32_t cell) {
    return 32 * cell - 32;
}

int32_t gridIndex(int32_t r, int32_t g, int32_t b) {
    return r * cellsPerChannel + b * cellsPerChannel * cellsPerChannel + g;
}

double grayDistance(CsRgb8 colour, int32_t level) {
    return std::abs(colour.red() - level) * 0.299 + std::abs(colour.blue() - level) * 0.114 +
           std::abs(colour.green() - level) * 0.587;
}

/// The row dither term d(n).
int32_t ditherTerm(int32_t n) {
    // The terms 0, 5, 0, -5 sum to zero over four steps, so they break up flat areas without
    // shifting the mean.
    switch (n & 3) {
        case 1:
            return 5;
        case 3:
            return -5;
        default:
            return 0;
    }
}

class PaletteMap : public LmPaletteMapTable {
public:
    PaletteMap(CsSpace const& palette, unsigned char transparent)
        : m_space(palette), m_transparent(transparent) {
        // One near-gray entry is enough to claim all 256 levels, so in a table with a grid this
        // filling survives only when the palette has no such entry.
        m_ramp.fill({transparent, transparent});
        if (!palette.isPalette()) return;
        try {
            m_grid.assign(gridCells, transparent);
        } catch (std::bad_alloc const&) {
            m_grid.clear();
            return;
        }
        const int32_t colourful = buildRamp();
        chooseMode(colourful);
        buildGrid();
    }

    bool isValid() const override { return !m_grid.empty(); }
    CsSpace const& colorSpace() const override { return m_space; }
    // Entries can share a cell, which then answers the one nearest its centre: with just grays 0
    // and 10 in the palette, colour 10 falls into the cell centred on 0 and gets the index of gray
    // 0.
    unsigned char mapColor(CsRgb8 const& colour) const override {
        if (!isValid()) return m_transparent;
        return m_grid[static_cast<size_t>(
            gridIndex(cellOf(colour.red()), cellOf(colour.green()), cellOf(colour.blue())))];
    }
    unsigned char transparentIndex() const override { return m_transparent; }
    bool isGrayMode() const override { return m_mode == ModeGray; }
    bool hasGrayCoverage() const override { return m_mode != ModePoorGray; }
    unsigned char grayIndex(unsigned char gray) const override { return m_ramp[gray].index; }

    int32_t mode() const { return m_mode; }
    uint8_t rampGray(int32_t level) const { return m_ramp[static_cast<size_t>(level)].gray; }

    /// The grid's entry for three channel values, and the residual errors (0 when a value lies
    /// outside the grid).
    uint8_t lookUp(int32_t r, int32_t g, int32_t b, int32_t* residuals) const {
        const uint8_t index =
            m_grid[static_cast<size_t>(gridIndex(cellOf(r), cellOf(g), cellOf(b)))];
        // Outside the range the error is dropped, not passed on; otherwise colours the palette
        // cannot reach would make it grow from pixel to pixel.
        const bool inside = r >= lowestValue && r <= highestValue && g >= lowestValue &&
                            g <= highestValue && b >= lowestValue && b <= highestValue;
        const CsRgb8 entry = m_space.paletteColor(index);
        residuals[0] = inside ? r - entry.red() : 0;
        residuals[1] = inside ? g - entry.green() : 0;
        residuals[2] = inside ? b - entry.blue() : 0;
        return index;
    }

private:
    struct RampEntry {
        uint8_t index;
        uint8_t gray;
    };

    int32_t firstIndex() const { return std::clamp(m_space.firstIndex(), 0, levels - 1); }
    // An empty palette that starts at 0 gives -1, so the loops over the entries do not run. The
    // upper limit keeps each index within a byte.
    int32_t lastIndex() const {
        return std::clamp(m_space.firstIndex() + m_space.entryCount() - 1, -1, levels - 1);
    }

    /// Near-gray entries claim the gray levels closest to them; answers the colourful entries.
    int32_t buildRamp() {
        std::array<int32_t, levels> holderDistance;
        holderDistance.fill(-1);
        int32_t colourful = 0;
        for (int32_t h = firstIndex(); h <= lastIndex(); ++h) {
            if (h == m_transparent) continue;
            const CsRgb8 colour = m_space.paletteColor(h);
            const uint8_t y = lm::grayFixed(colour.red(), colour.green(), colour.blue());
            // Colour 110, 100, 100 has gray 103 and lies 7 * 0.299 + 3 * 0.114 + 3 * 0.587 = 4.196
            // away from it, so it counts as colourful; with red 108 the distance is 3.196 and the
            // entry joins the ramp.
            if (grayDistance(colour, y) > colourfulLimit) {
                ++colourful;
                continue;
            }
            // Takes a level unless an earlier entry holds it at least as closely, so a tie stays
            // with the lower index. A holder of -1 marks a free level.
            auto claim = [&](int32_t level) {
                const auto distance =
                    static_cast<int32_t>(std::lround(grayDistance(colour, level) * rampScale));
                int32_t& holder = holderDistance[static_cast<size_t>(level)];
                if (holder >= 0 && distance >= holder) return false;
                holder = distance;
                m_ramp[static_cast<size_t>(level)] = {static_cast<uint8_t>(h), y};
                return true;
            };
            // Both walks start at the entry's own gray and stop at the first level they fail to
            // win. With white at the lower index, white first takes the full ramp; black then wins
            // 0 ... 127 and stops at 128, which is 127 from white but 128 from black.
            for (int32_t level = y; level >= 0 && claim(level); --level) {
            }
            for (int32_t level = y + 1; level < levels && claim(level); ++level) {
            }
        }
        return colourful;
    }

    // The gap is how far the ramp's gray strays from the level asked for. Black and white leave a
    // gap of 127, which passes; black as the sole near-gray entry leaves 255, which means poor
    // gray once a colourful entry exists. With an adequate ramp, one or two colourful entries
    // still count as gray mode.
    void chooseMode(int32_t colourful) {
        int32_t largestGap = 0;
        for (int32_t j = 0; j < levels; ++j)
            largestGap = std::max(largestGap, std::abs(m_ramp[static_cast<size_t>(j)].gray - j));
        const int32_t limit = m_space.entryCount() == 1 ? 256 : 128;
        if (colourful > 0 && largestGap > limit)
            m_mode = ModePoorGray;
        else if (colourful > 2)
            m_mode = ModeColour;
        else
            m_mode = ModeGray;
    }

    // Each entry competes for its own cell and the cells touching it; the smallest distance to the
    // cell's centre wins and a tie keeps the lower index. Cells that no entry comes near are left
    // to fillEmptyCells.
    void buildGrid() {
        std::vector<int32_t> best(gridCells, -1);
        for (int32_t g = firstIndex(); g <= lastIndex(); ++g) {
            if (g == m_transparent) continue;
            const CsRgb8 colour = m_space.paletteColor(g);
            const int32_t own[3] = {cellOf(colour.red()), cellOf(colour.green()),
                                    cellOf(colour.blue())};
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dg = -1; dg <= 1; ++dg) {
                    for (int32_t db = -1; db <= 1; ++db) {
                        const int32_t r = own[0] + dr;
                        const int32_t gc = own[1] + dg;
                        const int32_t b = own[2] + db;
                        if (r < 0 || gc < 0 || b < 0 || r >= cellsPerChannel ||
                            gc >= cellsPerChannel || b >= cellsPerChannel)
                            continue;
                        const int32_t distance = cellDistance(colour, r, gc, b);
                        const int32_t cell = gridIndex(r, gc, b);
                        if (best[static_cast<size_t>(cell)] < 0 ||
                            distance < best[static_cast<size_t>(cell)]) {
                            best[static_cast<size_t>(cell)] = distance;
                            m_grid[static_cast<size_t>(cell)] = static_cast<uint8_t>(g);
                        }
                    }
                }
            }
        }
        fillEmptyCells(best);
    }

    // The squared distance to the cell's centre. The common factor does not change which entry
    // wins, and the largest result, 3 * 288 * 288 * 64, is about 16 million and fits 32 bits.
    static int32_t cellDistance(CsRgb8 colour, int32_t r, int32_t g, int32_t b) {
        const int32_t dr = colour.red() - centreOf(r);
        const int32_t dg = colour.green() - centreOf(g);
        const int32_t db = colour.blue() - centreOf(b);
        return (dr * dr + dg * dg + db * db) * gridScale;
    }

    // Cells whose best is still -1 are searched over the full palette. The loop runs downwards, so
    // here a tie goes to the higher index, unlike in buildGrid. Without a usable entry the cell
    // keeps the transparent index.
    void fillEmptyCells(std::vector<int32_t> const& best) {
        for (int32_t r = 0; r < cellsPerChannel; ++r) {
            for (int32_t g = 0; g < cellsPerChannel; ++g) {
                for (int32_t b = 0; b < cellsPerChannel; ++b) {
                    const int32_t cell = gridIndex(r, g, b);
                    if (best[static_cast<size_t>(cell)] >= 0) continue;
                    int32_t nearest = -1;
                    int32_t nearestDistance = 0;
                    for (int32_t h = lastIndex(); h >= firstIndex(); --h) {
                        if (h == m_transparent) continue;
                        const int32_t distance = cellDistance(m_space.paletteColor(h), r, g, b);
                        if (nearest < 0 || distance < nearestDistance) {
                            nearest = h;
                            nearestDistance = distance;
                        }
                    }
                    if (nearest >= 0)
                        m_grid[static_cast<size_t>(cell)] = static_cast<uint8_t>(nearest);
                }
            }
        }
    }

    CsSpace m_space;
    uint8_t m_transparent;
    int32_t m_mode = ModeGray;
    std::vector<uint8_t> m_grid;
    std::array<RampEntry, levels> m_ramp{};
};

/// The converter: one row of indices from one input row, walking back and forth.
class PaletteConverter : public LmFilter {
public:
    enum class Stage { None, Gray, Palette, Rgb };

    PaletteConverter(Lmf* input, PaletteMap const* table, bool useAlpha, uint8_t transparentGray)
        : LmFilter(1), m_table(table), m_useAlpha(useAlpha), m_transparentGray(transparentGray) {
        // Copied before prepare runs, since that may delete the input.
        const LmSize size = input->size();
        const CsSpace space = table != nullptr ? table->colorSpace() : csNone;
        init(size, LmPixTyp(LmPixTyp::Byte), space);
        Lmf* prepared = prepare(input);
        if (prepared == nullptr) return;
        chooseStage(prepared);
        const LmPixTyp type = prepared->pixTyp();
        const CsSpace preparedSpace = prepared->colorSpace();
        connectInput(0, prepared, type, preparedSpace);
        m_output = newOutputBuffer();
        try {
            // The errors last from row to row. They start from the dither pattern instead of zero,
            // so that a flat first row is not rounded alike in every column.
            for (std::vector<int32_t>& line : m_errors) {
                line.resize(static_cast<size_t>(std::max(size.width, 0)));
                for (size_t i = 0; i < line.size(); ++i)
                    line[i] = ditherTerm(static_cast<int32_t>(i));
            }
        } catch (std::bad_alloc const&) {
            markIncomplete();
        }
    }
    ~PaletteConverter() override { delete m_output; }

    unsigned isValid() const override {
        return m_table != nullptr && m_table->isValid() && m_stage != Stage::None ? 1 : 0;
    }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        startRow();
        const int32_t width = size().width;
        // Even rows run right to left and odd rows left to right, so the carry left at the end of
        // a row goes to the pixel directly below it.
        const bool leftwards = (m_row & 1) == 0;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t x = leftwards ? width - 1 - i : i;
            out[x] = m_stage == Stage::Gray ? grayPixel(row, x) : colourPixel(row, x);
        }
        ++m_row;
        return m_output;
    }

    void processRestore() override { m_row = 0; }

private:
    /// Gray-mode tables read gray; planar input is read interleaved.
    Lmf* prepare(Lmf* input) {
        // The input is taken over here: each path either hands it on in the returned filter or
        // deletes it and returns null, which leaves the stage at None.
        if (m_table == nullptr || !m_table->isValid()) {
            delete input;
            return nullptr;
        }
        if (m_table->isGrayMode() && input->colorSpace().kind() != kCsGray) {
            const LmPixel key{LmPixTyp(LmPixTyp::Byte), {transparentGrayInGrayMode, 0, 0, 0}};
            // The conversion is given 128 as the key for transparent pixels, so grayPixel has to
            // look for that value and not for the caller's.
            if (m_useAlpha) m_transparentGray = transparentGrayInGrayMode;
            Lmf* gray = newLmfConvert(input, csGray, LmPixTyp(LmPixTyp::Byte),
                                      m_useAlpha ? key : lmPixelNull);
            if (gray == nullptr) delete input;
            return gray;
        }
        LmReadContext* context = input->castToReadContext();
        if (context->planeCount() > 1) {
            Lmf* interleaved = newLmfConvert(input, csRgb, input->pixTyp(), lmPixelNull);
            if (interleaved == nullptr) delete input;
            return interleaved;
        }
        return input;
    }

    void chooseStage(Lmf* prepared) {
        const int32_t type = prepared->pixTyp().index();
        CsSpace const& space = prepared->colorSpace();
        if (type == LmPixTyp::Byte && space.kind() == kCsGray) {
            m_stage = Stage::Gray;
            m_grayTransparency = m_useAlpha;
        } else if (type == LmPixTyp::Byte && space.isPalette()) {
            m_stage = Stage::Palette;
            for (int32_t i = 0; i < levels; ++i)
                m_paletteColours[static_cast<size_t>(i)] = space.paletteColor(i);
            bool hasClearEntry = false;
            for (int32_t i = 0; i < space.entryCount(); ++i)
                hasClearEntry =
                    hasClearEntry || space.paletteColor(space.firstIndex() + i).alpha() == 0;
            m_colourTransparency = m_useAlpha && hasClearEntry;
        } else if (type == LmPixTyp::Rgb || type == LmPixTyp::Rgba) {
            m_stage = Stage::Rgb;
            m_colourTransparency = m_useAlpha && type == LmPixTyp::Rgba;
        }
    }

    void startRow() {
        const int32_t channels = m_stage == Stage::Gray ? 1 : 3;
        // The phase shifts with row and channel: row 0 adds 0, -5, 0 and row 1 adds 5, 0, -5 to
        // the three carries, so the channels are not pushed in step.
        for (int32_t c = 0; c < channels; ++c) m_carry[c] += ditherTerm(m_row + 3 * c);
    }

    uint8_t grayPixel(uint8_t const* row, int32_t x) {
        const uint8_t gray = row[x];
        const bool transparent = m_grayTransparency && gray == m_transparentGray;
        if (m_table->mode() == ModePoorGray) {
            if (transparent) {
                m_carry[0] = m_carry[1] = m_carry[2] = 0;
                return m_table->transparentIndex();
            }
            int32_t residuals[3];
            const uint8_t index =
                m_table->lookUp(gray + m_carry[0], gray + m_carry[1], gray + m_carry[2], residuals);
            // In this mode the whole residual moves along the row; the errors per column take no
            // part.
            for (int32_t c = 0; c < 3; ++c) m_carry[c] = residuals[c];
            return index;
        }
        int32_t& error = m_errors[0][static_cast<size_t>(x)];
        if (transparent) {
            m_carry[0] = 0;
            error = 0;
            return m_table->transparentIndex();
        }
        const int32_t h = lm::clampByte(gray + error + m_carry[0]);
        // Half of the error goes to the pixel below and the rest along the row, with nothing lost
        // to rounding. On a black and white ramp, level 100 becomes black and leaves 50 for each.
        // A following sum of 150 becomes white: e is -105, so -53 goes down and -52 onward. As e
        // stays within -255 ... 255, its half fits int8_t.
        const int32_t e = h - m_table->rampGray(h);
        error = static_cast<int8_t>(e >> 1);
        m_carry[0] = e - (e >> 1);
        return m_table->grayIndex(static_cast<unsigned char>(h));
    }

    uint8_t colourPixel(uint8_t const* row, int32_t x) {
        CsRgb8 colour;
        if (m_stage == Stage::Palette) {
            colour = m_paletteColours[row[x]];
        } else {
            uint8_t const* pixel = row + x * lm::bytesPerWidePixel;
            colour = CsRgb8(pixel[0], pixel[1], pixel[2], pixel[3]);
        }
        // Returns before the errors are touched, so the carry passes over a transparent pixel,
        // whereas grayPixel clears it.
        if (m_colourTransparency && colour.alpha() == 0) return m_table->transparentIndex();
        int32_t values[3];
        for (int32_t c = 0; c < 3; ++c)
            values[c] = colour.channel(c) + m_errors[c][static_cast<size_t>(x)] + m_carry[c];
        int32_t residuals[3];
        const uint8_t index = m_table->lookUp(values[0], values[1], values[2], residuals);
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t e = residuals[c];
            m_errors[c][static_cast<size_t>(x)] = static_cast<int8_t>(e >> 1);
            m_carry[c] = e - (e >> 1);
        }
        return index;
    }

    PaletteMap const* m_table;
    bool m_useAlpha;
    uint8_t m_transparentGray;
    Stage m_stage = Stage::None;
    bool m_grayTransparency = false;
    bool m_colourTransparency = false;
    int32_t m_row = 0;
    int32_t m_carry[3] = {};
    std::vector<int32_t> m_errors[3];
    std::array<CsRgb8, levels> m_paletteColours{};
    LmBuffer* m_output = nullptr;
};

}  // namespace

LmPaletteMapTable::~LmPaletteMapTable() = default;

void LmPaletteMapTable::reservedHook() const {}

LmPaletteMapTable* newLmPaletteMapTable(CsSpace const& palette, unsigned char transparentIndex) {
    return new (std::nothrow) PaletteMap(palette, transparentIndex);
}

Lmf* newLmfColorToAnyPaletteConvert(Lmf* input, Lmf::Quality, LmPaletteMapTable const* table,
                                    unsigned int useAlpha, unsigned char transparentGray) {
    if (input == nullptr) return nullptr;
    // A null table or one of another class gives null here; the converter then deletes the input
    // and its isValid() answers 0.
    auto const* map = dynamic_cast<PaletteMap const*>(table);
    return lmFinishFilter(new (std::nothrow)
                              PaletteConverter(input, map, useAlpha != 0, transparentGray));
}
