/*
 * Tests pixels against a set of colours, and fills connected areas of a 1-bit image, optionally
 * limited by such a test. The colour selectors boil their colours and tolerance down to a lookup
 * structure when built, so a test costs one pixel read and one lookup. A fill grows from its seeds
 * through a stack of horizontal runs; a written pixel no longer counts as fillable, which is what
 * ends the fill. The caller's size and origin carry the region in and the bounding box of the
 * filled pixels out.
 */
#include "raster/filters/pixel_selector.h"

#include "raster/image/accessor.h"
#include "raster/image/tile_grid.h"

#include "raster/image/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr int32_t bucketCount = 6143;
constexpr int32_t levels = 256;
constexpr int32_t hueEntries = 362;
constexpr int32_t noHue = 361;
constexpr int32_t degrees = 360;
constexpr int32_t boxQuantization = 4;
constexpr int32_t boxLevels = 16;

// The caller has to release the accessor or hand it to a selector, whose destructor does so. Null
// for an invalid image.
LmAccessor* readAccessorOf(LmImg& image) {
    if (!image.isValid()) return nullptr;
    LmImgRep* rep = image.makeUnique();
    return rep != nullptr ? rep->readAccessor() : nullptr;
}

/// A tolerance in 0 ... 1: negative values count as positive, larger ones (and not-a-number) as 1.
double unitTolerance(double tolerance) {
    const double magnitude = std::fabs(tolerance);
    return magnitude > 1 || std::isnan(tolerance) ? 1 : magnitude;
}

/// A tolerance scaled to `full`: `full` above 1 (or not a number), 0 below 0.
int32_t scaledTolerance(double tolerance, int32_t full) {
    // The negated comparison lets not-a-number give `full` too. The product is cut, not rounded:
    // 0.5 of 255 gives 127. Unlike in unitTolerance, a negative value means no tolerance.
    if (!(tolerance <= 1)) return full;
    if (tolerance < 0) return 0;
    return static_cast<int32_t>(tolerance * full);
}

class BitonalSelector : public LmPixSel {
public:
    BitonalSelector(LmAccessor* accessor, bool wanted) : LmPixSel(accessor), m_wanted(wanted) {}
    int32_t select(int32_t x, int32_t y) override {
        return (accessor()->pixel(x, y) != 0) == m_wanted ? 1 : 0;
    }

private:
    bool m_wanted;
};

// Looks colours up in a hashed set of keys with the low bits cut off. Colours match by sharing a
// cell, not by distance: tolerance 0.02 gives 5 levels and drops 2 bits, so levels 100 and 103
// both become 25 and match, while 104 becomes 26 and does not.
class RgbSelector : public LmPixSel {
public:
    RgbSelector(LmAccessor* accessor, CsRgb8 const* colours, int32_t count, double tolerance,
                bool include)
        : LmPixSel(accessor), m_include(include), m_buckets(bucketCount) {
        // Tolerance and quantization have to be set before the colours are added, since addColour
        // and keyOf read them.
        m_tolerance = static_cast<int32_t>(unitTolerance(tolerance) * 255);
        m_quantization = m_tolerance < 2    ? 0
                         : m_tolerance < 4  ? 1
                         : m_tolerance < 8  ? 2
                         : m_tolerance < 16 ? 3
                                            : 4;
        for (int32_t i = 0; i < count; ++i) addColour(colours[i].word);
    }

    int32_t select(int32_t x, int32_t y) override {
        const bool found = contains(keyOf(accessor()->pixel(x, y)));
        return found == m_include ? 1 : 0;
    }

private:
    // Packs the shortened channels without gaps, red lowest, after masking off the top byte. With
    // 4 bits dropped this is 4 bits per channel, the layout that addColour builds by hand for a
    // box; the two have to agree.
    uint32_t keyOf(uint32_t colour) const {
        colour &= 0xFFFFFFu;
        if (m_quantization == 0) return colour;
        const int32_t bits = 8 - m_quantization;
        const uint32_t r = (colour & 0xFF) >> m_quantization;
        const uint32_t g = ((colour >> 8) & 0xFF) >> m_quantization;
        const uint32_t b = ((colour >> 16) & 0xFF) >> m_quantization;
        return r | (g << bits) | (b << (2 * bits));
    }

