#pragma once

// The interface of every codec that the raster library drives: the built-in ones and those that
// codec plug-ins hand out. A codec encodes one row at a time into a byte buffer, or decodes one row
// at a time from one; the library's LmCodecHandle adds strips, passes and row conversion.

#include <cstdint>
#include <memory>

class LmCodec {
public:
    virtual ~LmCodec() = default;

    /// Prepares for rows of `width` pixels of `bitsPerPixel` each and answers the bytes of one row.
    /// An encoder starts a new strip here.
    virtual int32_t setup(int32_t width, int32_t bitsPerPixel) = 0;

    /// An encoder encodes `row` into the buffer; a decoder decodes the next row of the buffer into
    /// `row`. Answers non-zero on success; a decoder answers 0 for a row it could not complete.
    virtual int32_t processRow(uint8_t* row) = 0;

    /// An encoder completes the strip: end codes and the last partial byte. Decoders do nothing.
    virtual int32_t finish() = 0;

    /// An encoder's output buffer, or a decoder's compressed input. The codec does not own it.
    virtual void setBuffer(uint8_t* buffer, int32_t count) = 0;

    /// An encoder's room left in the output buffer, or a decoder's input bytes still unused.
    virtual int32_t remaining() const = 0;

    /// The name under which the codec is registered.
    virtual const char* name() const = 0;

    virtual int32_t isDecoder() const = 0;

    /// The most bytes one encoded row of `rowBytes` can take, or 0 when the codec gives no hint.
    virtual int32_t rowSizeHint(int32_t rowBytes) const {
        (void)rowBytes;
        return 0;
    }

    /// A fresh codec of the same kind and direction.
    virtual std::unique_ptr<LmCodec> clone() const = 0;
};

/// The direction argument of codec factories.
enum LmCodecDirection : int32_t { kLmEncoder = 0, kLmDecoder = 1 };

/// A codec factory: a new codec number `index` of `direction`, owned by the caller, or null when
/// there is no such codec. Codec plug-ins export one as `newLmCodecInterface`.
using LmCodecFactory = LmCodec* (*)(int32_t direction, int32_t index);
