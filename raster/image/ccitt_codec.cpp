/*
 * Encodes and decodes rows of 1-bit pixels in the CCITT fax codings, one row for each processRow
 * call. The encoder turns a row into a list of colour changes, codes the distances between them
 * and sends the bits through a BitWriter; the decoder looks up the next 13 bits of a BitReader and
 * paints the black runs. In two-dimensional coding both sides keep the previous row's change list
 * as the reference, so rows must pass in order and setup must come before the first. The code
 * tables are built once and shared by all codecs.
 */
#include "raster/image/ccitt_codec.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "raster/image/bit_reversal.h"
#include "raster/image/ccitt_tables.h"

namespace {

struct Variant {
    const char* name;
    uint32_t flags;
};

// The position in this table is the index that newCcittCodec takes, so a reordering changes which
// coding an index selects.
constexpr Variant kVariants[kCcittVariantCount] = {
    {"CCITT G3 1D BYTE-ALIGN", 0x601},
    {"CCITT G3 1D BYTE-ALIGN LSB-TO-MSB", 0x2601},
    {"CCITT G3 1D EOL LEAD-EOL", 0x101},
    {"CCITT G3 1D EOL LEAD-EOL LSB-TO-MSB", 0x2101},
    {"CCITT G4 2D", 0x202},
    {"CCITT G4 2D LSB-TO-MSB", 0x2202},
};

constexpr int32_t kByteBits = 8;
// The longest run codes of T.4 have 13 bits, so a single look-up settles any code. CodeLookup::add
// relies on no code being longer.
constexpr int32_t kLookupBits = 13;
constexpr int32_t kEndOfLineBits = 12;
constexpr int32_t kShortestFillBeforeEndOfLine = 11;
/// The overflow store holds this many row bytes to begin with, and grows when a row needs more.
constexpr int32_t kOverflowRowBytes = 5;
/// A change list holds the changes of a row and, after them, the row's width three times, so that
/// b1 and b2 can always be read past the last change.
constexpr int32_t kChangeSentinels = 3;

int32_t rowBytesOf(int32_t width) {
    return (width + kByteBits - 1) / kByteBits;
}

struct Code {
    uint32_t value = 0;
    int32_t length = 0;
};

// Turns a text of '0' and '1' into a number and a length. The length is needed because leading
// zeros count: "0011" gives value 3 and length 4.
Code codeOf(const char* bits) {
    Code code;
    for (const char* bit = bits; *bit; ++bit) {
        code.value = code.value << 1 | static_cast<uint32_t>(*bit == '1');
        ++code.length;
    }
    return code;
}

/// What the next 13 bits of the input begin with.
struct LookupEntry {
    int16_t value = kNoCode;
    uint8_t length = 0;

    // Both markers are negative, so they cannot be mistaken for a run length or a mode, which
    // start at 0.
    static constexpr int16_t kNoCode = -1;
    static constexpr int16_t kEndOfLine = -2;
};

class CodeLookup {
public:
    CodeLookup() : m_entries(1u << kLookupBits) {}

    // Fills every entry whose index begins with the code, whatever bits follow it. The 4-bit code
    // "0111" leaves 9 bits free and so takes the 512 entries from 7 << 9 = 3584 to 4095. No code
    // is the beginning of another, so entries do not overwrite each other.
    void add(const char* bits, int16_t value) {
        const Code code = codeOf(bits);
        const int32_t freeBits = kLookupBits - code.length;
        const uint32_t first = code.value << freeBits;
        const uint32_t last = first + (1u << freeBits);
        for (uint32_t index = first; index < last; ++index) {
            m_entries[index] = {value, static_cast<uint8_t>(code.length)};
        }
    }

    void addRuns(std::span<const ccitt::RunCode> codes) {
        for (const auto& code : codes) add(code.bits, static_cast<int16_t>(code.run));
    }

