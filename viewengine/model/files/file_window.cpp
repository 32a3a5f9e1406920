/*
 * Reads a file piecemeal: bytesAt answers from one buffer, and has fill move it when the wanted
 * range is not wholly inside.
 */
#include "viewengine/model/files/file_window.h"

#include <sys/stat.h>

#include <algorithm>

namespace tarvos {
namespace {

constexpr std::size_t kWindowSize = 16384;

}  // namespace

FileWindow::FileWindow(platform::Descriptor file, std::string path) : m_path(std::move(path)) {
    struct stat status;
    // On failure m_file stays empty, so the descriptor of a failed open gives a window that is not
    // open.
    if (::fstat(file.number(), &status) != 0) return;
    m_file = std::move(file);
    m_size = static_cast<std::uint64_t>(status.st_size);
    m_modificationTime = status.st_mtime;
}

platform::ByteView FileWindow::bytesAt(std::uint64_t offset, std::size_t count) {
    // Subtracting avoids an overflow of offset + count: with size 100 and offset 90, a count of 11
    // exceeds 10.
    if (offset > m_size || count > m_size - offset) return {};
    if (offset < m_bufferOffset || offset + count > m_bufferOffset + m_buffer.size()) {
        fill(offset, std::max(count, kWindowSize));
        // Near the end of the file fewer bytes than kWindowSize arrive, which is fine as long as
        // `count` are there.
        if (m_buffer.size() < count) return {};
    }
    return platform::ByteView(m_buffer).subspan(offset - m_bufferOffset, count);
}

platform::ByteView FileWindow::start(std::size_t count) {
    return bytesAt(0, std::min<std::uint64_t>(count, m_size));
}

void FileWindow::fill(std::uint64_t offset, std::size_t count) {
    m_buffer.resize(count);
    m_bufferOffset = offset;
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::pread(m_file.number(), &m_buffer[filled], count - filled,
                                    static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    m_buffer.resize(filled);
}

}  // namespace tarvos
