/*
 * Implements colour spaces as counted representations behind the light handle CsSpace, with a
 * palette of 256 entries as the richer kind. Copying a handle shares its representation, and the
 * handle's palette setters first call makeUnshared so that other holders keep their colours. The
 * two constructor functions build palettes from given colours or from computed ramps and cubes. A
 * palette's index range, kind, ramp and cached grayness depend on each other, so its writes go
 * through setColors or setPaletteColor, which keep them in step. The rest matches spaces to pixel
 * types and lends the library's allocator to callers.
 */
#include "raster/image/color_space.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "raster/image/allocator.h"
#include "raster/image/palette_space.h"

const std::int32_t csShiftTable[4] = {0, 8, 16, 24};
CsRgb8 csBlack(0, 0, 0, 255);
CsRgb8 csWhite(255, 255, 255, 255);

CsSpace csNone;
CsSpace csRgb;
CsSpace csGray;
CsSpace csBitonal;

namespace {

// Each new representation takes the next number, clones included, so a clone never shares the
// serial of its source.
std::uint32_t g_nextSerial = 1;

// Answers null for a null name and when memory runs out, so a representation may have no name. The
// copy belongs to the representation, whose destructor releases it.
char* copyName(const char* name) {
    if (!name) return nullptr;
    const std::size_t bytes = std::strlen(name) + 1;
    char* copy = static_cast<char*>(lmAllocate(bytes));
    if (copy) std::memcpy(copy, name, bytes);
    return copy;
}

std::int32_t channelsOfKind(CsKind kind) {
    if (kind == kCsNonVisual) return 0;
    if (kind == kCsRgb) return 3;
    // Palette, bitonal and gray spaces all have one channel: an index or a level.
    return 1;
}

bool isPaletteIndex(std::int32_t index) {
    return index >= 0 && index < kCsPaletteSize;
}

/// Rounds half up, as the ramps do.
std::uint8_t rampStep(std::uint8_t start, std::uint8_t end, std::int32_t step, std::int32_t count) {
    // A single step has no span, and the division below would be by zero.
    if (count < 2) return start;
    // From 0 to 255 in 5 steps, step 1 gives 63.75 and so 64, and step 4 gives exactly 255.
    // Working in double lets the span be negative, so falling ramps work too: from 255 to 0, step
    // 1 gives 191.25 and so 191.
    const double level = start + step * (static_cast<double>(end) - start) / (count - 1);
    return static_cast<std::uint8_t>(std::floor(level + 0.5));
}

}  // namespace

// The representation

CsSpaceRep::CsSpaceRep(CsKind kind, const char* name)
    : m_serial(g_nextSerial++),
      m_kind(kind),
      m_name(copyName(name)),
      m_channelCount(channelsOfKind(kind)) {}

// The serial comes from the caller, and the name is copied again because each destructor releases
// its own. The reference count is not taken over, since the copy has its own holders.
CsSpaceRep::CsSpaceRep(const CsSpaceRep& other, std::uint32_t serial)
    : m_serial(serial),
      m_kind(other.m_kind),
      m_name(copyName(other.m_name)),
      m_channelCount(other.m_channelCount),
      m_extraValue(other.m_extraValue) {}

CsSpaceRep::~CsSpaceRep() {
    lmRelease(m_name);
}

// Enough for spaces without entries; the palette overrides it, because its one channel is an index
// that may stand for any colour.
bool CsSpaceRep::isGray() const {
    return m_channelCount == 1;
}

const CsSpace& CsSpaceRep::baseSpace() const {
    return csNone;
}

std::int32_t CsSpaceRep::rampLevel(std::int32_t, std::int32_t) const {
    return 0;
}

// This and the neighbouring methods are the answers of spaces without a palette: reads give black
// or 0, and writes do nothing.
CsRgb8 CsSpaceRep::indexColor(std::int32_t) const {
    return csBlack;
}

void CsSpaceRep::getColors(std::int32_t, std::int32_t, CsRgb8*) const {}

CsRgb8 CsSpaceRep::paletteColor(std::int32_t) const {
    return csBlack;
}