    void addColour(uint32_t colour) {
        if (m_quantization < boxQuantization) {
            insert(keyOf(colour));
            return;
        }
        // Every key within a box of levels around the colour.
        const int32_t reach = m_tolerance / boxLevels;
        // At tolerance 40 the reach is 2: red 100 is level 6 of the 16, so levels 4 ... 8 are
        // entered, which stand for 64 ... 143. The largest reach, 15, takes in all 16 levels.
        // Boxes of several colours may overlap, as insert skips repeats.
        const int32_t centre[3] = {
            static_cast<int32_t>((colour & 0xFF) >> boxQuantization),
            static_cast<int32_t>(((colour >> 8) & 0xFF) >> boxQuantization),
            static_cast<int32_t>(((colour >> 16) & 0xFF) >> boxQuantization)};
        for (int32_t b = std::max(centre[2] - reach, 0);
             b <= std::min(centre[2] + reach, boxLevels - 1); ++b) {
            for (int32_t g = std::max(centre[1] - reach, 0);
                 g <= std::min(centre[1] + reach, boxLevels - 1); ++g) {
                for (int32_t r = std::max(centre[0] - reach, 0);
                     r <= std::min(centre[0] + reach, boxLevels - 1); ++r)
                    insert(static_cast<uint32_t>(r | (g << 4) | (b << 8)));
            }
        }
    }

    // Chains stay sorted and free of duplicates; the binary search in contains depends on the
    // order.
    void insert(uint32_t key) {
        std::vector<uint32_t>& chain = m_buckets[key % bucketCount];
        auto at = std::lower_bound(chain.begin(), chain.end(), key);
        if (at == chain.end() || *at != key) chain.insert(at, key);
    }

    bool contains(uint32_t key) const {
        std::vector<uint32_t> const& chain = m_buckets[key % bucketCount];
        return std::binary_search(chain.begin(), chain.end(), key);
    }

    bool m_include;
    int32_t m_tolerance = 0;
    int32_t m_quantization = 0;
    std::vector<std::vector<uint32_t>> m_buckets;
};

/// The whole degree of a colour's hue, or noHue for a gray.
int32_t hueOf(uint32_t colour) {
    const int32_t r = static_cast<int32_t>(colour & 0xFF);
    const int32_t g = static_cast<int32_t>((colour >> 8) & 0xFF);
    const int32_t b = static_cast<int32_t>((colour >> 16) & 0xFF);
    const int32_t high = std::max({r, g, b});
    const int32_t low = std::min({r, g, b});
    const double range = high - low;
    if (range == 0) return noHue;
    double h = 0;
    // Each branch covers the third of the circle around its strongest channel. The red one can
    // turn negative and is wrapped: 255, 0, 128 gives about -0.502, times 60 is -30.1, which
    // becomes 329.
    if (r == high)
        h = (g - b) / range;
    else if (g == high)
        h = (b - r) / range + 2;
    else
        h = (r - g) / range + 4;
    h *= 60;
    if (h < 0) h += degrees;
    return std::clamp(static_cast<int32_t>(h), 0, degrees - 1);
}

// Decides by a table with a slot for each whole degree and one for grays, which match when a gray
// is listed or the tolerance spans the circle. Exclusion is stored as swapped marks, so select
// needs no flag.
class HueSelector : public LmPixSel {
public:
    HueSelector(LmAccessor* accessor, CsRgb8 const* colours, int32_t count, double tolerance,
                bool include)
        : LmPixSel(accessor) {
        const int32_t reach = scaledTolerance(tolerance, degrees / 2);
        const uint8_t unmarked = include ? 0 : 1;
        const uint8_t marked = include ? 1 : 0;
        m_table.fill(unmarked);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t hue = hueOf(colours[i].word);
            m_table[static_cast<size_t>(hue)] = marked;
            if (hue == noHue) continue;
            // Marks both sides of the hue and wraps around: hue 5 with k = 10 marks 15 and 355.
            // Adding 360 before the remainder keeps the index from being negative.
            for (int32_t k = 1; k <= reach; ++k) {
                m_table[static_cast<size_t>((hue + k) % degrees)] = marked;
                m_table[static_cast<size_t>((hue - k + degrees) % degrees)] = marked;
            }
        }
        // A reach of 180 takes in the full circle from any hue, so colours without a hue count
        // too.
        if (reach == degrees / 2) m_table[noHue] = marked;
    }

    int32_t select(int32_t x, int32_t y) override {
        return m_table[static_cast<size_t>(hueOf(accessor()->pixel(x, y)))] == 1 ? 1 : 0;
    }

private:
    std::array<uint8_t, hueEntries> m_table{};
};

