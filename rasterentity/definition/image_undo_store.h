#pragma once

#include <vector>

#include "raster/image/image.h"

/// The images that undo may want back, by the keys that the undo records carry: a ring that
/// forgets the oldest image when it is full. A store of no entries keeps nothing.
class ImageUndoStore {
public:
    static constexpr unsigned kDefaultEntries = 10;
    static constexpr int kNotFound = -1;
    /// The key of an empty entry, which no record that kept an image carries.
    static constexpr int kNoKey = 0;

    explicit ImageUndoStore(unsigned entries = kDefaultEntries) { resize(entries); }

    /// Keeps the image alive under the key, in place of the oldest entry.
    void put(const LmImg& image, int key);
    /// The index of the first entry of the key, or kNotFound; kNoKey finds nothing.
    int find(int key) const;
    const LmImg& imageAt(int index) const { return m_entries[index].image; }
    void clear();
    /// Forgets every entry.
    void resize(unsigned entries);
    unsigned size() const { return static_cast<unsigned>(m_entries.size()); }

private:
    struct Entry {
        LmImg image;
        int key = kNoKey;
    };

    std::vector<Entry> m_entries;
    size_t m_next = 0;
};
