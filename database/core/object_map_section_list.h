#pragma once

#include <deque>
#include <memory>
#include <span>

#include "database/core/handle_sort_list.h"
#include "database/fileio/dwg/object_map_section.h"

/// An empty section, from a cache of those that were released.
std::unique_ptr<KxDbObjectMapSection> kxdbNewObjectMapSection();
void kxdbReleaseObjectMapSection(std::unique_ptr<KxDbObjectMapSection> section);
void kxdbFreeObjectMapSectionCache();

/// One section of the object map, in memory or still in the file.
struct KxDbObjectMapSectionEntry {
    KxDbHandle firstHandle;
    KxDbHandle lastHandle;
    int64_t filePosition = 0;
    bool isOnFile = false;
    std::unique_ptr<KxDbObjectMapSection> section;

    // For the reader and the writer of the map.
    KxDbHandle cursorHandle;
    int32_t count = 0;
};

/// Holds a drawing's object map between reading and saving.
class KxDbObjectMapSectionList {
public:
    explicit KxDbObjectMapSectionList(KxDbDatabase* database = nullptr, bool load = false);
    KxDbObjectMapSectionList(const KxDbObjectMapSectionList&) = delete;
    KxDbObjectMapSectionList& operator=(const KxDbObjectMapSectionList&) = delete;
    ~KxDbObjectMapSectionList();

    /// Keeps the position if it is not 0, and the section's bytes otherwise.
    Ozra::ErrorStatus append(KxDbHandle firstHandle, KxDbHandle lastHandle,
                             std::span<const uint8_t> bytes, int64_t filePosition);
    /// With `load`, reads the sections that are still in the database's input file, as far as the
    /// first that fails.
    Ozra::ErrorStatus bind(KxDbDatabase* database, bool load);
    /// Also unbinds the list.
    void clear();

    std::deque<KxDbObjectMapSectionEntry>& entries() { return m_entries; }
    /// Objects with the positions of their records, for the reader and the writer of the map.
    std::vector<KxDbHandleSortEntry>& objects() { return m_objects; }

private:
    Ozra::ErrorStatus loadEntry(KxDbObjectMapSectionEntry& entry);

    KxDbDatabase* m_database = nullptr;
    std::deque<KxDbObjectMapSectionEntry> m_entries;
    std::vector<KxDbHandleSortEntry> m_objects;
};
