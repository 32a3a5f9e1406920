#pragma once

// Colour spaces: non-visual, bitonal, palette, gray and RGB, with their palettes, and the 8-bit
// colour in which palettes are kept. A colour space is a handle over a counted representation;
// changing a palette through a shared handle first gives that handle a copy of its own.

#include <cstddef>
#include <cstdint>

#include "raster/image/pixel_types.h"

/// Red, green, blue and alpha bytes in one word: red in bits 0-7, green 8-15, blue 16-23, alpha
/// 24-31.
struct CsRgb8 {
    std::uint32_t word = 0;

    constexpr CsRgb8() = default;
    constexpr explicit CsRgb8(std::uint32_t packed) : word(packed) {}
    constexpr CsRgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : word(r | (g << 8) | (b << 16) | (static_cast<std::uint32_t>(a) << 24)) {}

    constexpr std::uint8_t red() const { return word & 0xFF; }
    constexpr std::uint8_t green() const { return (word >> 8) & 0xFF; }
    constexpr std::uint8_t blue() const { return (word >> 16) & 0xFF; }
    constexpr std::uint8_t alpha() const { return word >> 24; }
    /// Byte `channel` (0 red … 3 alpha).
    constexpr std::uint8_t channel(int channel) const { return (word >> (8 * channel)) & 0xFF; }

    friend constexpr bool operator==(const CsRgb8&, const CsRgb8&) = default;
};

/// The shifts of red, green, blue and alpha within a `CsRgb8`.
extern const std::int32_t csShiftTable[4];
/// Opaque black and white; set when the library is loaded and again by `csInit`.
extern CsRgb8 csBlack;
extern CsRgb8 csWhite;

enum CsKind : std::int32_t {
    kCsNonVisual = 0,
    kCsBitonal = 1,  ///< a palette of exactly two entries, at indices 0 and 1
    kCsPalette = 2,
    kCsGray = 3,
    kCsRgb = 4,
};

/// How a palette's entries were made.
enum CsRampKind : std::int32_t {
    kCsRampNone = 0,  ///< entries set one by one
    kCsRampGray = 1,
    kCsRampCube = 3,
};

inline constexpr std::int32_t kCsPaletteSize = 256;

class CsSpace;

/// The representation behind a colour space. The base class is a space without a palette; palette
/// spaces derive from it. Reference counted by the handles; made with a count of 1.
class CsSpaceRep {
public:
    CsSpaceRep(CsKind kind, const char* name);
    CsSpaceRep(const CsSpaceRep&) = delete;
    CsSpaceRep& operator=(const CsSpaceRep&) = delete;
    virtual ~CsSpaceRep();

    std::int32_t& refCount() { return m_refCount; }
    /// Two representations are one colour space exactly when their serial numbers agree.
    bool isSame(const CsSpaceRep& other) const { return m_serial == other.m_serial; }
    std::uint32_t serial() const { return m_serial; }
    const char* name() const { return m_name; }
    std::int32_t channelCount() const { return m_channelCount; }
    std::int32_t extraValue() const { return m_extraValue; }
    CsKind kind() const { return m_kind; }
    bool isVisual() const { return m_kind != kCsNonVisual; }

    virtual bool isGray() const;
    virtual bool isPalette() const { return false; }
    virtual bool isBitonal() const { return false; }
    virtual const CsSpace& baseSpace() const;
    virtual std::int32_t entryCount() const { return 0; }
    virtual std::int32_t firstIndex() const { return 0; }
    virtual CsRampKind rampKind() const { return kCsRampNone; }
    /// The four ramp counts, or null without a ramp.
    virtual const std::int32_t* rampCounts() const { return nullptr; }
    /// Channel `channel` of the ramp's step `step`; 0 without a palette.
    virtual std::int32_t rampLevel(std::int32_t channel, std::int32_t step) const;
    virtual CsRgb8 indexColor(std::int32_t index) const;
    /// The 256 entries, or null without a palette.
    virtual const CsRgb8* entries() const { return nullptr; }
    virtual void getColors(std::int32_t count, std::int32_t index, CsRgb8* destination) const;
    virtual CsRgb8 paletteColor(std::int32_t index) const;
    /// Answers the last index written (index - 1 when nothing was).
    virtual std::int32_t setColors(std::int32_t count, std::int32_t index, const CsRgb8* source);
    virtual void setPaletteColor(std::int32_t index, CsRgb8 colour);
    virtual void copyPalette(const CsSpace& space);
    /// A copy with a serial number of its own, or null for a space without a palette.
    virtual CsSpaceRep* clone() const { return nullptr; }

protected:
    CsSpaceRep(const CsSpaceRep& other, std::uint32_t serial);
    void setKind(CsKind kind) { m_kind = kind; }
    void setExtraValue(std::int32_t value) { m_extraValue = value; }

private:
    std::int32_t m_refCount = 1;
    std::uint32_t m_serial;
    CsKind m_kind;
    char* m_name = nullptr;
    std::int32_t m_channelCount;
    std::int32_t m_extraValue = 0;
};

