#include "database/runtime/crc16.h"

#include <array>

#include "database/runtime/buffered_file.h"

namespace {

constexpr uint16_t kPolynomial = 0xA001;
constexpr int kByteBits = 8;

constexpr auto kTable = [] {
    std::array<uint16_t, 1 << kByteBits> table = {};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        auto crc = static_cast<uint16_t>(byte);
        for (int bit = 0; bit < kByteBits; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

uint16_t gRunningCrc = kCrc16Seed;

}  // namespace

uint16_t kxdbCrc16(uint16_t crc, const void* bytes, size_t count) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        crc = (crc >> kByteBits) ^ kTable[static_cast<uint8_t>(crc ^ data[i])];
    }
    return crc;
}

void kxdbCrc16Init() {
    gRunningCrc = kCrc16Seed;
}

void kxdbCrc16Update(const void* bytes, size_t count) {
    gRunningCrc = kxdbCrc16(gRunningCrc, bytes, count);
}

uint16_t kxdbCrc16Value() {
    return gRunningCrc;
}

size_t kxdbCrc16Read(void* buffer, size_t itemSize, size_t count, KxAfFile* file) {
    const size_t itemsRead = afread(buffer, itemSize, count, file);
    kxdbCrc16Update(buffer, itemsRead * itemSize);
    return itemsRead;
}