// Decides by a table of the 256 levels, with exclusion already worked in. Tolerance 0.1 is 25
// levels, so gray 100 marks 75 ... 125; windows may overlap and are cut at 0 and 255.
class GraySelector : public LmPixSel {
public:
    GraySelector(LmAccessor* accessor, unsigned char const* grays, int32_t count, double tolerance,
                 bool include)
        : LmPixSel(accessor) {
        const int32_t reach = scaledTolerance(tolerance, levels - 1);
        m_table.fill(include ? 0 : 1);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t v = grays[i];
            for (int32_t level = std::max(v - reach, 0); level <= std::min(v + reach, levels - 1);
                 ++level)
                m_table[static_cast<size_t>(level)] = include ? 1 : 0;
        }
    }

    int32_t select(int32_t x, int32_t y) override {
        return m_table[accessor()->pixel(x, y) & 0xFF] == 1 ? 1 : 0;
    }

private:
    std::array<uint8_t, levels> m_table{};
};

// A negative count means no colours, and a count above 2^24 is cut to that.
int32_t countOf(long count) {
    return static_cast<int32_t>(std::clamp<long>(count, 0, 1 << 24));
}

/// One seed fill over a region of a 1-bit image.
class SeedFiller {
public:
    SeedFiller(LmAccessor* pixels, LmPixSel* selector, bool value, int32_t x0, int32_t y0,
               int32_t x1, int32_t y1)
        : m_pixels(pixels),
          m_selector(selector),
          m_value(value),
          m_x0(x0),
          m_y0(y0),
          m_x1(x1),
          m_y1(y1) {}

    // The region test has to come first, as it keeps the pixel reads inside the image. Refusing
    // pixels that already have the fill value ends the fill and makes repeated seeds harmless. The
    // selector is asked with the filled image's own coordinates.
    bool fillable(int32_t x, int32_t y) {
        if (x < m_x0 || x > m_x1 || y < m_y0 || y > m_y1) return false;
        if ((m_pixels->pixel(x, y) != 0) == m_value) return false;
        return m_selector == nullptr || m_selector->select(x, y) != 0;
    }

    /// Fills from one seed; false when the seed was not fillable.
    bool fillFrom(int32_t sx, int32_t sy) {
        if (!fillable(sx, sy)) return false;
        widen(sx, sy, sx, sy);
        // The run through the seed is stacked as two spans, one left of the seed and one from the
        // seed on. Both look up and down, since neither neighbouring row has been searched yet.
        int32_t left = sx;
        while (fillable(left - 1, sy)) --left;
        if (left < sx) {
            setRun(left, sx - 1, sy);
            m_stack.push_back({left, sx - 1, sy, both});
        }
        int32_t right = sx;
        setRun(sx, sx, sy);
        while (fillable(right + 1, sy)) {
            ++right;
            setRun(right, right, sy);
        }
        m_stack.push_back({sx, right, sy, both});
        // An explicit stack keeps large areas from exhausting the call stack. The pixels of a
        // stacked span are already written; taking it off widens the box and searches the rows its
        // direction names.
        while (!m_stack.empty()) {
            const Span span = m_stack.back();
            m_stack.pop_back();
            widen(span.x0, span.y, span.x1, span.y);
            if ((span.direction == below || span.direction == both) && span.y + 1 <= m_y1)
                searchRow(span, span.y + 1, below);
            if ((span.direction == above || span.direction == both) && span.y - 1 >= m_y0)
                searchRow(span, span.y - 1, above);
        }
        return true;
    }

    bool filledAnything() const { return m_filled; }
    int32_t left() const { return m_boxX0; }
    int32_t top() const { return m_boxY0; }
    int32_t right() const { return m_boxX1; }
    int32_t bottom() const { return m_boxY1; }

private:
    static constexpr int32_t above = 0;
    static constexpr int32_t below = 1;
    static constexpr int32_t both = 2;

    struct Span {
        int32_t x0;
        int32_t x1;
        int32_t y;
        int32_t direction;
    };

    void setRun(int32_t from, int32_t to, int32_t y) {
        for (int32_t x = from; x <= to; ++x) m_pixels->setPixel(x, y, m_value ? 1 : 0);
    }