std::int32_t CsSpaceRep::setColors(std::int32_t, std::int32_t index, const CsRgb8*) {
    // The answer is the last index written, so one before the start means that nothing was.
    return index - 1;
}

void CsSpaceRep::setPaletteColor(std::int32_t, CsRgb8) {}

void CsSpaceRep::copyPalette(const CsSpace&) {}

// The palette

CsPaletteRep::CsPaletteRep(const CsSpace& base, std::int32_t firstIndex, const char* name)
    : CsSpaceRep(kCsPalette, name),
      m_firstIndex(firstIndex),
      m_lastIndex(firstIndex - 1),
      m_base(base),
      m_entries() {
    // The range starts empty, with the last index one before the first; widenRange recognises that
    // state. The extra value is inherited from the base space, or is 0 when the base has no
    // representation.
    setExtraValue(base.rep() ? base.rep()->extraValue() : 0);
}

// Makes an independent palette: entries, range, ramp and kind are copied, while the base space is
// shared through its handle. The gray cache can be copied too, because the entries it describes
// are the same.
CsPaletteRep::CsPaletteRep(const CsPaletteRep& other)
    : CsSpaceRep(other, g_nextSerial++),
      m_grayCache(other.m_grayCache),
      m_firstIndex(other.m_firstIndex),
      m_lastIndex(other.m_lastIndex),
      m_rampKind(other.m_rampKind),
      m_base(other.m_base) {
    std::copy(std::begin(other.m_rampCounts), std::end(other.m_rampCounts), m_rampCounts);
    std::copy(std::begin(other.m_entries), std::end(other.m_entries), m_entries);
}

CsSpaceRep* CsPaletteRep::clone() const {
    // Answers null instead of throwing when memory runs out, which makeUnshared checks for.
    return new (std::nothrow) CsPaletteRep(*this);
}

CsRgb8 CsPaletteRep::entry(std::int32_t index) const {
    // The bounds check lets callers pass computed indexes; those outside 0 to 255 read as black.
    return isPaletteIndex(index) ? m_entries[index] : csBlack;
}

bool CsPaletteRep::isGray() const {
    // Worked out on first use and kept until an entry is written. Code that changes m_entries
    // therefore has to reset the cache to kGrayUnknown.
    if (m_grayCache == kGrayUnknown) {
        m_grayCache = kGrayYes;
        // The range may start below 0, so the loop is held to the real entries. An empty range
        // runs no turn and counts as gray.
        for (std::int32_t i = std::max(m_firstIndex, 0); i <= std::min(m_lastIndex, 255); ++i) {
            const CsRgb8 colour = m_entries[i];
            if (colour.red() != colour.green() || colour.green() != colour.blue()) {
                m_grayCache = kGrayNo;
                break;
            }
        }
    }
    return m_grayCache == kGrayYes;
}

std::int32_t CsPaletteRep::rampLevel(std::int32_t channel, std::int32_t step) const {
    if (channel < 0 || channel > 3) return 0;
    // Inverts the cube layout, in which red varies fastest. With counts 6, 6 and 6 the stride is 1
    // for red, 6 for green and 36 for blue, so step 2 of blue is read 72 entries after the first.
    std::int32_t stride = 1;
    for (std::int32_t c = 0; c < channel; ++c) stride *= m_rampCounts[c];
    return entry(m_firstIndex + step * stride).channel(channel);
}

void CsPaletteRep::getColors(std::int32_t count, std::int32_t index, CsRgb8* destination) const {
    for (std::int32_t i = 0; i < count; ++i) destination[i] = entry(index + i);
}