    LookupEntry at(uint32_t next13Bits) const { return m_entries[next13Bits]; }

private:
    std::vector<LookupEntry> m_entries;
};

struct Lookups {
    CodeLookup white;
    CodeLookup black;
    CodeLookup modes;
};

Lookups buildLookups() {
    Lookups lookups;
    for (CodeLookup* runs : {&lookups.white, &lookups.black}) {
        runs->addRuns(ccitt::extendedMakeUpCodes());
        runs->add(ccitt::kEndOfLine, LookupEntry::kEndOfLine);
    }
    lookups.white.addRuns(ccitt::whiteTerminatingCodes());
    lookups.white.addRuns(ccitt::whiteMakeUpCodes());
    lookups.black.addRuns(ccitt::blackTerminatingCodes());
    lookups.black.addRuns(ccitt::blackMakeUpCodes());
    for (const auto& mode : ccitt::modeCodes()) {
        lookups.modes.add(mode.bits, static_cast<int16_t>(mode.mode));
    }
    lookups.modes.add(ccitt::kEndOfLine, LookupEntry::kEndOfLine);
    return lookups;
}

const Lookups& lookups() {
    // Built on the first call and constant from then on, so codecs can share the tables.
    static const Lookups tables = buildLookups();
    return tables;
}

/// The codes of the runs, by run length, for the encoder.
struct RunCodes {
    Code terminating[ccitt::kMakeUpStep];
    /// By run / 64, up to 2560 / 64.
    Code makeUp[ccitt::kLongestMakeUp / ccitt::kMakeUpStep + 1];
};

struct EncoderCodes {
    RunCodes white;
    RunCodes black;
    Code modes[static_cast<int>(ccitt::Mode::kVerticalLeft3) + 1];
    Code endOfLine;
};

// Entry 0 of each makeUp table stays empty, since there is no make-up code for a run of 0; putRun
// uses the table only from a run of kMakeUpStep on.
EncoderCodes buildEncoderCodes() {
    EncoderCodes codes;
    const auto fill = [](RunCodes& runs, std::span<const ccitt::RunCode> terminating,
                         std::span<const ccitt::RunCode> makeUp) {
        for (const auto& code : terminating) runs.terminating[code.run] = codeOf(code.bits);
        for (const auto& code : makeUp) {
            runs.makeUp[code.run / ccitt::kMakeUpStep] = codeOf(code.bits);
        }
        for (const auto& code : ccitt::extendedMakeUpCodes()) {
            runs.makeUp[code.run / ccitt::kMakeUpStep] = codeOf(code.bits);
        }
    };
    fill(codes.white, ccitt::whiteTerminatingCodes(), ccitt::whiteMakeUpCodes());
    fill(codes.black, ccitt::blackTerminatingCodes(), ccitt::blackMakeUpCodes());
    for (const auto& mode : ccitt::modeCodes()) {
        codes.modes[static_cast<int>(mode.mode)] = codeOf(mode.bits);
    }
    codes.endOfLine = codeOf(ccitt::kEndOfLine);
    return codes;
}

const EncoderCodes& encoderCodes() {
    static const EncoderCodes codes = buildEncoderCodes();
    return codes;
}

/// The first position from `from` on whose pixel is `bit`, or `width` when there is none. Whole
/// bytes of the other colour are skipped at once.
int32_t nextPixelWithBit(const uint8_t* row, int32_t from, int32_t width, bool bit) {
    int32_t position = from;
    while (position < width) {
        const int32_t inByte = position % kByteBits;
        uint8_t byte = row[position / kByteBits];
        // A search for a 0 bit becomes a search for a 1 bit, so that the count of leading zeros
        // serves both colours.
        if (!bit) byte = static_cast<uint8_t>(~byte);
        // The pixels left of `position` leave the byte.
        byte = static_cast<uint8_t>(byte << inByte);
        if (byte == 0) {
            position += kByteBits - inByte;
            continue;
        }
        position += std::countl_zero(byte);
        break;
    }
    // The padding bits of the last byte can match too, so a hit beyond the width counts as none.
    return std::min(position, width);
}

/// The positions where the colour of a row changes, the first pixel's left neighbour being white,
/// followed by the sentinels.
void collectChanges(const uint8_t* row, int32_t width, bool blackBit,
                    std::vector<int32_t>& changes) {
    changes.clear();
    bool black = false;
    int32_t position = 0;
    while (true) {
        // The wanted colour alternates, so changes at even indexes turn to black and those at odd
        // indexes to white. The bits 00111000, with 1 as black and a width of 8, give 2, 5 and
        // then 8, 8, 8. A row that begins black has 0 as its first change, which keeps this order.
        const bool wanted = black ? !blackBit : blackBit;
        position = nextPixelWithBit(row, position, width, wanted);
        if (position >= width) break;
        changes.push_back(position);
        black = !black;
    }
    changes.insert(changes.end(), kChangeSentinels, width);
}

void resetToWhiteRow(std::vector<int32_t>& changes, int32_t width) {
    // Stands for the white row that the coding imagines above the first one: no changes, only the
    // sentinels.
    changes.assign(kChangeSentinels, width);
}

/// b1 and b2 of T.6: the first change of the reference row right of a0 whose new colour is the
/// opposite of a0's colour, and the change after it. `cursor` is where the last search ended;
/// searches only move right, as a0 does.
struct ReferenceChanges {
    int32_t b1;
    int32_t b2;
};

ReferenceChanges findB1B2(const std::vector<int32_t>& reference, size_t& cursor, int32_t a0,
                          bool black) {
    // The search never starts beyond the last but one element, so b2 can be read as well. This
    // needs a list that ends in the sentinels.
    const size_t lastStart = reference.size() - 2;
    while (cursor < lastStart && reference[cursor] <= a0) ++cursor;
    size_t index = cursor;
    // Changes at even indexes turn white to black: the opposite of a white a0.
    const bool turnsToWhite = index % 2 == 1;
    // The change found has the wrong direction, so the next one is b1. With the reference 2, 5, 8,
    // 8, 8 and a white a0 at 3, the cursor stops at 5, which turns to white, and b1 becomes 8. The
    // cursor itself stays at 5, as that change may be b1 once a0's colour has flipped.
    if (turnsToWhite != black && index < lastStart) ++index;
    return {reference[index], reference[index + 1]};
}

/// Writes codes first bit first, into the output buffer while it has room and into an overflow
/// store after that, so that no row is ever refused for want of room.
class BitWriter {
public:
    void reset(bool reversed, size_t overflowReserve) {
        m_accumulator = 0;
        m_bits = 0;
        m_reversed = reversed;
        m_overflow.clear();
        m_overflow.reserve(overflowReserve);
    }

