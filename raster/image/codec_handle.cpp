/*
 * Runs one codec over a strip as a state machine that the caller drives. prepare fixes the row
 * converter, startStrip resets the counters, and each step codes the rows of the current pass that
 * fit, then answers whether it wants more rows, a turned-over buffer or nothing more. m_room
 * mirrors the codec's remaining bytes and tells an encoder when to stop. A failed or finished
 * strip keeps its state until the next startStrip.
 */
#include "raster/image/codec_handle.h"

#include <algorithm>

namespace {

constexpr int32_t kColourBits = 24;

}  // namespace

// The codec must not be null. The class declares m_codec first, so it is already filled when the
// name and direction are read from it.
LmCodecHandle::LmCodecHandle(std::unique_ptr<LmCodec> codec)
    : m_codec(std::move(codec)), m_name(m_codec->name()), m_isDecoder(m_codec->isDecoder() != 0) {}

LmCodecHandle::~LmCodecHandle() = default;

int32_t LmCodecHandle::prepare(const CsSpace& space, LmPixTyp pixelType,
                               const LmRowConverter* converter) {
    if (converter) {
        m_converter = *converter;
        return 1;
    }
    // Colour pixels go through codecs as three bytes; the fourth carries nothing.
    const int32_t bits =
        pixelType.index() == LmPixTyp::Rgb ? kColourBits : pixelType.bitsPerPixel();
    m_converter = lmMakeRowConverter(bits, space.kind() == kCsBitonal, space.kind(), true);
    return 1;
}

int32_t LmCodecHandle::codedBitsPerPixel() const {
    return m_converter.bitsIn;
}

int32_t LmCodecHandle::bufferSize(int32_t rowBytes, int32_t rows) const {
    const int32_t hint = m_codec->rowSizeHint(rowBytes);
    return rows * (hint == 0 ? rowBytes : hint);
}

void LmCodecHandle::startStrip(int32_t width, int32_t rows, int32_t rowsPerPass,
                               int32_t bufferSize) {
    m_state = kStripStart;
    m_rowsDone = 0;
    m_width = std::max(width, 0);
    m_rows = std::max(rows, 0);
    // At least 1, because codePass takes a remainder by it to place a row in its pass.
    m_rowsPerPass = std::max(rowsPerPass, 1);
    m_bufferSize = std::max(bufferSize, 0);
    m_room = m_bufferSize;
    m_finished = false;
    // Room for a row both before and after conversion, so prepare has to run before this.
    const int32_t widest = std::max({m_converter.bitsIn, m_converter.bitsOut, 1});
    m_rowBuffer.assign(static_cast<size_t>(lmRowBytes(widest, m_width)), 0);
}

void LmCodecHandle::takePass(const LmPassRows& rows) {
    m_pass = rows;
    // The last pass may be short: 10 rows at 4 per pass give 4, 4 and 2.
    m_passRowsLeft = std::min(m_rows - m_rowsDone, m_rowsPerPass);
}

void LmCodecHandle::beginStrip(const LmPassRows& rows, uint8_t* bytes) {
    const int32_t bits = codedBitsPerPixel();
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const auto codedRowBytes = static_cast<int32_t>((int64_t{bits} * m_width + 7) / 8);
    m_worstRowBytes = m_codec->rowSizeHint(codedRowBytes);
    takePass(rows);
    m_codec->setup(m_width, bits);
    m_codec->setBuffer(bytes, m_bufferSize);
    m_room = m_codec->remaining();
}

int32_t LmCodecHandle::step(const LmPassRows& rows, uint8_t* bytes) {
    switch (m_state) {
        case kStripStart:
            beginStrip(rows, bytes);
            break;
        case kStripRowsWanted:
            takePass(rows);
            if (!m_isDecoder && !roomForARow()) return m_state = kStripTurnOver;
            break;
        case kStripTurnOver:
            m_codec->setBuffer(bytes, m_bufferSize);
            m_room = m_codec->remaining();
            // Rows still left belong to the pass stored in m_pass. The `rows` argument is not read
            // in this state, so the earlier pass must stay valid across the turn-over.
            if (m_passRowsLeft > 0) break;
            if (m_rowsDone < m_rows) return m_state = kStripRowsWanted;
            return finishStrip();
        default:
            return m_state;
    }
    return codePass();
}

int32_t LmCodecHandle::codePass() {
    // A decoder's rows go to the pass rows, so it needs no room: it stops when its input ends.
    while (m_passRowsLeft > 0 && (m_isDecoder || roomForARow())) {
        // Counted from 0 at 4 rows per pass, row 5 of the strip is row 1 of its pass.
        uint8_t* row =
            m_pass.first + static_cast<ptrdiff_t>(m_rowsDone % m_rowsPerPass) * m_pass.stride;
        if (!m_codec->processRow(row)) return m_state = kStripFailed;
        // Converted in place, so a pass row must hold the wider of the coded and the converted
        // form.
        if (m_isDecoder) m_converter.convert(row, m_width);
        ++m_rowsDone;
        --m_passRowsLeft;
        m_room = m_codec->remaining();
    }
    if (!m_isDecoder && !roomForARow()) return m_state = kStripTurnOver;
    if (m_rowsDone < m_rows) return m_state = kStripRowsWanted;
    return finishStrip();
}

int32_t LmCodecHandle::finishStrip() {
    // Finished once only: the last bytes may need more than one turn-over.
    if (!m_finished) {
        m_codec->finish();
        m_finished = true;
    }
    // Finishing writes bytes too, so the room is read again before an encoder's strip counts as
    // done.
    m_room = m_codec->remaining();
    if (m_isDecoder || roomForARow()) return m_state = kStripDone;
    return m_state = kStripTurnOver;
}

// The converter is copied, so a prepared handle gives a prepared clone. Strip progress and the row
// buffer are not, so the clone needs its own startStrip.
std::unique_ptr<LmCodecHandle> LmCodecHandle::clone() const {
    auto copy = std::make_unique<LmCodecHandle>(m_codec->clone());
    copy->m_name = m_name;
    copy->m_isDecoder = m_isDecoder;
    copy->m_converter = m_converter;
    return copy;
}
