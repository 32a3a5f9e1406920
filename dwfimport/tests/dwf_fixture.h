#pragma once

// What the tests of the import share: DWF streams in memory, and a reading of a drawing as text.

#include <cstring>
#include <string>
#include <vector>

#include "dwfimport/include/vecload.h"
#include "dwfimport/stream/writer.h"

class KxDbDatabase;

namespace test {

/// The bytes of a stream, read through the same interface as a file.
class MemoryFile : public CFile {
public:
    explicit MemoryFile(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    int64_t Read(void* buffer, uint32_t count) override {
        const std::size_t taken = std::min<std::size_t>(count, m_bytes.size() - m_position);
        if (taken > 0) std::memcpy(buffer, m_bytes.data() + m_position, taken);
        m_position += taken;
        return static_cast<int64_t>(taken);
    }

private:
    std::vector<uint8_t> m_bytes;
    std::size_t m_position = 0;
};

/// A reader over bytes, closed at the end of the scope.
class Reading {
public:
    explicit Reading(std::vector<uint8_t> bytes)
        : m_file(std::move(bytes)), m_handle(VecloadOpenUsing(&m_file)) {}
    ~Reading() { VecloadClose(&m_handle); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    VecloadHandle handle() const { return m_handle; }

private:
    MemoryFile m_file;
    VecloadHandle m_handle;
};

/// The logical points are those of the drawing, halved and moved by (100, 200).
ZT_Units halfUnits();

/// Every table record and entity of the drawing that the import makes, one line each, in the
/// order of the drawing.
std::string describe(KxDbDatabase& database);

}  // namespace test
