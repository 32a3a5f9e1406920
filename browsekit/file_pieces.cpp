/*
 * Copies or compares the next `length` bytes of open files through buffers of `pieceSize`. Both
 * start at the descriptors' current offsets and move them on, so the caller has to position the
 * files first. A read error and an early end of file both end in false.
 */
#include "browsekit/file_pieces.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

/// Reads until `size` bytes are in or the file ends; the count read, or -1 on an error.
ssize_t readPiece(const platform::Descriptor& file, char* piece, std::size_t size) {
    std::size_t done = 0;
    // One read may give less than was asked without being at the end, so only a count of 0 stops
    // the loop early.
    while (done < size) {
        const ssize_t count = read(file.number(), piece + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return -1;
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<ssize_t>(done);
}

bool writeAll(const platform::Descriptor& file, const char* piece, std::size_t size) {
    while (size > 0) {
        const ssize_t count = write(file.number(), piece, size);
        if (count < 0 && errno == EINTR) continue;
        // A count of 0 is taken as failure too, since retrying it could loop for ever.
        if (count <= 0) return false;
        piece += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

/// Copies `length` bytes; false as soon as the source gives fewer than a piece asks for.
bool copyPieces(const platform::Descriptor& from, const platform::Descriptor& to,
                std::int64_t length, std::size_t pieceSize) {
    std::vector<char> piece(pieceSize);
    while (length > 0) {
        // 150 bytes in pieces of 64 go as 64, 64 and 22. `pieceSize` must be above 0, or `length`
        // would never shrink.
        const std::size_t wanted = std::min<std::size_t>(pieceSize, length);
        if (readPiece(from, piece.data(), wanted) != static_cast<ssize_t>(wanted)) return false;
        if (!writeAll(to, piece.data(), wanted)) return false;
        length -= static_cast<std::int64_t>(wanted);
    }
    return true;
}

}  // namespace

namespace browse {

bool copyIntoNewFile(const platform::Descriptor& from, std::int64_t length,
                     const std::string& target, std::size_t pieceSize) {
    const int targetMode = 0666;
    // O_EXCL refuses a target that already exists, so the unlink below can only follow a file that
    // this call created. A `length` of 0 leaves an empty file and succeeds.
    const platform::Descriptor to(
        open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, targetMode));
    if (!to) return false;
    if (copyPieces(from, to, length, pieceSize)) return true;
    unlink(target.c_str());
    return false;
}

// Bytes beyond `length` are not looked at, so files of different sizes can match. The two
// descriptors need separate offsets, or they would take turns reading one stream.
bool samePieces(const platform::Descriptor& first, const platform::Descriptor& second,
                std::int64_t length, std::size_t pieceSize) {
    std::vector<char> firstPiece(pieceSize);
    std::vector<char> secondPiece(pieceSize);
    while (length > 0) {
        const std::size_t wanted = std::min<std::size_t>(pieceSize, length);
        const auto expected = static_cast<ssize_t>(wanted);
        if (readPiece(first, firstPiece.data(), wanted) != expected) return false;
        if (readPiece(second, secondPiece.data(), wanted) != expected) return false;
        if (std::memcmp(firstPiece.data(), secondPiece.data(), wanted) != 0) return false;
        length -= static_cast<std::int64_t>(wanted);
    }
    return true;
}

}  // namespace browse