void CsPaletteRep::widenRange(std::int32_t first, std::int32_t last) {
    // A write inside the range changes neither kind nor ramp, so recolouring an entry of a bitonal
    // palette leaves it bitonal. A write outside makes it a plain palette without a ramp.
    if (first >= m_firstIndex && last <= m_lastIndex) return;
    // An empty range is replaced, not stretched: the range 10 to 9 becomes 3 to 3 after a write at
    // 3, where a minimum and maximum would give 3 to 9.
    if (m_lastIndex < m_firstIndex) {
        m_firstIndex = first;
        m_lastIndex = last;
    } else {
        // The range has no holes: a write at 10 into the range 0 to 3 makes it 0 to 10, and
        // entries 4 to 9 count with whatever they hold.
        m_firstIndex = std::min(m_firstIndex, first);
        m_lastIndex = std::max(m_lastIndex, last);
    }
    setKind(kCsPalette);
    m_rampKind = kCsRampNone;
}

std::int32_t CsPaletteRep::setColors(std::int32_t count, std::int32_t index, const CsRgb8* source) {
    // Entries outside the 256 of the palette are not written: they would lie past its memory.
    const std::int32_t first = std::max(index, 0);
    const std::int32_t last = std::min(index + count - 1, kCsPaletteSize - 1);
    if (last < first) return index - 1;
    // The source is indexed from the requested start, not from the clipped one. Four colours at
    // index -2 write source[2] and source[3] to entries 0 and 1; four at index 254 write the first
    // two, and the answer is 255.
    for (std::int32_t i = first; i <= last; ++i) m_entries[i] = source[i - index];
    widenRange(first, last);
    m_grayCache = kGrayUnknown;
    return last;
}

void CsPaletteRep::setPaletteColor(std::int32_t index, CsRgb8 colour) {
    if (!isPaletteIndex(index)) return;
    m_entries[index] = colour;
    widenRange(index, index);
    m_grayCache = kGrayUnknown;
}

void CsPaletteRep::copyPalette(const CsSpace& space) {
    const CsSpaceRep* other = space.rep();
    // Only spaces that hold entries can be copied from; for others this palette stays as it is.
    if (!other || !other->entries()) return;
    const std::int32_t first = other->firstIndex();
    if (!isPaletteIndex(first)) return;
    // Colours keep their indexes, and entries outside the other palette's range are left alone, so
    // this merges rather than replaces.
    setColors(other->entryCount(), first, other->entries() + first);
}

void CsPaletteRep::setRamp(CsRampKind kind, const std::int32_t* counts,
                           std::int32_t countOfCounts) {
    m_rampKind = kind;
    // Counts that are not given become 0. Call this after the entries are filled, because a write
    // that widens the range clears the ramp kind.
    for (std::int32_t i = 0; i < 4; ++i) m_rampCounts[i] = i < countOfCounts ? counts[i] : 0;
}

// The handle

CsSpace::CsSpace(const CsSpace& other) : m_rep(other.m_rep) {
    if (m_rep) ++m_rep->refCount();
}

CsSpace& CsSpace::operator=(const CsSpace& other) {
    // The new reference is counted before the old one is dropped. In a self-assignment the count
    // thus goes up and down again, instead of reaching zero and deleting the representation still
    // in use.
    if (other.m_rep) ++other.m_rep->refCount();
    CsSpaceRep* old = m_rep;
    m_rep = other.m_rep;
    if (old && --old->refCount() == 0) delete old;
    return *this;
}

CsSpace& CsSpace::operator=(CsSpace&& other) noexcept {
    // Without this check, moving a handle onto itself would drop its own representation.
    if (this != &other) {
        CsSpaceRep* old = m_rep;
        m_rep = other.m_rep;
        // The reference moves over with the pointer, so the count does not change, and the emptied
        // handle has nothing to release.
        other.m_rep = nullptr;
        if (old && --old->refCount() == 0) delete old;
    }
    return *this;
}

CsSpace::~CsSpace() {
    if (m_rep && --m_rep->refCount() == 0) delete m_rep;
}

bool CsSpace::isSame(const CsSpace& other) const {
    // Two empty handles are the same; an empty and a filled one are not.
    if (!m_rep || !other.m_rep) return m_rep == other.m_rep;
    return m_rep->isSame(*other.m_rep);
}

CsRgb8 CsSpace::paletteColor(std::int32_t index) const {
    return m_rep ? m_rep->paletteColor(index) : csBlack;
}