    // Fills what touches the span in a neighbouring row. The outward walks begin one pixel beyond
    // each end, whether or not the pixel at the end itself is fillable, so areas joined just by a
    // corner count as connected. For span 10 ... 20 and fillable runs 7 ... 12 and 15 ... 23, it
    // stacks the overhangs 7 ... 9 and 21 ... 23, then 10 ... 12 and 15 ... 20.
    void searchRow(Span const& span, int32_t row, int32_t onward) {
        int32_t left = span.x0;
        while (fillable(left - 1, row)) --left;
        if (left < span.x0) {
            setRun(left, span.x0 - 1, row);
            // An overhang may lead around the end of the span, back into the row the span lies in,
            // so it is searched both ways.
            m_stack.push_back({left, span.x0 - 1, row, both});
        }
        int32_t right = span.x1;
        while (fillable(right + 1, row)) ++right;
        if (right > span.x1) {
            setRun(span.x1 + 1, right, row);
            m_stack.push_back({span.x1 + 1, right, row, both});
        }
        int32_t x = span.x0;
        while (x <= span.x1) {
            if (!fillable(x, row)) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x <= span.x1 && fillable(x, row)) {
                m_pixels->setPixel(x, row, m_value ? 1 : 0);
                ++x;
            }
            // Behind this part lies the span itself, so searching onward is enough.
            m_stack.push_back({start, x - 1, row, onward});
        }
    }

    // The first call sets the box and later ones extend it, also across several seeds.
    void widen(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        if (!m_filled) {
            m_boxX0 = x0;
            m_boxY0 = y0;
            m_boxX1 = x1;
            m_boxY1 = y1;
            m_filled = true;
            return;
        }
        m_boxX0 = std::min(m_boxX0, x0);
        m_boxY0 = std::min(m_boxY0, y0);
        m_boxX1 = std::max(m_boxX1, x1);
        m_boxY1 = std::max(m_boxY1, y1);
    }

    LmAccessor* m_pixels;
    LmPixSel* m_selector;
    bool m_value;
    int32_t m_x0;
    int32_t m_y0;
    int32_t m_x1;
    int32_t m_y1;
    std::vector<Span> m_stack;
    bool m_filled = false;
    int32_t m_boxX0 = 0;
    int32_t m_boxY0 = 0;
    int32_t m_boxX1 = 0;
    int32_t m_boxY1 = 0;
};

/// The region of a fill: the whole image for size (0, 0), cut to the image. False when empty.
bool regionOf(LmSize const& imageSize, LmSize& size, LmSize& origin) {
    if (size.width == 0 && size.height == 0) {
        origin = LmSize(0, 0);
        size = imageSize;
    }
    // The origin is cut first because the room left for the size depends on it. A negative origin
    // moves to 0 while the size stays: in a wide image, origin -5 with width 20 covers columns 0
    // ... 19.
    origin.width = std::clamp(origin.width, 0, imageSize.width);
    origin.height = std::clamp(origin.height, 0, imageSize.height);
    size.width = std::clamp(size.width, 0, imageSize.width - origin.width);
    size.height = std::clamp(size.height, 0, imageSize.height - origin.height);
    return size.width > 0 && size.height > 0;
}

// The box edges are inclusive, hence the + 1. A size of (0, 0) says that nothing was filled;
// passed in again as a region it would mean the whole image.
void storeResult(SeedFiller const& filler, LmSize& size, LmSize& origin) {
    if (!filler.filledAnything()) {
        size = LmSize(0, 0);
        return;
    }
    origin = LmSize(filler.left(), filler.top());
    size = LmSize(filler.right() - filler.left() + 1, filler.bottom() - filler.top() + 1);
}

/// The whole-image write accessor of a valid 1-bit representation, or null.
LmAccessor* bitonalWriteAccessorOf(LmImgRep& rep) {
    if (!rep.isValid() || rep.pixTyp().index() != LmPixTyp::Bitonal) return nullptr;
    return rep.writeAccessor();
}

}  // namespace

LmPixSel::~LmPixSel() {
    if (m_accessor != nullptr) m_accessor->release();
}

LmPixSel* newLmPixSelBitonal(LmImg& image, long value) {
    LmAccessor* accessor = readAccessorOf(image);
    if (accessor == nullptr) return nullptr;
    return new (std::nothrow) BitonalSelector(accessor, value != 0);
}

// A null array is accepted when count is 0 or less. The set is then empty: with `include` no pixel
// is selected, without it each one is.
LmPixSel* newLmPixSelRgb(LmImg& image, CsRgb8 const* colours, long count, double tolerance,
                         long include) {
    LmAccessor* accessor = readAccessorOf(image);
    if (accessor == nullptr || (colours == nullptr && count > 0)) return nullptr;
    return new (std::nothrow)
        RgbSelector(accessor, colours, countOf(count), tolerance, include != 0);
}

LmPixSel* newLmPixSelHue(LmImg& image, CsRgb8 const* colours, long count, double tolerance,
                         long include) {
    LmAccessor* accessor = readAccessorOf(image);
    if (accessor == nullptr || (colours == nullptr && count > 0)) return nullptr;
    return new (std::nothrow)
        HueSelector(accessor, colours, countOf(count), tolerance, include != 0);
}

