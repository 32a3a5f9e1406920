/*
 * Packs rows of bytes into literal and repeat packets and unpacks them again, one row per call.
 * The decoder reads packets until the row is full. The encoder cuts the row into runs of equal
 * bytes and remembers the last packets written, so that single bytes extend an open literal and a
 * repeat of two can be merged into the literal before it.
 */
#include "raster/image/packbits_codec.h"

#include <cmath>
#include <cstring>

#include "raster/image/byte_codec.h"

namespace {

constexpr int32_t kLongestPacket = 128;
constexpr int32_t kFullLiteralControl = 127;
/// A literal packet whose control is below this takes two folded bytes and one more.
constexpr int32_t kFoldableLiteralControl = 126;
constexpr int8_t kSkippedControl = -128;
constexpr double kWorstRowGrowth = 1.25;

class PackBitsDecoder final : public LmByteCodec {
public:
    PackBitsDecoder() : LmByteCodec(kLmDecoder) {}

    int32_t processRow(uint8_t* row) override {
        int32_t written = 0;
        while (written < rowBytes() && m_position < m_end) {
            // Read as signed: 0 to 127 announces control + 1 literal bytes, -1 to -127 announces 1
            // - control copies of the next byte, so 254 is -2 and gives three copies.
            const auto control = static_cast<int8_t>(*m_position++);
            if (control == kSkippedControl) continue;
            if (control >= 0) {
                if (!copyLiteral(row, written, control + 1)) return 0;
            } else {
                if (m_position == m_end) return 0;
                // A repeat that would pass the row's end is cut; the surplus is not carried into
                // the next row.
                const int32_t count = std::min(1 - control, rowBytes() - written);
                std::memset(row + written, *m_position++, count);
                written += count;
            }
        }
        return written == rowBytes() ? 1 : 0;
    }

    const char* name() const override { return kPackBitsName; }
    int32_t rowSizeHint(int32_t rowBytes) const override { return worstRow(rowBytes); }
    std::unique_ptr<LmCodec> clone() const override { return std::make_unique<PackBitsDecoder>(); }

    static int32_t worstRow(int32_t rowBytes) {
        return static_cast<int32_t>(std::floor(kWorstRowGrowth * rowBytes + 0.5));
    }

private:
    /// Copies a literal of `count` bytes; what would pass the row's end is dropped.
    bool copyLiteral(uint8_t* row, int32_t& written, int32_t count) {
        const int32_t present = std::min<int32_t>(count, static_cast<int32_t>(m_end - m_position));
        const int32_t kept = std::min(present, rowBytes() - written);
        std::memcpy(row + written, m_position, kept);
        written += kept;
        // Moves past the dropped bytes too, so the next read starts at a control byte.
        m_position += present;
        return present == count;
    }
};

class PackBitsEncoder final : public LmByteCodec {
public:
    PackBitsEncoder() : LmByteCodec(kLmEncoder) {}

    int32_t processRow(uint8_t* row) override {
        // No packet is extended across a row boundary, because the decoder stops reading once its
        // row is full.
        m_state = State::kAfterRepeat;
        int32_t start = 0;
        while (start < rowBytes()) {
            int32_t length = 1;
            while (start + length < rowBytes() && row[start + length] == row[start]) ++length;
            if (!encodeRun(row[start], length)) return 0;
            start += length;
        }
        return 1;
    }

    const char* name() const override { return kPackBitsName; }
    int32_t rowSizeHint(int32_t rowBytes) const override {
        return PackBitsDecoder::worstRow(rowBytes);
    }
    std::unique_ptr<LmCodec> clone() const override { return std::make_unique<PackBitsEncoder>(); }

private:
    enum class State {
        kAfterRepeat,  ///< also at the start of a row
        kInLiteral,
        kAfterRepeatFollowingLiteral,
    };

    bool encodeRun(uint8_t value, int32_t length) {
        if (length == 1) return encodeSingle(value);
        const bool followsLiteral = m_state == State::kInLiteral;
        bool split = false;
        while (length > kLongestPacket) {
            if (!putRepeat(value, kLongestPacket)) return false;
            length -= kLongestPacket;
            split = true;
        }
        // A run of 129 leaves one byte after the packet of 128; as an open literal it can take the
        // single bytes that follow.
        if (length == 1) {
            m_state = State::kAfterRepeat;
            return openLiteral(value);
        }
        m_repeat = m_position;
        if (!putRepeat(value, length)) return false;
        m_repeatLength = length;
        // Folding needs the repeat to lie directly behind the literal in the buffer. A run of 130
        // puts a packet of 128 between them, so its last two bytes do not qualify.
        m_state =
            followsLiteral && !split ? State::kAfterRepeatFollowingLiteral : State::kAfterRepeat;
        return true;
    }

    bool encodeSingle(uint8_t value) {
        // Literal a b, repeat x x, then c would take 3 + 2 + 2 bytes; folded into one literal of
        // five they take 6.
        if (m_state == State::kAfterRepeatFollowingLiteral && m_repeatLength == 2 &&
            literalControl() < kFoldableLiteralControl) {
            foldRepeatIntoLiteral();
            // A control of 125 becomes 127 by the fold, which leaves no room for the value.
            if (literalControl() == kFullLiteralControl) return openLiteral(value);
            return appendToLiteral(value);
        }
        if (m_state == State::kInLiteral) return appendToLiteral(value);
        return openLiteral(value);
    }

    int32_t literalControl() const { return static_cast<int8_t>(*m_literal); }

    /// The two bytes of the repeat packet become bytes of the literal packet before it.
    void foldRepeatIntoLiteral() {
        // Read first because the lines below overwrite the packet. Its two bytes stay two bytes,
        // so the position does not move.
        const uint8_t repeated = m_repeat[1];
        m_repeat[0] = repeated;
        m_repeat[1] = repeated;
        *m_literal = static_cast<uint8_t>(literalControl() + 2);
        m_state = State::kInLiteral;
    }

    bool openLiteral(uint8_t value) {
        if (!hasRoom(2)) return false;
        m_literal = m_position;
        *m_position++ = 0;
        *m_position++ = value;
        m_state = State::kInLiteral;
        return true;
    }

    bool appendToLiteral(uint8_t value) {
        if (!hasRoom(1)) return false;
        *m_position++ = value;
        *m_literal = static_cast<uint8_t>(literalControl() + 1);
        // A full literal of 128 bytes counts as closed: the next single byte opens another, and a
        // repeat behind it is not folded.
        m_state = literalControl() == kFullLiteralControl ? State::kAfterRepeat : State::kInLiteral;
        return true;
    }

    // Takes lengths 2 to 128, giving controls -1 to -127, so the skipped control -128 is not
    // produced.
    bool putRepeat(uint8_t value, int32_t length) {
        if (!hasRoom(2)) return false;
        *m_position++ = static_cast<uint8_t>(1 - length);
        *m_position++ = value;
        return true;
    }

    bool hasRoom(int32_t bytes) const { return m_end - m_position >= bytes; }

    State m_state = State::kAfterRepeat;
    uint8_t* m_literal = nullptr;
    uint8_t* m_repeat = nullptr;
    int32_t m_repeatLength = 0;
};

}  // namespace

std::unique_ptr<LmCodec> newPackBitsCodec(int32_t direction) {
    if (direction == kLmDecoder) return std::make_unique<PackBitsDecoder>();
    return std::make_unique<PackBitsEncoder>();
}

LmCodec* lmPackBitsCodecFactory(int32_t direction, int32_t index) {
    return index == 0 ? newPackBitsCodec(direction).release() : nullptr;
}
