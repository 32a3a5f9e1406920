#pragma once

// The input of the DWF import: a file that its caller opened. It is all in this header, so that a
// caller that loads the import at run time needs nothing of it to make one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

/// An open file that a reader reads from its current place on, through Read only. Derive from it
/// to read from elsewhere.
class CFile {
public:
    /// Why a file could not be opened.
    enum OpenError { kNone, kFileNotFound, kBadPath, kAccessDenied, kGeneric };

    /// Opens a regular file for reading, shared with everybody. Null, with the reason, on failure.
    static std::unique_ptr<CFile> Open(const std::string& path, OpenError& error) {
        // Without waiting, for a pipe whose writer never comes; then only a regular file is read.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) {
            error = causeOf(errno);
            return nullptr;
        }
        struct stat status {};
        const bool isRegular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (!isRegular || flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
            ::close(descriptor);
            error = kGeneric;
            return nullptr;
        }
        error = kNone;
        return std::unique_ptr<CFile>(new CFile(descriptor, path));
    }

    CFile() = default;
    virtual ~CFile() {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    /// Up to `count` bytes into `buffer`: how many, 0 at the end, or -1 after a read error.
    virtual int64_t Read(void* buffer, uint32_t count) {
        if (m_descriptor < 0) return -1;
        for (;;) {
            const ssize_t delivered = ::read(m_descriptor, buffer, count);
            if (delivered >= 0) return delivered;
            if (errno != EINTR) return -1;
        }
    }

    /// The path that the file was opened with; empty for other inputs.
    const std::string& GetFilePath() const { return m_path; }

private:
    CFile(int descriptor, std::string path) : m_descriptor(descriptor), m_path(std::move(path)) {}

    static OpenError causeOf(int error) {
        switch (error) {
            case ENOENT:
                return kFileNotFound;
            case ENOTDIR:
            case ENAMETOOLONG:
            case ELOOP:
            case EINVAL:
                return kBadPath;
            case EACCES:
            case EPERM:
                return kAccessDenied;
            default:
                return kGeneric;
        }
    }

    int m_descriptor = -1;
    std::string m_path;
};
