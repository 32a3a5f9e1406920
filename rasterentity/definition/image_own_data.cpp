// What a definition files beyond its fields for the filers that stay in memory: the undo
// records keep the image that was shown, and the address filer carries a changed image along.

#include "database/include/dwg_filer.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/image.h"
#include "rasterentity/include/raster_image_def.h"

namespace {

/// The checkpoint mode that writes every tile out so that its memory can be given back.
constexpr std::int32_t kCheckpointAllTiles = 0;

}  // namespace

Ozra::ErrorStatus RasterImageDefStdImp::subDwgOutFields(KxDbDwgFiler* filer) const {
    // The undo record keeps the image, and the address filer takes it over: both change the
    // definition while it is written.
    auto* self = const_cast<RasterImageDefStdImp*>(this);
    if (filer->filerType() == KxDb::kFilerUndo) self->undoOut(filer);
    if (filer->filerType() == KxDb::kFilerAddress) self->handOverOut(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus RasterImageDefStdImp::subDwgInFields(KxDbDwgFiler* filer) {
    if (filer->filerType() == KxDb::kFilerUndo) undoIn(filer);
    if (filer->filerType() == KxDb::kFilerAddress) handOverIn(filer);
    return filer->filerStatus();
}

void RasterImageDefStdImp::undoOut(KxDbDwgFiler* filer) {
    if (isLoaded() != 0 && m_image != nullptr) {
        ++m_undoCounter;
        m_undoStore.put(*m_image, static_cast<int>(m_undoCounter));
    }
    filer->writeUInt32(m_undoCounter);
    filer->writeBoolean(m_imageModified);
}

void RasterImageDefStdImp::undoIn(KxDbDwgFiler* filer) {
    uint32_t key = 0;
    filer->readUInt32(&key);
    filer->readBoolean(&m_imageModified);
    if (isLoaded() == 0) return;
    const int index = m_undoStore.find(static_cast<int>(key));
    if (index == ImageUndoStore::kNotFound) {
        dropImages();
        m_imageModified = false;
        readImage();
        return;
    }
    if (imageInMemory() == nullptr) return;
    const LmImg& kept = m_undoStore.imageAt(index);
    if (kept.rep() != m_image->rep()) m_reducedImage.reset();
    *m_image = kept;
}

void RasterImageDefStdImp::handOverOut(KxDbDwgFiler* filer) {
    LmFileDesc* file = nullptr;
    LmImg* image = nullptr;
    if (isLoaded() != 0 && m_image != nullptr && m_imageModified) {
        m_undoStore.clear();
        (*m_image)->checkpoint(kCheckpointAllTiles);
        file = m_file.release();
        image = m_image.release();
    }
    filer->writeBoolean(m_imageOpen);
    filer->writeAddress(file);
    filer->writeAddress(image);
    filer->writeUInt16(static_cast<uint16_t>(m_cachedOrganization));
    filer->writeInt16(m_cachedColorDepth);
    filer->writeBoolean(m_imageModified);
}

void RasterImageDefStdImp::handOverIn(KxDbDwgFiler* filer) {
    void* file = nullptr;
    void* image = nullptr;
    uint16_t organization = 0;
    filer->readBoolean(&m_imageOpen);
    filer->readAddress(&file);
    filer->readAddress(&image);
    filer->readUInt16(&organization);
    filer->readInt16(&m_cachedColorDepth);
    filer->readBoolean(&m_imageModified);
    m_cachedOrganization = organization;
    // Only what was handed over comes back; a null address leaves what the definition holds.
    if (file != nullptr) m_file.reset(static_cast<LmFileDesc*>(file));
    if (image != nullptr) {
        m_image.reset(static_cast<LmImg*>(image));
        m_reducedImage.reset();
    }
}