LmPixSel* newLmPixSelGray(LmImg& image, unsigned char const* grays, long count, double tolerance,
                          long include) {
    LmAccessor* accessor = readAccessorOf(image);
    if (accessor == nullptr || (grays == nullptr && count > 0)) return nullptr;
    return new (std::nothrow)
        GraySelector(accessor, grays, countOf(count), tolerance, include != 0);
}

void LmImgRep::seedFill(LmSize const* seeds, long seedCount, LmPixSel* selector, long value,
                        LmSize& size, LmSize& origin) {
    LmAccessor* pixels = bitonalWriteAccessorOf(*this);
    if (pixels == nullptr) {
        size = LmSize(0, 0);
        return;
    }
    if (!regionOf(this->size(), size, origin)) {
        size = LmSize(0, 0);
        pixels->release();
        return;
    }
    const int32_t x0 = origin.width;
    const int32_t y0 = origin.height;
    const int32_t x1 = x0 + size.width - 1;
    const int32_t y1 = y0 + size.height - 1;
    SeedFiller filler(pixels, selector, value != 0, x0, y0, x1, y1);
    if (seeds != nullptr && seedCount > 0) {
        for (long i = 0; i < seedCount; ++i) filler.fillFrom(seeds[i].width, seeds[i].height);
    } else {
        // Without seeds each border pixel of the region serves as one, so the fill takes what is
        // connected to the edge. Corners and pixels already reached come up again and are refused
        // by fillable.
        for (int32_t x = x0; x <= x1; ++x) {
            filler.fillFrom(x, y0);
            filler.fillFrom(x, y1);
        }
        for (int32_t y = y0; y <= y1; ++y) {
            filler.fillFrom(x0, y);
            filler.fillFrom(x1, y);
        }
    }
    storeResult(filler, size, origin);
    pixels->release();
}

void LmImgRep::seedFillFromImage(LmImg& seedImage, LmSize const& seedOffset, LmPixSel* selector,
                                 long value, LmSize& size, LmSize& origin) {
    LmAccessor* pixels = bitonalWriteAccessorOf(*this);
    LmAccessor* seeds = readAccessorOf(seedImage);
    const bool usable = pixels != nullptr && seeds != nullptr;
    if (!usable || !regionOf(this->size(), size, origin)) {
        size = LmSize(0, 0);
        if (pixels != nullptr) pixels->release();
        if (seeds != nullptr) seeds->release();
        return;
    }
    const int32_t x0 = origin.width;
    const int32_t y0 = origin.height;
    const int32_t x1 = x0 + size.width - 1;
    const int32_t y1 = y0 + size.height - 1;
    SeedFiller filler(pixels, selector, value != 0, x0, y0, x1, y1);
    const LmSize seedSize = seedImage.rep()->size();
    const bool wanted = value != 0;
    // Seed image pixels that have the fill value become seeds, shifted by the offset. The loops
    // skip those that would land left of or above the image: offset -3 starts at sx = 3, which
    // lands on column 0. Positions past the other edges are refused by fillable.
    for (int32_t sy = std::max(0, -seedOffset.height); sy < seedSize.height; ++sy) {
        for (int32_t sx = std::max(0, -seedOffset.width); sx < seedSize.width; ++sx) {
            if ((seeds->pixel(sx, sy) != 0) != wanted) continue;
            filler.fillFrom(sx + seedOffset.width, sy + seedOffset.height);
        }
    }
    storeResult(filler, size, origin);
    pixels->release();
    seeds->release();
}

// An invalid image gives size (0, 0) and leaves origin as it was.
void seedFill(LmImg& image, LmSize const* seeds, long seedCount, LmPixSel* selector, long value,
              LmSize& size, LmSize& origin) {
    LmImgRep* rep = image.isValid() ? image.makeUnique() : nullptr;
    if (rep == nullptr) {
        size = LmSize(0, 0);
        return;
    }
    rep->seedFill(seeds, seedCount, selector, value, size, origin);
}

void seedFillFromImage(LmImg& image, LmImg& seedImage, LmSize const& seedOffset, LmPixSel* selector,
                       long value, LmSize& size, LmSize& origin) {
    LmImgRep* rep = image.isValid() ? image.makeUnique() : nullptr;
    if (rep == nullptr) {
        size = LmSize(0, 0);
        return;
    }
    rep->seedFillFromImage(seedImage, seedOffset, selector, value, size, origin);
}
