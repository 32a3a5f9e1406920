#pragma once

// The buffered streams through which DXF files are read and written. Neither reports anything:
// a failure shows as a short result, and error() keeps the first one, except that the failure of
// a read stream's close replaces it.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/descriptor.h"

inline constexpr int kDxfStreamBufferSize = 1 << 16;

/// As an error: the stream was used while it was not open, or opened twice.
inline constexpr int kDxfStreamMisuse = -1;

class KxDxfReadStream {
public:
    static constexpr int kEnd = -1;

    explicit KxDxfReadStream(platform::Descriptor file, int bufferSize = kDxfStreamBufferSize);
    explicit KxDxfReadStream(const char* fileName, int bufferSize = kDxfStreamBufferSize);

    /// Reads the file from its start. Answers 0, or -1 when one is open already or it is none.
    int open(platform::Descriptor file);
    void close();

    /// 0, an `errno` value or kDxfStreamMisuse.
    int error() const { return m_error; }

    /// Answers the number of bytes read, which is smaller at the end.
    size_t read(void* destination, size_t count) {
        if (m_end - m_next < count) return readAcrossRefill(destination, count);
        std::memcpy(destination, m_buffer.data() + m_next, count);
        m_next += count;
        return count;
    }

    /// The next byte, or kEnd.
    int getChar() {
        if (m_next == m_end && refill() == 0) return kEnd;
        return static_cast<unsigned char>(m_buffer[m_next++]);
    }

    /// The next two bytes, the low one first, or kEnd.
    int getShort() {
        if (m_end - m_next < 2) return getShortAcrossRefill();
        const int low = static_cast<unsigned char>(m_buffer[m_next]);
        const int high = static_cast<unsigned char>(m_buffer[m_next + 1]);
        m_next += 2;
        return high << CHAR_BIT | low;
    }

    /// Reads a line that ends in CR, LF or both in either order, and stores that as one newline.
    /// What does not fit in `length` with the terminator stays for the next call. Null at the end.
    char* getLine(char* line, int length);

    /// The quick way to a line that lies whole in the buffer and is shorter than `limit`: without
    /// its end, and valid until the next read. For any other line, false, and nothing is read.
    bool takeBufferedLine(std::string_view& line, size_t limit) {
        const char* const first = m_buffer.data() + m_next;
        const size_t room = std::min(m_end - m_next, limit);
        const size_t length = lineLength(first, room);
        if (length + 1 >= room) return false;
        m_next += length + lineEndLength(first + length);
        line = {first, length};
        return true;
    }
    /// The quick way to a text that ends in a NUL within the buffer: its bytes before the NUL,
    /// valid until the next read, and the stream behind the NUL. For a text whose end is not in
    /// the buffer, false, and nothing is read.
    bool takeBufferedText(std::string_view& text) {
        const char* const first = m_buffer.data() + m_next;
        const auto* terminator = static_cast<const char*>(std::memchr(first, '\0', m_end - m_next));
        if (!terminator) return false;
        text = {first, static_cast<size_t>(terminator - first)};
        m_next += text.size() + 1;
        return true;
    }
    /// The bytes that the buffer holds from where the stream stands: a read of no more than these
    /// does not fill the buffer again.
    size_t bufferedCount() const { return m_end - m_next; }
    /// Those bytes themselves, valid until the next read.
    std::string_view bufferedBytes() const { return {m_buffer.data() + m_next, m_end - m_next}; }
    /// Steps over the first `count` of those bytes, which must be no more than there are.
    void skipBuffered(size_t count) { m_next += count; }
    /// Answers 0 or -1.
    int seek(int64_t offset);
    int64_t tell() const { return m_endOffset - static_cast<int64_t>(m_end - m_next); }

    /// Replaces what the buffer holds by the next bytes of the file, and answers their number.
    size_t refill();