    void setBuffer(uint8_t* buffer, int32_t count) {
        m_output = buffer;
        m_room = std::max(count, 0);
        // Waiting bytes go out before new ones, to keep the order of the stream. With 5 bytes
        // waiting and a buffer of 3, 3 are copied, 2 go on waiting and room() stays 0.
        const size_t moved = std::min(m_overflow.size(), static_cast<size_t>(m_room));
        if (moved > 0) std::memcpy(m_output, m_overflow.data(), moved);
        m_overflow.erase(m_overflow.begin(), m_overflow.begin() + static_cast<ptrdiff_t>(moved));
        m_output += moved;
        m_room -= static_cast<int32_t>(moved);
    }

    // Fewer than 8 bits are pending between calls. With 3 pending, a 6-bit code makes 9: one byte
    // leaves and 1 bit stays. Bits already sent remain higher up in the accumulator, and the cast
    // to a byte cuts them off.
    void put(Code code) {
        m_accumulator = m_accumulator << code.length | code.value;
        m_bits += code.length;
        while (m_bits >= kByteBits) {
            m_bits -= kByteBits;
            emit(static_cast<uint8_t>(m_accumulator >> m_bits));
        }
    }

    void padToByte() {
        if (m_bits > 0) put({0, kByteBits - m_bits});
    }

