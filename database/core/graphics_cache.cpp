#include "database/core/graphics_cache.h"

namespace {

constexpr int kAxes = 3;
constexpr int kDroppedBits = 16;
constexpr uint32_t kDroppedMask = (1u << kDroppedBits) - 1;

uint32_t nextSerial = 0;

class CacheWithoutExtents : public KxDbGraphicsCache {};

class CacheWithPackedExtents : public KxDbGraphicsCache {
public:
    CacheWithPackedExtents() { CacheWithPackedExtents::setExtents(kDefaultExtents); }

    Extents extents() const override {
        Extents extents;
        for (size_t i = 0; i < extents.size(); ++i) {
            const uint32_t lowBits = i < kAxes ? 0 : kDroppedMask;
            extents[i] = static_cast<int32_t>(uint32_t{m_packed[i]} << kDroppedBits | lowBits);
        }
        return extents;
    }

    void setExtents(const Extents& extents) override {
        for (size_t i = 0; i < extents.size(); ++i) {
            m_packed[i] = static_cast<uint16_t>(extents[i] >> kDroppedBits);
        }
    }

private:
    std::array<uint16_t, 2 * kAxes> m_packed;
};

class CacheWithFullExtents : public KxDbGraphicsCache {
public:
    Extents extents() const override { return m_extents; }
    void setExtents(const Extents& extents) override { m_extents = extents; }

private:
    Extents m_extents = kDefaultExtents;
};

}  // namespace

KxDbGraphicsCache::KxDbGraphicsCache() : m_serial(nextSerial++ | kAllocated) {}

std::unique_ptr<KxDbGraphicsCache> KxDbGraphicsCache::create(int form) {
    switch (form) {
        case kWithoutExtents:
            return std::make_unique<CacheWithoutExtents>();
        case kPackedExtents:
            return std::make_unique<CacheWithPackedExtents>();
        case kFullExtents:
            return std::make_unique<CacheWithFullExtents>();
        default:
            return nullptr;
    }
}

void kxdbResetGraphicsCacheSerial() {
    nextSerial = 0;
}
