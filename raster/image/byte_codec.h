/*
 * Keeps the row size and the walking position of codecs that work on whole bytes. setup fixes the
 * row size, setBuffer sets the position and the end, and remaining is the distance between those
 * two.
 */
#pragma once

// What the codecs that work on whole bytes share: rows of (width x bits + 7) / 8 bytes and a
// buffer that they walk.

#include <algorithm>
#include <cstdint>

#include "raster/image/codec.h"

class LmByteCodec : public LmCodec {
public:
    explicit LmByteCodec(LmCodecDirection direction) : m_direction(direction) {}

    int32_t setup(int32_t width, int32_t bitsPerPixel) override {
        constexpr int64_t kByteBits = 8;
        // The product is formed in 64 bits and the result capped at INT32_MAX. Ten pixels of 1 bit
        // give (10 + 7) / 8 = 2 bytes.
        const int64_t bits = int64_t{std::max(width, 0)} * std::max(bitsPerPixel, 0);
        m_rowBytes =
            static_cast<int32_t>(std::min<int64_t>((bits + kByteBits - 1) / kByteBits, INT32_MAX));
        return m_rowBytes;
    }

    int32_t finish() override { return 1; }

    void setBuffer(uint8_t* buffer, int32_t count) override {
        m_position = buffer;
        m_end = buffer + std::max(count, 0);
    }

    int32_t remaining() const override { return static_cast<int32_t>(m_end - m_position); }
    int32_t isDecoder() const override { return m_direction == kLmDecoder ? 1 : 0; }

protected:
    LmCodecDirection direction() const { return m_direction; }
    int32_t rowBytes() const { return m_rowBytes; }

    LmCodecDirection m_direction;
    int32_t m_rowBytes = 0;
    uint8_t* m_position = nullptr;
    uint8_t* m_end = nullptr;
};
