/*
 * Declares a colour space whose pixels are indexes into a table held inside the object. An
 * inclusive range from m_firstIndex to m_lastIndex tells which entries are in use, and both the
 * entry count and the bitonal test are worked out from it. The other inline queries just answer
 * stored state.
 */
#pragma once

// The representation of a palette colour space: up to 256 entries over a gray or RGB base space.

#include <cstdint>

#include "raster/image/color_space.h"

class CsPaletteRep : public CsSpaceRep {
public:
    /// An empty palette over `base`: no entry in use, all entries zero.
    CsPaletteRep(const CsSpace& base, std::int32_t firstIndex, const char* name);

    bool isGray() const override;
    bool isPalette() const override { return true; }
    // Judged by the range alone, not by the colours: a range of 0 to 1 is bitonal, while 1 to 2 is
    // not, although it also has two entries.
    bool isBitonal() const override { return m_firstIndex == 0 && m_lastIndex == 1; }
    const CsSpace& baseSpace() const override { return m_base; }
    // Both ends count: 0 to 255 gives 256, and a last index one below the first gives 0.
    std::int32_t entryCount() const override { return m_lastIndex - m_firstIndex + 1; }
    std::int32_t firstIndex() const override { return m_firstIndex; }
    CsRampKind rampKind() const override { return m_rampKind; }
    const std::int32_t* rampCounts() const override { return m_rampCounts; }
    std::int32_t rampLevel(std::int32_t channel, std::int32_t step) const override;
    CsRgb8 indexColor(std::int32_t index) const override { return entry(index); }
    // Points at entry 0, not at firstIndex(), and is good only as long as this object lives.
    const CsRgb8* entries() const override { return m_entries; }
    void getColors(std::int32_t count, std::int32_t index, CsRgb8* destination) const override;
    CsRgb8 paletteColor(std::int32_t index) const override { return entry(index); }
    std::int32_t setColors(std::int32_t count, std::int32_t index, const CsRgb8* source) override;
    void setPaletteColor(std::int32_t index, CsRgb8 colour) override;
    void copyPalette(const CsSpace& space) override;
    CsSpaceRep* clone() const override;

    /// Used by the constructors.
    void setRamp(CsRampKind kind, const std::int32_t* counts, std::int32_t countOfCounts);
    void setLastIndex(std::int32_t last) { m_lastIndex = last; }
    void markBitonal() { setKind(kCsBitonal); }

private:
    enum GrayCache : std::int32_t { kGrayUnknown = 0, kGrayYes = 1, kGrayNo = 2 };

    CsPaletteRep(const CsPaletteRep& other);
    /// An index outside the 256 entries reads as black.
    CsRgb8 entry(std::int32_t index) const;
    void widenRange(std::int32_t first, std::int32_t last);

    // Mutable, so that a const query can store its answer.
    mutable GrayCache m_grayCache = kGrayUnknown;
    std::int32_t m_firstIndex;
    std::int32_t m_lastIndex;
    CsRampKind m_rampKind = kCsRampNone;
    std::int32_t m_rampCounts[4] = {0, 0, 0, 0};
    CsSpace m_base;
    CsRgb8 m_entries[kCsPaletteSize];
};
