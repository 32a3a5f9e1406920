#pragma once

#include <cstdint>
#include <string>

#include "platform/system/bytes.h"
#include "platform/system/descriptor.h"

namespace tarvos {

/// A file that is open for reading, or none, seen through a buffer that moves along it.
class FileWindow {
public:
    FileWindow() = default;
    FileWindow(platform::Descriptor file, std::string path);

    bool isOpen() const { return static_cast<bool>(m_file); }
    void close() { *this = {}; }

    const std::string& path() const { return m_path; }
    std::uint64_t size() const { return m_size; }
    /// In seconds, as it was when the file was opened.
    std::int64_t modificationTime() const { return m_modificationTime; }

    /// `count` bytes, valid until the next call; none where the file has not so many.
    platform::ByteView bytesAt(std::uint64_t offset, std::size_t count);
    /// The file's first bytes, at most `count`.
    platform::ByteView start(std::size_t count);

    /// Where a reader that goes through the file in turn has got to.
    std::uint64_t position = 0;

private:
    void fill(std::uint64_t offset, std::size_t count);

    platform::Descriptor m_file;
    std::string m_path;
    std::uint64_t m_size = 0;
    std::int64_t m_modificationTime = 0;
    platform::Bytes m_buffer;
    std::uint64_t m_bufferOffset = 0;
};

}  // namespace tarvos