void CsSpace::makeUnshared() {
    // A sole holder may write in place, so the copy is made only when another handle shares the
    // representation.
    if (!m_rep || m_rep->refCount() < 2) return;
    CsSpaceRep* copy = m_rep->clone();
    if (!copy) return;
    // At least one other holder remains, so the count cannot reach zero here. The clone is taken
    // without raising its count, so a new representation has to start with one reference.
    --m_rep->refCount();
    m_rep = copy;
}

void CsSpace::setPaletteColor(std::int32_t index, CsRgb8 colour) {
    // Unsharing comes before the write, so that handles copied from this one earlier keep their
    // colours.
    makeUnshared();
    if (m_rep) m_rep->setPaletteColor(index, colour);
}

std::int32_t CsSpace::setColors(std::int32_t count, std::int32_t index, const CsRgb8* source) {
    makeUnshared();
    return m_rep ? m_rep->setColors(count, index, source) : index - 1;
}

void CsSpace::copyPalette(const CsSpace& space) {
    makeUnshared();
    if (m_rep) m_rep->copyPalette(space);
}

// Constructors

CsSpaceRep* csSpaceRepConstructor1(const CsSpace& base, std::int32_t count, std::int32_t firstIndex,
                                   const CsRgb8* colours, const char* name) {
    auto* palette = new (std::nothrow) CsPaletteRep(base, firstIndex, name);
    if (!palette) return nullptr;
    // Clipped to the last entry: 10 colours from index 250 end at 255. A count of 0 gives one
    // before the start, which is the empty range.
    const std::int32_t last = std::min(firstIndex + count - 1, kCsPaletteSize - 1);
    // Set before the colours are stored, so that each write falls inside the range and leaves the
    // kind alone.
    palette->setLastIndex(std::max(last, firstIndex - 1));
    if (colours) {
        // Starts at 0 when firstIndex is negative; the colours meant for negative indexes are
        // skipped, and the others keep their places.
        for (std::int32_t i = std::max(firstIndex, 0); i <= last; ++i) {
            const CsRgb8 colour = colours[i - firstIndex];
            palette->setColors(1, i, &colour);
        }
        palette->setLastIndex(std::max(last, firstIndex - 1));
    }
    constexpr std::int32_t kBitonalEntries = 2;
    // Decided by position and count alone: two entries from index 0 are bitonal whatever their
    // colours, and even when none were given.
    if (firstIndex == 0 && count == kBitonalEntries) {
        palette->markBitonal();
        palette->setRamp(kCsRampGray, &kBitonalEntries, 1);
    }
    return palette;
}

namespace {

void fillGrayRamp(CsPaletteRep& palette, std::int32_t first, std::int32_t levels, CsRgb8 start,
                  CsRgb8 end) {
    // A ramp that runs past entry 255 is cut off, not squeezed: the steps are still computed for
    // the full number of levels. Four levels from black to white give 0, 85, 170 and 255.
    for (std::int32_t i = 0; i < levels && first + i < kCsPaletteSize; ++i) {
        // Each channel runs on its own, so the two ends may be coloured and the ramp need not be
        // gray.
        const std::uint8_t red = rampStep(start.red(), end.red(), i, levels);
        const std::uint8_t green = rampStep(start.green(), end.green(), i, levels);
        const std::uint8_t blue = rampStep(start.blue(), end.blue(), i, levels);
        const CsRgb8 colour(red, green, blue, 255);
        palette.setColors(1, first + i, &colour);
    }
}

void fillColorCube(CsPaletteRep& palette, std::int32_t first, const std::int32_t* counts,
                   CsRgb8 start, CsRgb8 end) {
    for (std::int32_t b = 0; b < counts[2]; ++b) {
        for (std::int32_t g = 0; g < counts[1]; ++g) {
            for (std::int32_t r = 0; r < counts[0]; ++r) {
                // Red varies fastest and blue slowest, the order rampLevel relies on. In a 6 by 6
                // by 6 cube from index 0, r = 1, g = 2 and b = 3 give 1 + 6 * (2 + 6 * 3) = 121.
                const std::int32_t index = first + r + counts[0] * (g + counts[1] * b);
                // Indexes only grow from here on, so nothing later in the cube could fit either.
                if (index >= kCsPaletteSize) return;
                const CsRgb8 colour(rampStep(start.red(), end.red(), r, counts[0]),
                                    rampStep(start.green(), end.green(), g, counts[1]),
                                    rampStep(start.blue(), end.blue(), b, counts[2]), 255);
                palette.setColors(1, index, &colour);
            }
        }
    }
}

}  // namespace

