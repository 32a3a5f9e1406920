/*
 * Opens a path as a read-only CFile and reads bytes from it. Open turns the system's error into an
 * OpenError and hands out an object only for a regular file; that object owns the descriptor and
 * closes it when destroyed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dwfimport/include/vecload.h"

namespace {

CFile::OpenError causeOf(int error) {
    switch (error) {
        case ENOENT:
            return CFile::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return CFile::kBadPath;
        case EACCES:
        case EPERM:
            return CFile::kAccessDenied;
        default:
            return CFile::kGeneric;
    }
}

}  // namespace

CFile::CFile(int descriptor, std::string path)
    : m_descriptor(descriptor), m_path(std::move(path)) {}

CFile::~CFile() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

std::unique_ptr<CFile> CFile::Open(const std::string& path, OpenError& error) {
    // Without waiting, for a pipe whose writer never comes; then only a regular file is read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error = causeOf(errno);
        return nullptr;
    }
    struct stat status {};
    // The descriptor is checked, not the path, so the answer is about the very file that was
    // opened.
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

int64_t CFile::Read(void* buffer, uint32_t count) {
    if (m_descriptor < 0) return -1;
    for (;;) {
        const ssize_t delivered = ::read(m_descriptor, buffer, count);
        // 0 is the end of the file, and a count below the one asked for is passed on as it is.
        if (delivered >= 0) return delivered;
        // A signal that interrupts the call before a byte came only repeats it.
        if (errno != EINTR) return -1;
    }
}
