/*
 * Moves DXF data between a file and memory through one buffer per stream. The read stream serves
 * requests from the bytes between m_next and m_end and calls refill when they run out, which reads
 * at m_endOffset, so a seek merely changes these numbers. The write stream collects bytes in
 * m_pending until they fill it, then sends them out with flush and writeOut. After its first error
 * it writes nothing more until it is opened again.
 */
#include "database/runtime/dxf_streams.h"

#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <cstdarg>

#include "database/runtime/formatted_output.h"

namespace {

constexpr mode_t kNewFileMode = 0666;

/// What printf writes at most: its text buffer holds 400 bytes with the terminator.
constexpr size_t kPrintfLimit = 399;

}  // namespace

KxDxfReadStream::KxDxfReadStream(platform::Descriptor file, int bufferSize)
    : m_bufferSize(bufferSize) {
    open(std::move(file));
}

KxDxfReadStream::KxDxfReadStream(const char* fileName, int bufferSize) : m_bufferSize(bufferSize) {
    // Without O_NONBLOCK the open of a pipe would wait for a writer.
    platform::Descriptor file(::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // This survives the call below, which turns an empty descriptor away before it resets m_error.
    if (!file) m_error = errno;
    open(std::move(file));
}

int KxDxfReadStream::open(platform::Descriptor file) {
    if (m_file || !file || m_bufferSize < 0) return -1;
    m_file = std::move(file);
    // At least one byte, because a pread into no room would answer 0 and look like the end of the
    // file.
    m_buffer.resize(std::max(m_bufferSize, 1));
    m_next = 0;
    m_end = 0;
    m_endOffset = 0;
    m_error = 0;
    return 0;
}

void KxDxfReadStream::close() {
    // Unlike any other failure, that of the close replaces an error kept before it.
    const int closeError = m_file.close();
    if (closeError != 0) m_error = closeError;
    m_buffer = {};
    m_next = 0;
    m_end = 0;
}

void KxDxfReadStream::noteError(int error) {
    if (m_error == 0) m_error = error;
}

size_t KxDxfReadStream::refill() {
    m_next = 0;
    m_end = 0;
    if (!m_file) {
        noteError(kDxfStreamMisuse);
        return 0;
    }
    // Reads at an explicit offset, so the descriptor's own position plays no part. A failure
    // leaves m_endOffset where it was and answers 0, as the end does; error() tells the two apart.
    const ssize_t count =
        TEMP_FAILURE_RETRY(::pread(m_file.number(), m_buffer.data(), m_buffer.size(), m_endOffset));
    if (count < 0) noteError(errno);
    m_end = static_cast<size_t>(std::max<ssize_t>(count, 0));
    m_endOffset += static_cast<int64_t>(m_end);
    return m_end;
}

size_t KxDxfReadStream::readAcrossRefill(void* destination, size_t count) {
    size_t done = 0;
    while (done < count && (m_next < m_end || refill() > 0)) {
        const size_t length = std::min(count - done, m_end - m_next);
        std::copy_n(&m_buffer[m_next], length, static_cast<char*>(destination) + done);
        m_next += length;
        done += length;
    }
    return done;
}

int KxDxfReadStream::getShortAcrossRefill() {
    // Two separate statements fix the order: bytes 0x34 and 0x12 give 0x1234. A single byte left
    // at the end is used up, and kEnd answered.
    const int low = getChar();
    const int high = getChar();
    return high == kEnd ? kEnd : high << CHAR_BIT | low;
}

void KxDxfReadStream::skipIf(char wanted) {
    // Refills if need be, since the second half of a line end may lie in the next buffer.
    if ((m_next < m_end || refill() > 0) && m_buffer[m_next] == wanted) ++m_next;
}

char* KxDxfReadStream::getLine(char* line, int length) {
    if (length < 2) return nullptr;
    int used = 0;
    // One place is kept for the terminator: with a length of 4, the line abcd comes as abc and
    // then as d with its newline.
    while (used < length - 1) {
        const int character = getChar();
        if (character == kEnd) {
            // A last line without a line end is still answered, without a newline, but not after
            // an error.
            if (m_error != 0 || used == 0) return nullptr;
            break;
        }
        if (character == '\r' || character == '\n') {
            skipIf(character == '\r' ? '\n' : '\r');
            line[used++] = '\n';
            break;
        }
        line[used++] = static_cast<char>(character);
    }
    line[used] = '\0';
    return line;
}

int KxDxfReadStream::seek(int64_t offset) {
    if (!m_file || offset < 0) {
        noteError(kDxfStreamMisuse);
        return -1;
    }
    const int64_t startOffset = m_endOffset - static_cast<int64_t>(m_end);
    // With 100 bytes buffered up to offset 500, a seek to 450 sets m_next to 50 and needs no read.
    // A seek to 600 empties the buffer, and the next refill starts there.
    if (offset >= startOffset && offset <= m_endOffset) {
        m_next = static_cast<size_t>(offset - startOffset);
    } else {
        m_next = 0;
        m_end = 0;
        m_endOffset = offset;
    }
    return 0;
}

KxDxfWriteStream::KxDxfWriteStream(const char* fileName, int bufferSize)
    : m_bufferSize(bufferSize) {
    open(fileName);
}

int KxDxfWriteStream::open(const char* fileName, bool append) {
    if (m_file || !fileName || m_bufferSize < 0) return kDxfStreamMisuse;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    m_file = platform::Descriptor(::open(fileName, flags, kNewFileMode));
    m_error = m_file ? 0 : errno;
    m_fileName = fileName;
    m_pending.resize(static_cast<size_t>(m_bufferSize));
    m_used = 0;
    return m_error;
}

void KxDxfWriteStream::close() {
    // The destructor closes again, and a flush of a closed stream would be noted as misuse.
    if (m_file) flush();
    // A file system may report that the data could not be stored only when the file is closed.
    const int closeError = m_file.close();
    if (closeError != 0) noteError(closeError);
    m_fileName.clear();
}

void KxDxfWriteStream::noteError(int error) {
    if (m_error == 0) m_error = error;
}

size_t KxDxfWriteStream::flush() {
    // Noting the misuse first also keeps writeOut from using a closed descriptor, as it writes
    // nothing once there is an error.
    if (!m_file) noteError(kDxfStreamMisuse);
    const size_t done = writeOut(m_pending.data(), m_used);
    m_used = 0;
    return m_error == 0 ? done : 0;
}

size_t KxDxfWriteStream::writeOut(const char* bytes, size_t count) {
    size_t done = 0;
    while (m_error == 0 && done < count) {
        const ssize_t written =
            TEMP_FAILURE_RETRY(::write(m_file.number(), bytes + done, count - done));
        // A write that takes no bytes counts as an error, or the loop might never end.
        if (written <= 0) {
            noteError(written < 0 ? errno : EIO);
            break;
        }
        done += static_cast<size_t>(written);
    }
    return done;
}

size_t KxDxfWriteStream::writeThrough(const void* bytes, size_t count) {
    // The bytes are written once the buffer holds m_bufferSize of them; a run of bytes longer
    // than the room goes out behind those that wait, without a copy.
    const auto* source = static_cast<const char*>(bytes);
    // With 7 of 10 bytes used, 3 more fill the buffer and go out at once; 5 more wait after the 7
    // are flushed; 12 more are written directly behind the 7.
    if (count <= m_pending.size() - m_used) {
        // A stream without a buffer has no room to copy into, not even for no bytes.
        if (count > 0) std::memcpy(m_pending.data() + m_used, source, count);
        m_used += count;
        flush();
        return count;
    }
    flush();
    if (count < m_pending.size()) {
        std::memcpy(m_pending.data(), source, count);
        m_used = count;
    } else if (m_file) {
        writeOut(source, count);
    }
    return count;
}

size_t KxDxfWriteStream::putTextChar(char character) {
    if (character == '\n') putByte('\r');
    return putByte(static_cast<uint8_t>(character));
}

size_t KxDxfWriteStream::putText(std::string_view text) {
    size_t count = 0;
    for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        count += write(text.data(), end);
        count += write("\r\n", 2);
        text.remove_prefix(end + 1);
    }
    return count + write(text.data(), text.size());
}

size_t KxDxfWriteStream::printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = kxdbVformat(format, arguments);
    va_end(arguments);
    // The cut comes before putText adds its CRs, so a text with newlines can take more than 399
    // bytes in the file.
    if (text.size() > kPrintfLimit) text.resize(kPrintfLimit);
    return putText(text);
}
