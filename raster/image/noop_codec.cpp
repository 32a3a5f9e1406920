/*
 * Copies rows unchanged between the caller's row and the codec's buffer, the direction deciding
 * which is the source. Each successful row moves the shared position on by one row, so rows lie in
 * the buffer without gaps.
 */
#include "raster/image/noop_codec.h"

#include <cstring>

#include "raster/image/byte_codec.h"

namespace {

class NoOpCodec final : public LmByteCodec {
public:
    using LmByteCodec::LmByteCodec;

    /// A row needs a whole row of input or of room: a short strip fails its row.
    int32_t processRow(uint8_t* row) override {
        // Tested before either copy, so a failed call moves neither bytes nor the position.
        if (remaining() < rowBytes()) return 0;
        if (direction() == kLmDecoder) {
            std::memcpy(row, m_position, rowBytes());
        } else {
            std::memcpy(m_position, row, rowBytes());
        }
        m_position += rowBytes();
        return 1;
    }

    const char* name() const override { return kNoOpCodecName; }

    std::unique_ptr<LmCodec> clone() const override {
        return std::make_unique<NoOpCodec>(direction());
    }
};

}  // namespace

std::unique_ptr<LmCodec> newNoOpCodec(int32_t direction) {
    return std::make_unique<NoOpCodec>(direction == kLmDecoder ? kLmDecoder : kLmEncoder);
}

LmCodec* lmNoOpCodecFactory(int32_t direction, int32_t index) {
    return index == 0 ? newNoOpCodec(direction).release() : nullptr;
}
