/*
 * Generates a colour gradient between two points as a filter without inputs. The factory checks
 * its arguments, turns the palette entries into positioned stops and expands them once into a ramp
 * whose length is the rounded distance between the points. A row is then made in two steps: the
 * method for the chosen shape puts a ramp entry number for each column into m_entries, and
 * writeRow() looks the numbers up and stores the colours. The shape methods take their vertical
 * position from m_row, so a rewind only has to reset that counter. Tables filled in the
 * constructor spare the linear and round shapes a multiplication or square root per pixel.
 */
#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/sources.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int32_t largestSide = 1 << 26;
// Covers squared distances from 0 to 2.001 in steps of rootStep. An ellipse's bounding box reaches
// 1 + 1 = 2 at its corners, which is entry 2000.
constexpr int32_t rootTableSize = 2002;
constexpr double rootStep = 0.001;
// Also keeps the ramp length within int32_t when the factory narrows it from double.
constexpr int32_t longestRamp = 1 << 24;

struct Stop {
    double position;
    CsRgb8 colour;
};

// Hue is in degrees from 0 up to 360; saturation and value run from 0 to 1.
struct Hsv {
    double hue;
    double saturation;
    double value;
};

Hsv toHsv(CsRgb8 colour) {
    const double r = colour.red();
    const double g = colour.green();
    const double b = colour.blue();
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    // Grays have no hue and take 0. Returning here also avoids dividing by a zero range, and by a
    // zero `high` for black.
    if (high == low) return {0, 0, high / 255};
    const double range = high - low;
    double sector = 0;
    if (high == r)
        sector = (g - b) / range;
    else if (high == g)
        sector = 2 + (b - r) / range;
    else
        sector = 4 + (r - g) / range;
    double hue = 60 * sector;
    // Reds that lean towards blue come out negative: (255, 0, 128) gives a sector of about -0.5,
    // so -30 degrees, which becomes 330.
    if (hue < 0) hue += 360;
    return {hue, range / high, high / 255};
}

// Splits the hue circle into six sectors of 60 degrees; in each, one channel is at the value, one
// at the minimum p, and one moves between them (q falling, t rising). Hue 90 at full saturation
// and value is sector 1 with f = 0.5, so q = 127 and the colour is (127, 255, 0).
CsRgb8 fromHsv(Hsv hsv, uint8_t alpha) {
    const double v = hsv.value * 255;
    const auto value = static_cast<uint8_t>(lm::clampByte(lm::truncate(v)));
    if (hsv.saturation <= 0) return CsRgb8(value, value, value, alpha);
    // wrapHue() can return exactly 360 when a tiny negative remainder is rounded in the addition;
    // that is the same hue as 0.
    const double hue = hsv.hue >= 360 ? 0 : hsv.hue;
    const int32_t sector = lm::truncate(hue / 60);
    const double f = hue / 60 - sector;
    auto byte = [](double x) { return static_cast<uint8_t>(lm::clampByte(lm::truncate(x))); };
    const uint8_t p = byte(v * (1 - hsv.saturation));
    const uint8_t q = byte(v * (1 - hsv.saturation * f));
    const uint8_t t = byte(v * (1 - hsv.saturation * (1 - f)));
    switch (sector) {
        case 0:
            return CsRgb8(value, t, p, alpha);
        case 1:
            return CsRgb8(q, value, p, alpha);
        case 2:
            return CsRgb8(p, value, t, alpha);
        case 3:
            return CsRgb8(p, q, value, alpha);
        case 4:
            return CsRgb8(t, p, value, alpha);
        default:
            return CsRgb8(value, p, q, alpha);
    }
}

double wrapHue(double hue) {
    // fmod keeps the sign of its argument, so -30 stays -30 here and the next line makes it 330.
    double wrapped = std::fmod(hue, 360.0);
    if (wrapped < 0) wrapped += 360;
    return wrapped;
}

/// The ramp of L + 1 colours from the stops.
class Ramp {
public:
    // `shaping` is called only during construction and is not kept. Allocation failures leave as
    // std::bad_alloc, which the factory catches.
    Ramp(std::vector<Stop> stops, int32_t length, Lmf::GradientType interpolation,
         LmGradientFunc* shaping)
        : m_stops(std::move(stops)), m_length(length), m_interpolation(interpolation) {
        m_colours.assign(static_cast<size_t>(length) + 1, 0);
        if (shaping != nullptr)
            buildShaped(shaping);
        else
            buildPlain();
    }