    /// Zero bits so that a code of `length` bits ends on a byte boundary.
    void padBefore(int32_t length) {
        // With 3 bits pending and a 12-bit code to come, (3 + 12) % 8 = 7, so one zero bit is
        // added and the code ends at bit 16.
        const int32_t pad = (kByteBits - (m_bits + length) % kByteBits) % kByteBits;
        if (pad > 0) put({0, pad});
    }

    /// The room left; while bytes wait in the overflow store there is none.
    int32_t room() const { return m_overflow.empty() ? m_room : 0; }

private:
    void emit(uint8_t byte) {
        if (m_reversed) byte = kBitReversal[byte];
        if (m_room > 0 && m_overflow.empty()) {
            *m_output++ = byte;
            --m_room;
        } else {
            m_overflow.push_back(byte);
        }
    }

    uint64_t m_accumulator = 0;
    int32_t m_bits = 0;
    bool m_reversed = false;
    uint8_t* m_output = nullptr;
    int32_t m_room = 0;
    std::vector<uint8_t> m_overflow;
};

/// Reads bits first bit first from input that it does not own. Past the end it reads zeros, and
/// `available` says how many real bits are left.
class BitReader {
public:
    void reset(bool reversed) {
        m_accumulator = 0;
        m_bits = 0;
        m_reversed = reversed;
        // The input is dropped too, so a decoder must be given its buffer after setup, not before.
        m_input = nullptr;
        m_left = 0;
    }

    /// Further input; bits already held stay in front of it.
    void setInput(const uint8_t* input, int32_t count) {
        m_input = input;
        m_left = std::max(count, 0);
    }

    // The held bits lie at the top of the accumulator with zeros below them, which is where the
    // zeros past the end come from. The count must be from 1 to 32: at 0 the shift would be by 64
    // bits, which is undefined.
    uint32_t peek(int32_t count) {
        refill();
        return static_cast<uint32_t>(m_accumulator >> (64 - count));
    }

    int64_t available() const { return m_bits + int64_t{m_left} * kByteBits; }

    void consume(int32_t count) {
        refill();
        // Skipping past the end of the input stops at the last real bit, so m_bits cannot become
        // negative.
        count = std::min(count, m_bits);
        m_accumulator <<= count;
        m_bits -= count;
    }

    // Bytes are taken in whole, so the remainder is what is left of the byte being read: with 59
    // bits held, 3 are skipped.
    void alignToByte() { consume(m_bits % kByteBits); }

    // Bytes already drawn into the accumulator count as unread, and a partly read byte counts
    // whole. After 4 bits of a 3-byte input, 20 bits are held and the answer is still 3.
    int32_t remainingBytes() const { return (m_bits + kByteBits - 1) / kByteBits + m_left; }

private:
    void refill() {
        constexpr int32_t kRoomForAByte = 56;
        while (m_bits <= kRoomForAByte && m_left > 0) {
            uint8_t byte = *m_input++;
            --m_left;
            if (m_reversed) byte = kBitReversal[byte];
            // The new byte goes right below the held bits: with 10 held it is shifted by 46, into
            // bits 46 to 53.
            m_accumulator |= uint64_t{byte} << (kRoomForAByte - m_bits);
            m_bits += kByteBits;
        }
    }

