// Compressing and expanding the pixels of a tile through a codec handle.

#include "raster/image/codec_handle.h"
#include "raster/image/color_library.h"
#include "raster/image/instance.h"
#include "raster/image/tile.h"

namespace {

constexpr char kDecodeError[] = "A tile could not be decoded";
/// A strip is decoded in one pass; a codec that keeps asking for more must still end.
constexpr int kMaxSteps = 16;
/// The compressed copy of a tile may take at most this part of its raw bytes.
constexpr std::size_t kCompressionRatio = 4;

}  // namespace

bool LmTile::decompress(LmCodecHandle* decoder) {
    if (!decoder || !m_compressed || !m_raw) {
        lmReportError(kDecodeError);
        return false;
    }
    const std::int32_t rows = this->rows();
    decoder->startStrip(m_header->tileWidth, rows, rows,
                        static_cast<std::int32_t>(m_compressedSize));
    const LmPassRows pass{m_raw, m_header->tileRowBytes};
    std::int32_t state = LmCodecHandle::kStripStart;
    for (int step = 0; step < kMaxSteps; ++step) {
        state = decoder->step(pass, m_compressed);
        if (state != LmCodecHandle::kStripRowsWanted) break;
    }
    decoder->endStrip();
    if (state == LmCodecHandle::kStripDone) return true;
    // A short or damaged strip: the tile reads as zeros.
    lmReportError(kDecodeError);
    return false;
}

void LmTile::compress() {
    LmCodecHandle* encoder = m_header->encoder;
    if (!encoder || !m_instance) return;
    const std::size_t limit = m_header->tileBytes / kCompressionRatio;
    lmGrowCompressionBuffer(*m_instance, limit);
    if (m_instance->compressionBytes < limit || limit == 0) {
        m_incompressible = true;
        return;
    }
    std::uint8_t* pixels = lockForRead();
    if (!pixels) return;
    const std::int32_t height = m_header->tileHeight;
    encoder->startStrip(m_header->tileWidth, height, height, static_cast<std::int32_t>(limit));
    const LmPassRows pass{pixels, m_header->tileRowBytes};
    std::int32_t state = LmCodecHandle::kStripStart;
    for (int step = 0; step < kMaxSteps; ++step) {
        state = encoder->step(pass, m_instance->compressionBuffer.get());
        if (state != LmCodecHandle::kStripRowsWanted) break;
    }
    const std::size_t produced = static_cast<std::size_t>(encoder->bytesUsed());
    encoder->endStrip();
    if (state == LmCodecHandle::kStripDone) {
        if (setCompressed(m_instance->compressionBuffer.get(), produced)) {
            m_compressedFromFile = false;
        }
    } else {
        m_incompressible = true;
    }
    unlock();
}