/// A colour space: one counted reference to a representation, or none (which behaves as the
/// non-visual space).
class CsSpace {
public:
    constexpr CsSpace() = default;
    /// Takes over the caller's reference of a new representation (null gives an empty handle).
    explicit CsSpace(CsSpaceRep* adopted) : m_rep(adopted) {}
    CsSpace(const CsSpace& other);
    CsSpace(CsSpace&& other) noexcept : m_rep(other.m_rep) { other.m_rep = nullptr; }
    CsSpace& operator=(const CsSpace& other);
    CsSpace& operator=(CsSpace&& other) noexcept;
    ~CsSpace();

    CsSpaceRep* rep() const { return m_rep; }
    bool isNull() const { return m_rep == nullptr; }
    /// The same representation's serial number: the same colour space.
    bool isSame(const CsSpace& other) const;
    CsKind kind() const { return m_rep ? m_rep->kind() : kCsNonVisual; }
    bool isGray() const { return m_rep && m_rep->isGray(); }
    bool isPalette() const { return m_rep && m_rep->isPalette(); }
    bool isBitonal() const { return m_rep && m_rep->isBitonal(); }
    std::int32_t channelCount() const { return m_rep ? m_rep->channelCount() : 0; }
    std::int32_t entryCount() const { return m_rep ? m_rep->entryCount() : 0; }
    std::int32_t firstIndex() const { return m_rep ? m_rep->firstIndex() : 0; }
    CsRgb8 paletteColor(std::int32_t index) const;

    /// Changing a palette first makes this handle's representation its own (copy on write).
    void setPaletteColor(std::int32_t index, CsRgb8 colour);
    std::int32_t setColors(std::int32_t count, std::int32_t index, const CsRgb8* source);
    void copyPalette(const CsSpace& space);

private:
    void makeUnshared();

    CsSpaceRep* m_rep = nullptr;
};

/// The built-in spaces, made by `csInit`: "non-visual", "uncalibrated RGB", "uncalibrated gray
/// scale" and "default bi-tonal" (entry 0 black, entry 1 white, over `csGray`).
extern CsSpace csNone;
extern CsSpace csRgb;
extern CsSpace csGray;
extern CsSpace csBitonal;

/// A palette over `base` (gray or RGB): `count` entries from `firstIndex` taken from `colours` when
/// given, zero otherwise. Two entries from index 0 make a bitonal space. Null without memory.
/// Callers keep every index within 0 … 255.
CsSpaceRep* csSpaceRepConstructor1(const CsSpace& base, std::int32_t count, std::int32_t firstIndex,
                                   const CsRgb8* colours, const char* name);
/// A ramp from `start` to `end`: `counts[0]` levels over a one-channel base, or a cube of
/// `counts[0]` × `counts[1]` × `counts[2]` colours over a three-channel base, red fastest.
CsSpaceRep* csSpaceRepConstructor2(const CsSpace& base, const std::int32_t* counts,
                                   std::int32_t firstIndex, CsRgb8 start, CsRgb8 end,
                                   const char* name);

/// Starts the colour spaces: makes `csRep`, the built-in spaces and the colours; repeatable.
void csInit();
/// Stops them: deletes `csRep`. The built-in spaces stay.
void csExit();

/// Memory that a caller must give back through the library.
void* csNew(std::size_t size);
void csDelete(void* block);

/// The pixel type that holds a space's pixels: bitonal 1, palette and gray 2, RGB 3 (4 with
/// alpha), anything else 0.
LmPixTyp lmPixTypFromCsSpace(const CsSpace& space, std::int32_t withAlpha);
/// Non-zero when pixels of `type` can be of `space`.
std::int32_t lmPixTypIsCompatible(LmPixTyp type, const CsSpace& space);