    uint64_t m_accumulator = 0;
    int32_t m_bits = 0;
    bool m_reversed = false;
    const uint8_t* m_input = nullptr;
    int32_t m_left = 0;
};

/// Sets the pixels [from, to) of a row to 1, whole bytes at a time.
void setBits(uint8_t* row, int32_t from, int32_t to) {
    // Pixels are only ever set, so the row has to be cleared beforehand. For pixels 3 to 12 (from
    // 3, to 13) the first byte takes the mask 0x1F and the second 0xF8.
    if (from >= to) return;
    const int32_t firstByte = from / kByteBits;
    const int32_t lastByte = (to - 1) / kByteBits;
    const uint8_t firstMask = static_cast<uint8_t>(0xFF >> (from % kByteBits));
    const uint8_t lastMask = static_cast<uint8_t>(0xFF << (kByteBits - 1 - (to - 1) % kByteBits));
    if (firstByte == lastByte) {
        row[firstByte] |= firstMask & lastMask;
        return;
    }
    row[firstByte] |= firstMask;
    if (lastByte > firstByte + 1) std::memset(row + firstByte + 1, 0xFF, lastByte - firstByte - 1);
    row[lastByte] |= lastMask;
}

// Codes each row completely before processRow returns. Bytes that do not fit the output buffer
// wait in the writer, and the caller collects them with further setBuffer calls, after finish as
// well.
class CcittEncoder final : public LmCodec {
public:
    explicit CcittEncoder(const Variant& variant) : m_variant(variant) {}

    int32_t setup(int32_t width, int32_t bitsPerPixel) override {
        (void)bitsPerPixel;
        m_width = std::max(width, 0);
        const int32_t rowBytes = rowBytesOf(m_width);
        m_writer.reset(has(kCcittLeastSignificantBitFirst),
                       static_cast<size_t>(kOverflowRowBytes) * rowBytes);
        // The two-dimensional coder reads the sentinels of this list, so it must be filled before
        // the first row.
        resetToWhiteRow(m_reference, m_width);
        m_rowsEncoded = 0;
        return rowBytes;
    }

    int32_t processRow(uint8_t* row) override {
        if (m_rowsEncoded == 0 && has(kCcittLeadingEndOfLine)) putEndOfLine();
        collectChanges(row, m_width, !has(kCcittInverted), m_current);
        if (has(kCcittTwoDimensional)) {
            encodeTwoDimensional();
            // The row just coded becomes the reference of the next. The old list is cleared when
            // the next row's changes are collected, and its storage is reused.
            std::swap(m_reference, m_current);
        } else {
            encodeOneDimensional();
        }
        endRow();
        ++m_rowsEncoded;
        return 1;
    }

    int32_t finish() override {
        if (has(kCcittTwoDimensional)) {
            // Two end-of-line codes in a row mark the end of a T.6 image.
            m_writer.put(encoderCodes().endOfLine);
            m_writer.put(encoderCodes().endOfLine);
        }
        m_writer.padToByte();
        return 1;
    }

    void setBuffer(uint8_t* buffer, int32_t count) override { m_writer.setBuffer(buffer, count); }
    int32_t remaining() const override { return m_writer.room(); }
    const char* name() const override { return m_variant.name; }
    int32_t isDecoder() const override { return 0; }

    std::unique_ptr<LmCodec> clone() const override {
        // Only the variant is carried over; the copy has no width or row state and needs its own
        // setup.
        return std::make_unique<CcittEncoder>(m_variant);
    }

private:
    bool has(uint32_t flag) const { return (m_variant.flags & flag) != 0; }

    void putEndOfLine() {
        // The padding goes in front, so that the end-of-line code itself ends on a byte boundary.
        if (has(kCcittByteAligned)) m_writer.padBefore(kEndOfLineBits);
        m_writer.put(encoderCodes().endOfLine);
    }

    void endRow() {
        if (!has(kCcittNoEndOfLine)) {
            putEndOfLine();
        } else if (has(kCcittByteAligned)) {
            m_writer.padToByte();
        }
    }

