#pragma once

// The library's wrapper around one codec: it drives the codec strip by strip over passes of rows,
// turns the buffer over when it is full (encoding) or used up (decoding), and converts decoded rows
// into the library's pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/image/codec.h"
#include "raster/image/pixel_types.h"
#include "raster/image/row_converter.h"

/// The rows of one pass: the first row and the bytes from one row to the next.
struct LmPassRows {
    uint8_t* first = nullptr;
    int32_t stride = 0;
};

class LmCodecHandle {
public:
    /// What `step` answers.
    enum StripState : int32_t {
        kStripFailed = 0,  ///< a row could not be decoded or encoded; the strip is over
        kStripStart = 1,
        kStripTurnOver = 2,    ///< the caller empties (encoding) or refills (decoding) the buffer
        kStripRowsWanted = 3,  ///< the caller hands over the next pass of rows
        kStripDone = 4,
    };

    /// Takes over the codec.
    explicit LmCodecHandle(std::unique_ptr<LmCodec> codec);
    LmCodecHandle(const LmCodecHandle&) = delete;
    LmCodecHandle& operator=(const LmCodecHandle&) = delete;
    virtual ~LmCodecHandle();

    /// Builds the row converter for pixels of `pixelType` in `space`, or copies `converter` when
    /// one is given. Answers 1.
    virtual int32_t prepare(const CsSpace& space, LmPixTyp pixelType,
                            const LmRowConverter* converter);
    /// Starts a strip of `width` by `rows` pixels, fed `rowsPerPass` rows at a time, through a
    /// byte buffer of `bufferSize` bytes.
    virtual void startStrip(int32_t width, int32_t rows, int32_t rowsPerPass, int32_t bufferSize);
    /// Codes the rows of the pass that fit, and answers the new state.
    virtual int32_t step(const LmPassRows& rows, uint8_t* bytes);
    virtual void endStrip() {}
    virtual int32_t isEncoder() const { return m_isDecoder ? 0 : 1; }
    virtual const char* name() const { return m_name.c_str(); }
    virtual int32_t rowsDone() const { return m_rowsDone; }
    /// The bytes produced (encoding) or consumed (decoding) in the current buffer.
    virtual int32_t bytesUsed() const { return m_bufferSize - m_room; }
    /// A buffer that holds `rows` rows of `rowBytes` in the worst case.
    virtual int32_t bufferSize(int32_t rowBytes, int32_t rows) const;
    virtual const LmRowConverter& rowConverter() const { return m_converter; }
    /// One row of the strip's width, for callers that code row by row.
    virtual uint8_t* rowBuffer() { return m_rowBuffer.data(); }
    /// A new handle over a fresh codec of the same kind, with the same name and direction.
    virtual std::unique_ptr<LmCodecHandle> clone() const;

    LmCodec& codec() const { return *m_codec; }
    int32_t state() const { return m_state; }
    /// The bits of one pixel as the file stores it: what the codec codes.
    int32_t codedBitsPerPixel() const;

private:
    void beginStrip(const LmPassRows& rows, uint8_t* bytes);
    void takePass(const LmPassRows& rows);
    /// Steps 4 and 5 of a step: the rows that fit, then the state that follows.
    int32_t codePass();
    int32_t finishStrip();
    bool roomForARow() const { return m_worstRowBytes < m_room; }

    std::unique_ptr<LmCodec> m_codec;
    std::string m_name;
    bool m_isDecoder;
    LmRowConverter m_converter;
    int32_t m_state = kStripStart;
    int32_t m_rowsPerPass = 1;
    int32_t m_rowsDone = 0;
    int32_t m_width = 0;
    int32_t m_rows = 0;
    int32_t m_bufferSize = 0;
    int32_t m_room = 0;
    int32_t m_worstRowBytes = 0;
    bool m_finished = false;
    LmPassRows m_pass;
    int32_t m_passRowsLeft = 0;
    std::vector<uint8_t> m_rowBuffer;
};
