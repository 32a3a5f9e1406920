#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <span>
#include <unordered_map>

/// Sets the number of pages that a disk file keeps in memory from OZRALPFPAGES, if that is set.
void afReadPageEnv();

/// The contents of a buffered file, in pages. A file in memory keeps them all. A file on disk
/// keeps a pool of them and gives up the one that it used least recently. What was never written
/// reads as zero.
class KxAfPageBuffer {
public:
    static constexpr int kPageSize = 8192;
    static constexpr int kNoDisk = -1;

    /// The descriptor stays the caller's.
    KxAfPageBuffer(int descriptor, std::int64_t size);

    std::int64_t size() const { return m_size; }
    std::size_t pageCount() const { return m_pages.size(); }

    /// Both answer false if the disk fails. A read must lie within the size.
    bool read(std::int64_t position, std::span<char> bytes);
    bool write(std::int64_t position, std::span<const char> bytes);

    /// Writes the changed pages back, up to the first failure.
    bool afFlushPages();

private:
    struct Page {
        std::int64_t index = 0;
        bool changed = false;
        std::array<char, kPageSize> bytes{};
    };

    /// The bytes from `position` to the end of its page, which becomes the last of the list.
    std::span<char> afSelectPage(std::int64_t position);
    bool afPageIn(std::int64_t index);
    bool afFreePage();
    /// Adds an empty page at the end of the list; false when there is no memory for it.
    bool addPage();
    bool load(Page& page) const;
    bool writeBack(Page& page);

    int m_descriptor;
    std::int64_t m_size;
    std::size_t m_poolSize;
    std::list<Page> m_pages;  // the least recently used first
    std::unordered_map<std::int64_t, std::list<Page>::iterator> m_pageByIndex;
};
