#pragma once

#include <cstdint>

#include "dwfimport/reader/status.h"

class CFile;

/// Where a reader's bytes come from.
class VecloadStream {
public:
    virtual ~VecloadStream() = default;

    /// The status word of the class, one for the process.
    virtual CStatus* status();
    virtual bool open() { return true; }
    virtual bool close() { return true; }
    /// Up to `count` bytes; fewer only at the end. False on failure, with the status word set.
    virtual bool read(void* buffer, uint32_t count, uint32_t& bytesRead) = 0;
};

/// Reads the caller's file, which it does not own.
class VecloadFileStream : public VecloadStream {
public:
    explicit VecloadFileStream(CFile* file) : m_file(file) {}

    CStatus* status() override;
    bool read(void* buffer, uint32_t count, uint32_t& bytesRead) override;

private:
    CFile* m_file;
};
