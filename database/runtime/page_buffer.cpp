#include "database/runtime/page_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "database/runtime/environment.h"

namespace {

/// 64 KiB a file on disk, however large the file is.
constexpr std::size_t kDefaultPoolSize = 8;
/// A pool of this size keeps the file's first page, which holds its header.
constexpr std::size_t kPoolSizeThatKeepsFirstPage = 8;

std::size_t g_poolSize = kDefaultPoolSize;

}  // namespace

void afReadPageEnv() {
    const char* pages = kxdbGetEnv("OZRALPFPAGES");
    g_poolSize = pages ? std::max(std::strtol(pages, nullptr, 10), 1L) : kDefaultPoolSize;
}

KxAfPageBuffer::KxAfPageBuffer(int descriptor, std::int64_t size)
    : m_descriptor(descriptor),
      m_size(size),
      m_poolSize(descriptor == kNoDisk ? SIZE_MAX : g_poolSize) {}

bool KxAfPageBuffer::read(std::int64_t position, std::span<char> bytes) {
    while (!bytes.empty()) {
        const std::span<char> page = afSelectPage(position);
        if (page.empty()) return false;
        const std::size_t count = std::min(page.size(), bytes.size());
        std::memcpy(bytes.data(), page.data(), count);
        bytes = bytes.subspan(count);
        position += count;
    }
    return true;
}

bool KxAfPageBuffer::write(std::int64_t position, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const std::span<char> page = afSelectPage(position);
        if (page.empty()) return false;
        const std::size_t count = std::min(page.size(), bytes.size());
        std::memcpy(page.data(), bytes.data(), count);
        m_pages.back().changed = true;
        bytes = bytes.subspan(count);
        position += count;
        m_size = std::max(m_size, position);
    }
    return true;
}

bool KxAfPageBuffer::afFlushPages() {
    return m_descriptor == kNoDisk ||
           std::ranges::all_of(m_pages, [this](Page& page) { return writeBack(page); });
}

std::span<char> KxAfPageBuffer::afSelectPage(std::int64_t position) {
    const std::int64_t index = position / kPageSize;
    const bool isCurrent = !m_pages.empty() && m_pages.back().index == index;
    if (!isCurrent && !afPageIn(index)) return {};
    return std::span(m_pages.back().bytes).subspan(position % kPageSize);
}

bool KxAfPageBuffer::afPageIn(std::int64_t index) {
    if (const auto present = m_pageByIndex.find(index); present != m_pageByIndex.end()) {
        m_pages.splice(m_pages.end(), m_pages, present->second);
        return true;
    }
    if (m_pages.size() >= m_poolSize && !afFreePage()) return false;

    if (!addPage()) return false;
    Page& page = m_pages.back();
    page.index = index;
    if (!load(page)) {
        m_pages.pop_back();
        return false;
    }
    m_pageByIndex[index] = std::prev(m_pages.end());
    return true;
}

bool KxAfPageBuffer::addPage() {
    try {
        m_pages.emplace_back();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool KxAfPageBuffer::afFreePage() {
    auto victim = m_pages.begin();
    if (victim->index == 0 && m_poolSize >= kPoolSizeThatKeepsFirstPage) ++victim;
    if (!writeBack(*victim)) return false;
    m_pageByIndex.erase(victim->index);
    m_pages.erase(victim);
    return true;
}

bool KxAfPageBuffer::load(Page& page) const {
    const std::int64_t start = page.index * kPageSize;
    if (m_descriptor == kNoDisk || start >= m_size) return true;

    for (int done = 0; done < kPageSize;) {
        const ssize_t count =
            pread(m_descriptor, &page.bytes[done], kPageSize - done, start + done);
        if (count == 0) break;
        if (count < 0 && errno != EINTR) return false;
        done += std::max<ssize_t>(count, 0);
    }
    return true;
}

bool KxAfPageBuffer::writeBack(Page& page) {
    if (!page.changed) return true;

    const std::int64_t start = page.index * kPageSize;
    const int length = std::min<std::int64_t>(m_size - start, kPageSize);
    for (int done = 0; done < length;) {
        const ssize_t count = pwrite(m_descriptor, &page.bytes[done], length - done, start + done);
        if (count == 0 || (count < 0 && errno != EINTR)) return false;
        done += std::max<ssize_t>(count, 0);
    }
    page.changed = false;
    return true;
}