    /// Where a line ends: at its first CR or LF, whichever comes first, or at `room`.
    static size_t lineLength(const char* first, size_t room) {
        const auto lineEnds = [](uint64_t word) {
            return bytesEqual(word, '\n') | bytesEqual(word, '\r');
        };
        const auto isLineEnd = [](char byte) { return byte == '\n' || byte == '\r'; };
        return firstMarkedByte(first, room, lineEnds, isLineEnd);
    }
    /// Where a binary text ends: at its first NUL, or at `room`.
    static size_t textLength(const char* first, size_t room) {
        const auto nuls = [](uint64_t word) { return bytesEqual(word, '\0'); };
        const auto isNul = [](char byte) { return byte == '\0'; };
        return firstMarkedByte(first, room, nuls, isNul);
    }
    /// The place of the first byte that `isMarked` takes, or `room`. The texts of a DXF file are a
    /// few bytes long, so a word of them is looked at in one go: `wordMarks` sets the high bit of
    /// that byte in the word, and no bit below it; bits above it may be set too, so that any bit
    /// set says that the word holds one.
    template <class WordMarks, class ByteTest>
    static size_t firstMarkedByte(const char* first, size_t room, WordMarks wordMarks,
                                  ByteTest isMarked) {
        size_t at = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; at + sizeof(uint64_t) <= room; at += sizeof(uint64_t)) {
                uint64_t word = 0;
                std::memcpy(&word, first + at, sizeof word);
                const uint64_t marks = wordMarks(word);
                if (marks != 0) return at + std::countr_zero(marks) / CHAR_BIT;
            }
        }
        while (at < room && !isMarked(first[at])) ++at;
        return at;
    }
    /// The high bit of the first byte of the word that equals `wanted` is set, and no bit below
    /// it; bits above it may be set too.
    static uint64_t bytesEqual(uint64_t word, char wanted) {
        constexpr uint64_t kLowBits = 0x0101010101010101;
        constexpr uint64_t kHighBits = 0x8080808080808080;
        const uint64_t zeroWhereEqual = word ^ (kLowBits * static_cast<unsigned char>(wanted));
        return (zeroWhereEqual - kLowBits) & ~zeroWhereEqual & kHighBits;
    }
    /// The bytes of the line end at `end`, a CR or an LF: two where the other of the two follows.
    /// The byte after it must be readable.
    static size_t lineEndLength(const char* end) {
        // The one of CR and LF that is not `end`'s: the two differ in these bits alone.
        constexpr char kLineEndsApart = '\r' ^ '\n';
        const bool endsInPair = end[1] == static_cast<char>(end[0] ^ kLineEndsApart);
        return endsInPair ? 2 : 1;
    }

private:
    size_t readAcrossRefill(void* destination, size_t count);
    int getShortAcrossRefill();
    void noteError(int error);
    void skipIf(char wanted);

    platform::Descriptor m_file;
    int m_bufferSize;
    int m_error = kDxfStreamMisuse;
    std::vector<char> m_buffer;
    size_t m_next = 0;
    size_t m_end = 0;
    int64_t m_endOffset = 0;  ///< Where in the file the buffer's bytes end.
};

/// Every put answers the number of bytes that it was given. Look at error() after close().
class KxDxfWriteStream {
public:
    /// Creates the file, or empties it. With a null name the stream stays closed.
    explicit KxDxfWriteStream(const char* fileName, int bufferSize = kDxfStreamBufferSize);
    ~KxDxfWriteStream() { close(); }

    /// Answers 0 or the error.
    int open(const char* fileName, bool append = false);
    void close();

    /// 0, an `errno` value or kDxfStreamMisuse.
    int error() const { return m_error; }
    const std::string& fileName() const { return m_fileName; }

    /// Numbers are little-endian.
    size_t putByte(uint8_t value) { return write(&value, sizeof value); }
    size_t putShort(int16_t value) { return write(&value, sizeof value); }
    size_t putLong(int32_t value) { return write(&value, sizeof value); }
    size_t putDouble(double value) { return write(&value, sizeof value); }
    size_t write(const void* bytes, size_t count) {
        if (count < m_pending.size() - m_used) {
            std::memcpy(m_pending.data() + m_used, bytes, count);
            m_used += count;
            return count;
        }
        return writeThrough(bytes, count);
    }

    /// These put a CR before each newline, which putText and printf count.
    size_t putTextChar(char character);
    size_t putText(std::string_view text);

    /// Formats as fmtout does, and writes at most the first 399 characters of the result.
    size_t printf(const char* format, ...);

    /// Answers the number of bytes written; 0 after a failure.
    size_t flush();

private:
    void noteError(int error);
    /// The write that fills the buffer, or goes past it.
    size_t writeThrough(const void* bytes, size_t count);
    /// Answers the number of bytes written; stops at the first failure.
    size_t writeOut(const char* bytes, size_t count);

    platform::Descriptor m_file;
    int m_bufferSize;
    int m_error = kDxfStreamMisuse;
    /// Holds m_bufferSize bytes once open; the first m_used of them wait to be written.
    std::vector<char> m_pending;
    size_t m_used = 0;
    std::string m_fileName;
};
