#include "rasterentity/definition/image_undo_store.h"

void ImageUndoStore::put(const LmImg& image, int key) {
    if (m_entries.empty()) return;
    m_entries[m_next] = {image, key};
    m_next = (m_next + 1) % m_entries.size();
}

int ImageUndoStore::find(int key) const {
    // Empty entries carry the key of no record: a record that kept no image finds none.
    if (key == kNoKey) return kNotFound;
    for (size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].key == key) return static_cast<int>(index);
    }
    return kNotFound;
}

void ImageUndoStore::clear() {
    for (Entry& entry : m_entries) entry = {};
}

void ImageUndoStore::resize(unsigned entries) {
    m_entries.assign(entries, {});
    m_next = 0;
}