// The base space's channel count decides how much of `counts` is read: one number for a single
// channel, three for three. With other channel counts nothing is filled, and the palette comes
// back with an empty range.
CsSpaceRep* csSpaceRepConstructor2(const CsSpace& base, const std::int32_t* counts,
                                   std::int32_t firstIndex, CsRgb8 start, CsRgb8 end,
                                   const char* name) {
    auto* palette = new (std::nothrow) CsPaletteRep(base, firstIndex, name);
    if (!palette) return nullptr;
    const std::int32_t channels = base.channelCount();
    constexpr std::int32_t kBitonalEntries = 2;
    if (channels == 1) {
        const std::int32_t levels = std::max(counts[0], 0);
        fillGrayRamp(*palette, firstIndex, levels, start, end);
        palette->setLastIndex(std::min(firstIndex + levels - 1, kCsPaletteSize - 1));
        // The ramp and the bitonal mark come after the fill, because the fill widens the range
        // entry by entry, and each widening resets the kind and clears the ramp.
        palette->setRamp(kCsRampGray, counts, 1);
        if (firstIndex == 0 && levels == kBitonalEntries) palette->markBitonal();
    } else if (channels == 3) {
        // Negative counts become 0, which gives an empty cube and an empty range.
        const std::int32_t cube[3] = {std::max(counts[0], 0), std::max(counts[1], 0),
                                      std::max(counts[2], 0)};
        fillColorCube(*palette, firstIndex, cube, start, end);
        const std::int32_t entries = cube[0] * cube[1] * cube[2];
        // A 6 by 6 by 6 cube from index 0 has 216 entries and ends at 215; larger cubes end at
        // 255.
        palette->setLastIndex(std::min(firstIndex + entries - 1, kCsPaletteSize - 1));
        palette->setRamp(kCsRampCube, cube, 3);
    }
    return palette;
}

// Pixel types of colour spaces

LmPixTyp lmPixTypFromCsSpace(const CsSpace& space, std::int32_t withAlpha) {
    // Palette indexes and gray levels both take one byte per pixel, and `withAlpha` matters only
    // for RGB. A non-visual space has no pixel type of its own.
    switch (space.kind()) {
        case kCsBitonal:
            return LmPixTyp::Bitonal;
        case kCsPalette:
        case kCsGray:
            return LmPixTyp::Byte;
        case kCsRgb:
            return withAlpha ? LmPixTyp::Rgba : LmPixTyp::Rgb;
        default:
            return LmPixTyp::Invalid;
    }
}

// Wider than lmPixTypFromCsSpace, which names one type per space: bitonal pixels may also be
// stored as bytes, RGB is accepted with or without alpha, and a non-visual space accepts every
// type.
std::int32_t lmPixTypIsCompatible(LmPixTyp type, const CsSpace& space) {
    const std::int32_t index = type.index();
    switch (space.kind()) {
        case kCsNonVisual:
            return 1;
        case kCsBitonal:
            return index == LmPixTyp::Bitonal || index == LmPixTyp::Byte;
        case kCsPalette:
        case kCsGray:
            return index == LmPixTyp::Byte;
        case kCsRgb:
            return index == LmPixTyp::Rgb || index == LmPixTyp::Rgba;
        default:
            return 0;
    }
}

// Memory for callers

void* csNew(std::size_t size) {
    // Blocks from here go back through csDelete, which hands them to the matching lmRelease, and
    // not through the C++ delete.
    return lmAllocate(size);
}

void csDelete(void* block) {
    lmRelease(block);
}