    uint32_t at(int64_t i) const {
        // Entries beyond either end take the end colour, so the row methods may overshoot by
        // rounding without reading outside the ramp.
        return m_colours[static_cast<size_t>(std::clamp<int64_t>(i, 0, m_length))];
    }
    int32_t length() const { return m_length; }

private:
    // A ramp of length 0, from two coinciding points, has one entry at position 0.
    double tOf(int32_t i) const { return m_length < 1 ? 0 : static_cast<double>(i) / m_length; }

    /// Channel `channel` of the colour between stops a and b at fraction f.
    CsRgb8 between(Stop const& a, Stop const& b, double f, bool rounded) const {
        auto mix = [&](int32_t channel) {
            const double from = a.colour.channel(channel);
            const double to = b.colour.channel(channel);
            // With `rounded`, halfway from 0 to 255 gives 127.5 + 0.5 = 128; without it the
            // fraction is dropped and the result is 127.
            const double value = from + (to - from) * f + (rounded ? 0.5 : 0);
            return static_cast<uint8_t>(lm::clampByte(lm::truncate(value)));
        };
        if (m_interpolation == Lmf::GradientRgb) return CsRgb8(mix(0), mix(1), mix(2), mix(3));
        const Hsv from = toHsv(a.colour);
        const Hsv to = toHsv(b.colour);
        double change = to.hue - from.hue;
        // A downward path must not climb: from hue 60 to 300 the change of 240 becomes -120,
        // passing through 0. Equal hues stay where they are.
        if (m_interpolation == Lmf::GradientHueDown && to.hue > from.hue) change -= 360;
        // The reverse case: from 300 to 60 the change of -240 becomes 120. Equal hues also take
        // this branch and run once around the whole circle.
        if (m_interpolation == Lmf::GradientHueUp && !(to.hue > from.hue)) change += 360;
        const Hsv mixed{wrapHue(from.hue + change * f),
                        from.saturation + (to.saturation - from.saturation) * f,
                        from.value + (to.value - from.value) * f};
        // Alpha has no place in the hue model and is mixed linearly, as in the RGB case.
        return fromHsv(mixed, mix(3));
    }

    // Converts the stop positions to whole ramp entries first, so that each stop's colour falls
    // exactly on an entry. With stops at 0, 0.5 and 1 and length 100 these are 0, 50 and 100, and
    // entry 75 is the even mix of the last two.
    void buildPlain() {
        const auto count = static_cast<int32_t>(m_stops.size());
        std::vector<int32_t> at(static_cast<size_t>(count));
        for (int32_t j = 0; j < count; ++j)
            at[static_cast<size_t>(j)] =
                lm::truncate(m_stops[static_cast<size_t>(j)].position * m_length);
        for (int32_t i = 0; i <= m_length; ++i) {
            // Finds the last stop at or before entry i. Of several stops on the same entry the
            // last one wins, which makes a hard colour edge there.
            int32_t j = 0;
            while (j + 1 < count && at[static_cast<size_t>(j) + 1] <= i) ++j;
            Stop const& a = m_stops[static_cast<size_t>(j)];
            // Before the first stop and from the last stop on, the colour is constant.
            if (j + 1 >= count || i < at[0]) {
                m_colours[static_cast<size_t>(i)] = (i < at[0] ? m_stops.front() : a).colour.word;
                continue;
            }
            Stop const& b = m_stops[static_cast<size_t>(j) + 1];
            const int32_t span = at[static_cast<size_t>(j) + 1] - at[static_cast<size_t>(j)];
            const double f =
                span > 0 ? static_cast<double>(i - at[static_cast<size_t>(j)]) / span : 0;
            m_colours[static_cast<size_t>(i)] = between(a, b, f, true).word;
        }
    }

    // Each channel gets its own position from the shaping function, so the four channels of one
    // entry may be mixed from different pairs of stops.
    void buildShaped(LmGradientFunc* shaping) {
        const auto count = static_cast<int32_t>(m_stops.size());
        for (int32_t i = 0; i <= m_length; ++i) {
            uint8_t channels[4];
            for (int32_t channel = 0; channel < 4; ++channel) {
                const double t = shaping->shape(channel, tOf(i));
                // Picks the first stop, from the second on, that is not before t, or the last stop
                // when none is. The negated comparison makes a NaN run to the last pair as well.
                int32_t j = 1;
                while (j < count - 1 && !(m_stops[static_cast<size_t>(j)].position >= t)) ++j;
                // With a single stop there is no pair to mix; this has to come before m_stops is
                // read at j.
                if (count < 2) {
                    channels[channel] = m_stops.front().colour.channel(channel);
                    continue;
                }
                Stop const& a = m_stops[static_cast<size_t>(j) - 1];
                Stop const& b = m_stops[static_cast<size_t>(j)];
                const double span = b.position - a.position;
                // Two stops at one position, or a t that is not finite, give the colour of stop a.
                // A finite t outside the stops extrapolates: f exceeds 0 to 1, and mix() clamps
                // the resulting bytes.
                const double f = span != 0 && std::isfinite(t) ? (t - a.position) / span : 0;
                channels[channel] = between(a, b, f, false).channel(channel);
            }
            m_colours[static_cast<size_t>(i)] =
                CsRgb8(channels[0], channels[1], channels[2], channels[3]).word;
        }
    }