    // A run of 2700 becomes the make-up code for 2560, the one for 128 and the terminating code
    // for 12. The terminating code is written even for 0, because it is what tells the reader that
    // the run is complete.
    void putRun(int32_t run, bool black) {
        const RunCodes& codes = black ? encoderCodes().black : encoderCodes().white;
        while (run >= ccitt::kLongestMakeUp) {
            m_writer.put(codes.makeUp[ccitt::kLongestMakeUp / ccitt::kMakeUpStep]);
            run -= ccitt::kLongestMakeUp;
        }
        if (run >= ccitt::kMakeUpStep) {
            m_writer.put(codes.makeUp[run / ccitt::kMakeUpStep]);
            run %= ccitt::kMakeUpStep;
        }
        m_writer.put(codes.terminating[run]);
    }

    void putMode(ccitt::Mode mode) { m_writer.put(encoderCodes().modes[static_cast<int>(mode)]); }

    void encodeOneDimensional() {
        int32_t start = 0;
        bool black = false;
        // Runs alternate from white, so a row that begins black starts with a white run of 0. The
        // changes 2, 5, 8 of an 8-pixel row give white 2, black 3, white 3, and the first sentinel
        // ends the row.
        for (const int32_t change : m_current) {
            putRun(change - start, black);
            if (change >= m_width) break;
            start = change;
            black = !black;
        }
    }

    // Codes each change a1 relative to the reference row. With the reference 2, 5 and the row 3,
    // 5, both 8 wide, a1 = 3 against b1 = 2 gives kVerticalRight1, 5 against 5 gives kVertical0,
    // and the row's end at 8 against 8 gives kVertical0 again.
    void encodeTwoDimensional() {
        static constexpr ccitt::Mode kVerticalModes[] = {
            ccitt::Mode::kVerticalLeft3,  ccitt::Mode::kVerticalLeft2,
            ccitt::Mode::kVerticalLeft1,  ccitt::Mode::kVertical0,
            ccitt::Mode::kVerticalRight1, ccitt::Mode::kVerticalRight2,
            ccitt::Mode::kVerticalRight3,
        };
        constexpr int32_t kLargestVertical = 3;
        // One left of the row, so that a change at pixel 0 still lies right of a0.
        int32_t a0 = -1;
        bool black = false;
        size_t currentIndex = 0;
        size_t referenceCursor = 0;
        while (a0 < m_width) {
            while (m_current[currentIndex] <= a0) ++currentIndex;
            const int32_t a1 = m_current[currentIndex];
            const auto [b1, b2] = findB1B2(m_reference, referenceCursor, a0, black);
            if (b2 < a1) {
                putMode(ccitt::Mode::kPass);
                // The colour stays: the reference run from b1 to b2 has no counterpart in this
                // row, and a1 is still ahead.
                a0 = b2;
            } else if (std::abs(a1 - b1) <= kLargestVertical) {
                // The difference runs from -3 to 3, and adding 3 makes it an index from 0 to 6.
                putMode(kVerticalModes[a1 - b1 + kLargestVertical]);
                a0 = a1;
                black = !black;
            } else {
                const int32_t a2 = m_current[currentIndex + 1];
                putMode(ccitt::Mode::kHorizontal);
                // At the start of a row a0 is -1, but the first run is counted from pixel 0.
                putRun(a1 - std::max(a0, 0), black);
                putRun(a2 - a1, !black);
                a0 = a2;
            }
        }
    }

    Variant m_variant;
    int32_t m_width = 0;
    int32_t m_rowsEncoded = 0;
    BitWriter m_writer;
    std::vector<int32_t> m_reference;
    std::vector<int32_t> m_current;
};

// Decodes a row directly into the caller's memory. Between rows it keeps the reader's bits and,
// for two-dimensional coding, the changes of the last row decoded in full.
class CcittDecoder final : public LmCodec {
public:
    explicit CcittDecoder(const Variant& variant) : m_variant(variant) {}

    int32_t setup(int32_t width, int32_t bitsPerPixel) override {
        (void)bitsPerPixel;
        m_width = std::max(width, 0);
        m_reader.reset(has(kCcittLeastSignificantBitFirst));
        resetToWhiteRow(m_reference, m_width);
        return rowBytesOf(m_width);
    }

