// A codec service for the tests of the plug-in protocol: with TEST_CODECS set, it offers the
// codec "TEST COPY" in both directions; without, no codec at all.

#include <cstring>
#include <memory>

#include "raster/image/codec.h"
#include "raster/image/file_service.h"

namespace {

// Copies rows between the caller's row and a buffer it does not own. setup fixes the bytes of a
// row and setBuffer the place, so both come before processRow.
class TestCopy final : public LmCodec {
public:
    explicit TestCopy(int32_t direction) : m_direction(direction) {}
    // Rounds up to whole bytes: 10 pixels of 1 bit take 17 / 8 = 2.
    int32_t setup(int32_t width, int32_t bits) override { return m_bytes = (width * bits + 7) / 8; }
    int32_t processRow(uint8_t* row) override {
        // A row that does not fit whole is refused, and the position stays.
        if (m_left < m_bytes) return 0;
        if (m_direction == kLmDecoder)
            std::memcpy(row, m_at, m_bytes);
        else
            std::memcpy(m_at, row, m_bytes);
        m_at += m_bytes;
        m_left -= m_bytes;
        return 1;
    }
    int32_t finish() override { return 1; }
    void setBuffer(uint8_t* buffer, int32_t count) override {
        m_at = buffer;
        m_left = count;
    }
    int32_t remaining() const override { return m_left; }
    const char* name() const override { return "TEST COPY"; }
    int32_t isDecoder() const override { return m_direction == kLmDecoder; }
    std::unique_ptr<LmCodec> clone() const override {
        // The copy takes over the direction alone and needs its own setup and setBuffer.
        return std::make_unique<TestCopy>(m_direction);
    }

private:
    int32_t m_direction;
    int32_t m_bytes = 0;
    uint8_t* m_at = nullptr;
    int32_t m_left = 0;
};

}  // namespace

extern "C" const char* moduleIdentify(int32_t which) {
    return which == 0 ? kLmCodecService : kLmCodecKind;
}

extern "C" LmCodec* newLmCodecInterface(int32_t direction, int32_t index) {
    // Index 0 is the one codec, in either direction.
    if (!TEST_CODECS || index != 0) return nullptr;
    return new TestCopy(direction);
}