    std::vector<Stop> m_stops;
    int32_t m_length;
    Lmf::GradientType m_interpolation;
    std::vector<uint32_t> m_colours;
};

class GradientFilter : public LmFilter {
public:
    GradientFilter(LmSize const& size, LmPixTyp const& pixTyp, Lmf::Gradient shape,
                   LmSize const& from, LmSize const& to, CsSpace const& space, Ramp ramp)
        : LmFilter(0), m_shape(shape), m_from(from), m_to(to), m_ramp(std::move(ramp)) {
        init(size, pixTyp, space);
        m_output = newOutputBuffer();
        m_entries.assign(static_cast<size_t>(size.width), 0);
        // Needs the size set by init() and the finished ramp, whose length scales the tables.
        buildTables();
    }
    ~GradientFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        switch (m_shape) {
            case Lmf::GradientLinear:
                linearRow();
                break;
            case Lmf::GradientRadial:
                radialRow();
                break;
            default:
                rectangularRow();
                break;
        }
        writeRow();
        ++m_row;
        return m_output;
    }

    void processRestore() override { m_row = 0; }

private:
    int32_t L() const { return m_ramp.length(); }

    void buildTables() {
        const double dx = m_to.width - m_from.width;
        const double dy = m_to.height - m_from.height;
        if (m_shape == Lmf::GradientLinear && dx != 0) {
            // Ramp entries per column: the projection of one pixel to the right onto the line
            // between the points. From (0, 0) to (30, 40) the length is 50 and the step 50 * 30 /
            // 2500 = 0.6.
            m_step = L() * dx / (dx * dx + dy * dy);
            m_columnSteps.resize(static_cast<size_t>(size().width));
            for (int32_t i = 0; i < size().width; ++i)
                m_columnSteps[static_cast<size_t>(i)] = static_cast<int64_t>(i * m_step + 0.5);
        }
        // The root table is indexed by the squared distance relative to the radius, divided by
        // rootStep; from 1 on it holds the ramp's last entry.
        if (m_shape == Lmf::GradientRadial) {
            m_roots.resize(rootTableSize);
            for (int32_t m = 0; m < rootTableSize; ++m)
                m_roots[static_cast<size_t>(m)] =
                    lm::truncate(std::min(1.0, std::sqrt(m * rootStep)) * L());
        }
    }

    // Sets columns from `from` up to but not including `to`, clipped to the image; an empty or
    // reversed range does nothing.
    void fill(int32_t from, int32_t to, int64_t entry) {
        for (int32_t x = std::max(from, 0); x < std::min(to, size().width); ++x)
            m_entries[static_cast<size_t>(x)] = entry;
    }

    void linearRow() {
        const int32_t width = size().width;
        const double dx = m_to.width - m_from.width;
        const double dy = m_to.height - m_from.height;
        const double y = m_row;
        // Points straight above each other give rows of one colour. The ramp is then as long as
        // the vertical distance, so the row distance is the entry itself.
        if (dx == 0) {
            const double low = std::min(m_from.height, m_to.height);
            const double high = std::max(m_from.height, m_to.height);
            int64_t entry = 0;
            if (y >= low && y <= high)
                entry = static_cast<int64_t>(std::fabs(y - m_from.height));
            else
                entry = (dy >= 0) == (y > high) ? L() : 0;
            fill(0, width, entry);
            return;
        }
        // Lines of equal colour are perpendicular to the line between the points. xF and xT are
        // where the lines through the first and second point cross this row, so entry 0 lies at xF
        // and the last entry at xT.
        const double slope = -dy / dx;
        const double xF = m_from.width + (y - m_from.height) * slope;
        const double xT = m_to.width + (y - m_to.height) * slope;
        const bool rising = dx > 0;
        // Clamping both ends also covers a band wholly outside the image: start and end then
        // coincide at an edge, and one of the two fills covers the row.
        const double left = std::clamp(rising ? xF : xT, 0.0, static_cast<double>(width));
        const double right = std::clamp(rising ? xT : xF, 0.0, static_cast<double>(width));
        const int64_t leftColour = rising ? 0 : L();
        const int64_t rightColour = rising ? L() : 0;
        const auto start = static_cast<int32_t>(left);
        const auto end = static_cast<int32_t>(right);
        // The entry at the band's visible left end. From (0, 0) to (30, 40), row 30 has xF = -40,
        // so column 0 starts at 40 * 0.6 = 24.
        const auto u = static_cast<int64_t>((left - xF) * m_step + 0.5);
        fill(0, start, leftColour);
        for (int32_t x = start; x < end; ++x)
            m_entries[static_cast<size_t>(x)] = u + m_columnSteps[static_cast<size_t>(x - start)];
        fill(std::max(end, start), width, rightColour);
    }

    int64_t rootEntry(double m) const {
        // Written negated so that a NaN also ends up at the last entry.
        if (!(m >= 0)) return L();
        const double index = std::min(m, static_cast<double>(rootTableSize - 1));
        return m_roots[static_cast<size_t>(index)];
    }

    void radialRow() {
        const int32_t width = size().width;
        // The half axes are the horizontal and vertical distances of the points, so the second
        // point is a corner of the bounding box, not a point on the curve.
        const double a = std::fabs(static_cast<double>(m_to.width) - m_from.width);
        const double b = std::fabs(static_cast<double>(m_to.height) - m_from.height);
        const double dy = m_row - static_cast<double>(m_from.height);
        // A circle. With r = 100 the ramp length is 141; a pixel 50 away has d2 = 2500, table
        // index 2500 / 10 = 250, root 0.5, and so entry 70.
        if (a == b) {
            const double r = a;
            if (r == 0) {
                fill(0, width, 0);
                return;
            }
            fill(0, width, L());
            if (std::fabs(dy) > r) return;
            for (int32_t x = 0; x < width; ++x) {
                const double dx = x - static_cast<double>(m_from.width);
                const double d2 = dx * dx + dy * dy;
                if (std::fabs(dx) <= r && d2 <= r * r)
                    m_entries[static_cast<size_t>(x)] =
                        rootEntry(std::trunc(d2 / (r * r * rootStep)));
            }
            return;
        }
        fill(0, width, L());
        if (dy * dy > b * b) return;
        if (a != 0 && b != 0) {
            const double centre = m_from.width;
            const int32_t first =
                static_cast<int32_t>(std::clamp(centre - a, 0.0, static_cast<double>(width)));
            // The limits -1 here and width above leave the loop empty when the ellipse lies wholly
            // left or right of the image.
            const int32_t last = static_cast<int32_t>(std::clamp(centre + a, -1.0, width - 1.0));
            for (int32_t x = first; x <= last; ++x) {
                const double dx = x - centre;
                // This is (dx / a)^2 + (dy / b)^2 in units of rootStep, brought over one
                // denominator. Pixels in the box but outside the ellipse exceed 1 and so read the
                // last entry from the table.
                const double m =
                    (dy * dy * a * a + dx * dx * b * b) / ((a * b) * (a * b) * rootStep);
                m_entries[static_cast<size_t>(x)] = rootEntry(std::trunc(m));
            }
        } else if (b == 0) {
            for (int32_t x = 0; x < width; ++x) {
                const double dx = x - static_cast<double>(m_from.width);
                m_entries[static_cast<size_t>(x)] = static_cast<int64_t>(
                    std::min(static_cast<double>(L()), std::trunc(L() / (a * a) * dx * dx)));
            }
        } else {
            const int32_t column = m_from.width;
            if (column >= 0 && column < width)
                m_entries[static_cast<size_t>(column)] = static_cast<int64_t>(
                    std::trunc(std::min(static_cast<double>(L()), dy * dy * L() / (b * b))));
        }
    }

    // The diagonals of the rectangle divide a row into three parts: left of p and right of q the
    // horizontal distance decides the entry, between them the vertical one. With centre (100,
    // 100), half sides 40 and 30 and length 50, row 85 has o = 20, p = 80 and q = 120; column 70
    // gets 30 * 1.25, cut to 37, and the middle part gets 25.
    void rectangularRow() {
        const int32_t width = size().width;
        const double cx = m_from.width;
        const double cy = m_from.height;
        const double c = std::fabs(static_cast<double>(m_to.width) - cx);
        const double f = std::fabs(static_cast<double>(m_to.height) - cy);
        const double y = m_row;
        fill(0, width, L());
        if (y < cy - f || y > cy + f) return;
        double o = 0;
        if (f == 0)
            o = c;
        else if (c != 0)
            o = (y - (cy - f)) * c / f;
        double p = std::trunc(cx - c + o);
        double q = std::trunc(cx + c - o);
        // Below the centre o exceeds c and the diagonals have crossed: row 115 of that example
        // gives 120 and 80.
        if (p > q) std::swap(p, q);
        // A rectangle without width or height has no distance along that axis; the zero factor
        // avoids the division.
        const double perColumn = c != 0 ? L() / c : 0;
        const double perRow = f != 0 ? L() / f : 0;
        const int32_t first =
            static_cast<int32_t>(std::clamp(cx - c, 0.0, static_cast<double>(width)));
        const int32_t last = static_cast<int32_t>(std::clamp(cx + c, -1.0, width - 1.0));
        for (int32_t x = first; x <= last; ++x) {
            double position = 0;
            if (x < p)
                position = std::trunc((cx - x) * perColumn);
            else if (x > q)
                position = std::trunc((x - cx) * perColumn);
            else
                position = std::trunc(std::fabs(y - cy) * perRow);
            m_entries[static_cast<size_t>(x)] = static_cast<int64_t>(position);
        }
    }

    void writeRow() {
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        const bool oneBand = pixTyp().index() == LmPixTyp::Byte;
        for (int32_t x = 0; x < width; ++x) {
            const CsRgb8 colour(m_ramp.at(m_entries[static_cast<size_t>(x)]));
            if (oneBand) {
                // One-band output takes the red channel alone, without mixing in the others.
                out[x] = colour.red();
                continue;
            }
            for (int32_t b = 0; b < lm::bytesPerWidePixel; ++b)
                out[x * lm::bytesPerWidePixel + b] = colour.channel(b);
        }
    }

    Lmf::Gradient m_shape;
    LmSize m_from;
    LmSize m_to;
    Ramp m_ramp;
    double m_step = 0;
    std::vector<int64_t> m_columnSteps;
    std::vector<int32_t> m_roots;
    std::vector<int64_t> m_entries;
    int32_t m_row = 0;
    LmBuffer* m_output = nullptr;
};

}  // namespace