    int32_t processRow(uint8_t* row) override {
        // setBits adds only the black pixels, so white has to be there already.
        std::memset(row, 0, rowBytesOf(m_width));
        const bool decoded =
            has(kCcittTwoDimensional) ? decodeTwoDimensional(row) : decodeOneDimensional(row);
        // Runs are painted with black as 1; variants with the opposite sense are turned round
        // afterwards, also when the row failed.
        if (has(kCcittInverted)) invertRow(row);
        return decoded ? 1 : 0;
    }

    int32_t finish() override { return 1; }

    void setBuffer(uint8_t* buffer, int32_t count) override { m_reader.setInput(buffer, count); }
    int32_t remaining() const override { return m_reader.remainingBytes(); }
    const char* name() const override { return m_variant.name; }
    int32_t isDecoder() const override { return 1; }

    std::unique_ptr<LmCodec> clone() const override {
        return std::make_unique<CcittDecoder>(m_variant);
    }

private:
    enum class Run { kRead, kNoCode, kOutOfInput };

    bool has(uint32_t flag) const { return (m_variant.flags & flag) != 0; }

    void invertRow(uint8_t* row) const {
        for (int32_t byte = 0; byte < rowBytesOf(m_width); ++byte) row[byte] ^= 0xFF;
    }

    /// The next code of `lookup`, consumed; null when the input ends inside it.
    Run nextCode(const CodeLookup& lookup, LookupEntry& entry) {
        if (m_reader.available() <= 0) return Run::kOutOfInput;
        entry = lookup.at(m_reader.peek(kLookupBits));
        // Neither case consumes anything, so an end-of-line code met here is still there for
        // skipFillAndEndOfLine at the next row.
        if (entry.value == LookupEntry::kNoCode || entry.value == LookupEntry::kEndOfLine) {
            return Run::kNoCode;
        }
        // The look-up may have matched on the zeros that peek supplies past the end; a code longer
        // than the real bits is not a code that was read.
        if (entry.length > m_reader.available()) return Run::kOutOfInput;
        m_reader.consume(entry.length);
        return Run::kRead;
    }

    /// A run of make-up codes and one terminating code. A run longer than the row stops growing
    /// one past the row's width: a long chain of make-up codes cannot overflow it, and it still
    /// runs past the row's end.
    Run readRun(bool black, int32_t& run) {
        const CodeLookup& lookup = black ? lookups().black : lookups().white;
        const int32_t longest = m_width + 1;
        run = 0;
        while (true) {
            LookupEntry entry;
            const Run read = nextCode(lookup, entry);
            if (read != Run::kRead) return read;
            // For a width of 1728, a make-up code of 2560 is cut to 1729, and further codes leave
            // it there.
            run = std::min(run + entry.value, longest);
            if (entry.value < ccitt::kMakeUpStep) return Run::kRead;
        }
    }

    /// Fill bits and end-of-line codes in front of a row.
    void skipFillAndEndOfLine() {
        // Twelve bits worth 0 or 1 begin with at least 11 zeros, which no run code does. That
        // means fill or an end-of-line code, and the loop takes several in a row.
        while (m_reader.available() >= kEndOfLineBits && m_reader.peek(kEndOfLineBits) <= 1) {
            int32_t zeros = 0;
            while (m_reader.available() > 0 && m_reader.peek(1) == 0) {
                m_reader.consume(1);
                ++zeros;
            }
            // When the input ends within the zeros, there is no closing 1 bit to take.
            if (zeros < kShortestFillBeforeEndOfLine || m_reader.available() == 0) return;
            m_reader.consume(1);
        }
    }