// `positions`, when given, must hold one value per palette entry. The output is labelled with the
// palette's base colour space, and `shaping` may be null. Unusable arguments and exhausted memory
// both answer null.
Lmf* newLmfGradient(LmSize const& size, LmPixTyp const& pixTyp, Lmf::Gradient shape,
                    Lmf::GradientType interpolation, LmSize const& from, LmSize const& to,
                    CsSpace const& stops, double const* positions, LmGradientFunc* shaping) {
    const bool sizeUsable = size.width > 0 && size.height > 0 && size.width <= largestSide;
    const int32_t type = pixTyp.index();
    const bool typeServed =
        type == LmPixTyp::Byte || type == LmPixTyp::Rgb || type == LmPixTyp::Rgba;
    const bool shapeKnown = shape >= Lmf::GradientLinear && shape <= Lmf::GradientRectangular;
    const bool interpolationKnown =
        interpolation >= Lmf::GradientRgb && interpolation <= Lmf::GradientHueUp;
    if (!sizeUsable || !typeServed || !shapeKnown || !interpolationKnown || !stops.isPalette())
        return nullptr;
    const int32_t count = stops.entryCount();
    if (count < 1) return nullptr;
    std::vector<Stop> list;
    for (int32_t j = 0; j < count; ++j) {
        // Without positions the stops are spread evenly: three of them lie at 0, 0.5 and 1. A
        // single stop is placed at 0, avoiding a division by zero.
        const double position = positions != nullptr
                                    ? positions[j]
                                    : (count > 1 ? static_cast<double>(j) / (count - 1) : 0);
        const bool ascending = list.empty() || position >= list.back().position;
        // The negated range test refuses NaN too. Equal neighbours are accepted; the searches in
        // the ramp depend on the positions never falling.
        if (!(position >= 0 && position <= 1) || !ascending) return nullptr;
        list.push_back({position, stops.paletteColor(stops.firstIndex() + j)});
    }
    const double dx = static_cast<double>(to.width) - from.width;
    const double dy = static_cast<double>(to.height) - from.height;
    const double length = std::trunc(std::sqrt(dx * dx + dy * dy) + 0.5);
    // Checked while still a double, before the length is narrowed and length + 1 colours are
    // allocated.
    if (length > longestRamp) return nullptr;
    const CsSpace space = stops.rep()->baseSpace();
    // The ramp and the tables of one entry a column are large for large images.
    try {
        Ramp ramp(std::move(list), static_cast<int32_t>(length), interpolation, shaping);
        return lmFinishFilter(new (std::nothrow) GradientFilter(size, pixTyp, shape, from, to,
                                                                space, std::move(ramp)));
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}