    bool decodeOneDimensional(uint8_t* row) {
        skipFillAndEndOfLine();
        int32_t position = 0;
        bool black = false;
        while (position < m_width) {
            int32_t run = 0;
            const Run read = readRun(black, run);
            if (read == Run::kOutOfInput) return false;
            // An end of line in the middle of a row, or no code, ends the row in the current run.
            const int32_t end = read == Run::kNoCode ? m_width : std::min(position + run, m_width);
            if (black) setBits(row, position, end);
            position = end;
            black = !black;
        }
        // Skips the bits with which the encoder filled the row's last byte.
        if (has(kCcittByteAligned)) m_reader.alignToByte();
        return true;
    }

    bool decodeTwoDimensional(uint8_t* row) {
        m_current.clear();
        int32_t a0 = -1;
        bool black = false;
        size_t referenceCursor = 0;
        while (a0 < m_width) {
            LookupEntry entry;
            // The end-of-line codes that close an image are not modes, so asking for a row after
            // the last one fails here.
            if (nextCode(lookups().modes, entry) != Run::kRead) return false;
            const auto mode = static_cast<ccitt::Mode>(entry.value);
            const int32_t start = std::max(a0, 0);
            const auto [b1, b2] = findB1B2(m_reference, referenceCursor, a0, black);
            if (mode == ccitt::Mode::kPass) {
                if (black) setBits(row, start, b2);
                a0 = b2;
            } else if (mode == ccitt::Mode::kHorizontal) {
                if (!decodeHorizontal(row, start, black, a0)) return false;
            } else {
                const int32_t a1 = b1 + ccitt::verticalOffset(mode);
                // A change must lie right of a0 and within the row. This keeps the change list
                // ascending, which the search in the next row relies on, and makes sure that a0
                // advances.
                if (a1 <= a0 || a1 > m_width) return false;
                if (black) setBits(row, start, a1);
                m_current.push_back(a1);
                a0 = a1;
                black = !black;
            }
        }
        m_current.insert(m_current.end(), kChangeSentinels, m_width);
        // Reached only by a complete row; after a failure the reference is still the last good
        // one.
        std::swap(m_reference, m_current);
        return true;
    }

    bool decodeHorizontal(uint8_t* row, int32_t start, bool black, int32_t& a0) {
        int32_t first = 0;
        int32_t second = 0;
        if (readRun(black, first) != Run::kRead) return false;
        if (readRun(!black, second) != Run::kRead) return false;
        // Each run can be as long as the width plus one, so the sum is formed in 64 bits before it
        // is compared with the width.
        const int64_t middle = int64_t{start} + first;
        const int64_t end = middle + second;
        if (end > m_width) return false;
        // Just one of the two runs is black: the first when a0 is black, otherwise the second.
        // From start 2 in black, runs of 3 and 4 paint pixels 2 to 4 and move a0 to 9.
        setBits(row, static_cast<int32_t>(black ? start : middle),
                static_cast<int32_t>(black ? middle : end));
        // Both changes are stored even when a run is empty, so that even indexes go on meaning a
        // turn to black.
        m_current.push_back(static_cast<int32_t>(middle));
        m_current.push_back(static_cast<int32_t>(end));
        a0 = static_cast<int32_t>(end);
        return true;
    }

    Variant m_variant;
    int32_t m_width = 0;
    BitReader m_reader;
    std::vector<int32_t> m_reference;
    std::vector<int32_t> m_current;
};

}  // namespace

std::unique_ptr<LmCodec> newCcittCodec(int32_t direction, int32_t index) {
    if (index < 0 || index >= kCcittVariantCount) return nullptr;
    if (direction == kLmDecoder) return std::make_unique<CcittDecoder>(kVariants[index]);
    // Any direction other than kLmDecoder gives an encoder.
    return std::make_unique<CcittEncoder>(kVariants[index]);
}

// The caller takes ownership of the codec and has to delete it; null for an index outside the
// table.
LmCodec* lmCcittCodecFactory(int32_t direction, int32_t index) {
    return newCcittCodec(direction, index).release();
}
