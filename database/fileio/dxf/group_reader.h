#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "database/include/dxf_codes.h"
#include "database/runtime/dxf_streams.h"

/// What a binary DXF file starts with.
inline constexpr std::string_view kBinaryDxfSentinel{"Tessary Binary DXF\r\n\x1A\0", 22};

/// The text of the group that was read last. The reader hands it over as the bytes where they lie,
/// in its buffer or in a text of its own, and keeps a copy of them before it moves them; whoever
/// asks for a string or a copy of the group gets a string of its own.
class KxDbDxfGroupText {
public:
    KxDbDxfGroupText() = default;
    /// A copy keeps its own bytes, whatever the reader does next.
    KxDbDxfGroupText(const KxDbDxfGroupText& other) : m_kept(other.view()), m_isKept(true) {}
    KxDbDxfGroupText& operator=(const KxDbDxfGroupText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    KxDbDxfGroupText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    /// Views bytes that stay where they are until `keep` is called.
    void view(std::string_view bytes) {
        m_view = bytes;
        m_isKept = false;
    }
    /// Copies the bytes viewed into a string of its own.
    void keep() const {
        if (m_isKept) return;
        m_kept.assign(m_view);
        m_isKept = true;
    }

    std::string_view view() const { return m_isKept ? std::string_view(m_kept) : m_view; }
    operator std::string_view() const { return view(); }
    const std::string& kept() const {
        keep();
        return m_kept;
    }
    /// The text as a string that may be changed in place.
    std::string& kept() {
        keep();
        return m_kept;
    }
    operator const std::string&() const { return kept(); }
    operator std::string&() { return kept(); }

    const char* c_str() const { return kept().c_str(); }
    const char* data() const { return view().data(); }
    size_t size() const { return view().size(); }
    bool empty() const { return view().empty(); }
    char operator[](size_t at) const { return view()[at]; }
    bool starts_with(char first) const { return view().starts_with(first); }
    bool starts_with(std::string_view first) const { return view().starts_with(first); }
    /// As a string's, a string of its own.
    std::string substr(size_t at, size_t count = std::string_view::npos) const {
        return std::string(view().substr(at, count));
    }

    friend bool operator==(const KxDbDxfGroupText& text, std::string_view other) {
        return text.view() == other;
    }

private:
    void assign(std::string_view text) {
        m_kept.assign(text);
        m_isKept = true;
    }

    std::string_view m_view;
    mutable std::string m_kept;
    mutable bool m_isKept = true;
};

/// The group that was read last. A read fills the one slot that the code stands for.
struct KxDbDxfGroup {
    bool is(int otherCode, std::string_view otherText) const {
        return code == otherCode && text == otherText;
    }
    /// Whether this is the group 0 of that text, such as "ENDSEC".
    bool begins(std::string_view type) const { return is(KxDb::kDxfObjectType, type); }

    int32_t code = KxDb::kDxfNoItem;
    KxDbDxfGroupText text;  ///< Also the bytes of a chunk in a binary file.
    double x = 0;
    double y = 0;
    double z = 0;      ///< Also every other real.
    double angle = 0;  ///< In radians.
    int32_t shortValue = 0;
    int32_t longValue = 0;

private:
    friend class KxDbDxfReaderOps;
    /// Where the reader puts the real or the integer that a group of its kind does not have.
    double m_noReal = 0;
    int32_t m_noInteger = 0;
};

/// Cuts a DXF file, text or binary, into groups. It keeps the groups of the object at hand, so
/// that looking ahead and coming back costs no second parse.
class KxDbDxfReaderOps {
public:
    struct Position {
        int64_t offset = 0;
        int64_t counter = 0;  ///< Two for each group: in a text file, the line.
    };
    enum PeekResult { kPeekFailed = -1, kAbsent = 0, kPresent = 1 };

    /// The stream must stand at its start.
    explicit KxDbDxfReaderOps(KxDxfReadStream& stream);

    /// False at the end of the file, and for a group that is not valid.
    bool readGroup();
    /// Has the next read deliver the last group again.
    void unreadGroup() {
        --m_next;
        m_lastReadFailed = false;
    }
    /// Looks for a code among the groups before the next object or extended data. The group, if
    /// found, becomes the current one, but the position stays.
    PeekResult peekGroupCode(int code);

    Position tell() const { return m_next == 0 ? m_windowStart : m_window[m_next - 1].end; }
    void seek(const Position& position);

    /// Tell the host where the reader stands, after an error and after a warning.
    void reportPosition() const;
    void reportWarningPosition() const;

    bool isBinary() const { return m_isBinary; }
    /// The bytes of the current group, which is a chunk. False for a bad hexadecimal digit.
    bool chunkBytes(std::string& bytes) const;

    /// True the first time that a kind of thing is met in this file, so that what is said of it
    /// is said once.
    bool isFirstOfKind(std::string_view kind) { return m_kindsMet.emplace(kind).second; }

    KxDbDxfGroup group;
    int codePage;  ///< Of the file's texts.

private:
    /// A skipped group is of a range that the format gives a type, and that nothing here reads.
    enum class Slot : uint8_t { kRefused, kText, kX, kY, kZ, kAngle, kShort, kLong, kSkipped };
    /// How a binary file stores the value of a skipped group.
    enum class SkippedValue : uint8_t { kText, kByte, kInt16, kInt32, kInt64, kReal };
    struct Token {
        /// The text, which is `ownText` or else `bufferedText`.
        std::string_view text() const { return isOwned ? std::string_view(ownText) : bufferedText; }
        void takeBuffered(std::string_view bytes) {
            bufferedText = bytes;
            isOwned = false;
        }
        /// The text to be written in place.
        std::string& owned() {
            isOwned = true;
            return ownText;
        }

        int32_t code = 0;
        Slot slot = Slot::kRefused;
        bool isOwned = true;
        int32_t integer = 0;
        double real = 0;
        /// A text as it lies in the stream's buffer; it is copied to `ownText` before the buffer
        /// is filled again.
        std::string_view bufferedText;
        std::string ownText;
        Position end;
    };
    static constexpr int kMaxTextLength = 2050;
    /// A binary file's text keeps room for its NUL.
    static constexpr size_t kMaxBinaryTextLength = kMaxTextLength - 1;

    static constexpr Slot slotOfClass(int code);
    static Slot slotOf(int code);
    static SkippedValue skippedValueOf(int code);
    bool parseNext();
    /// Parses ahead into the window, up to the next group 0, the groups of the object at hand
    /// that lie whole in the stream's buffer and that the buffered road takes; whatever it does
    /// not take is left where it lies for the next parse. A read then hands over what was parsed.
    void parseBufferedObject();
    /// What `readGroup` does where no parsed group waits in the window.
    bool readParsedGroup();
    bool parseToken(Token& token);
    void noteSkipped(int code);
    void deliver(const Token& token);
    void restartWindow(const Position& start);
    /// Copies the texts of the window that lie in the stream's buffer, which a read may fill again.
    void ownWindowTexts();
    /// The same where the stream has fewer than `count` bytes buffered.
    void ownWindowTextsIfNearEnd(size_t count);
    /// The token's own text, to be written in place. Where the group's text lies there, the
    /// group keeps a copy first.
    std::string& textToWrite(Token& token) const;
    Position reportedPosition() const;

    bool readLine(std::string_view& line);
    bool parseBufferedText(Token& token);
    bool parseText(Token& token);
    bool decodeText(std::string_view line, bool isBuffered, Token& token) const;
    bool parseBufferedBinary(Token& token);
    /// Takes the group that starts at `first`, of the `size` bytes that the buffer holds there,
    /// into the token where the buffered road reads it: the place behind it. Null for any other
    /// group, and the token is left as it was.
    const char* takeBufferedBinary(const char* first, size_t size, Token& token) const;
    bool parseBinary(Token& token);
    bool readBinaryText(Token& token);
    bool readBinaryTextAcrossRefill(std::string& text, bool& isCut);
    bool skipBinaryValue(int code);

    KxDxfReadStream& m_stream;
    bool m_isBinary = false;
    bool m_hasTwoByteCodes = false;
    int64_t m_counter = 0;
    bool m_hasFailed = false;  ///< The stream stands behind a group that could not be read.
    /// The last read found no group, so an error lies where the stream stands. A read that looked
    /// ahead and came back leaves the error where the reader stands.
    bool m_lastReadFailed = false;

    /// Only the first m_used count; the rest keep their memory. A text of theirs lies in the
    /// stream's buffer until that is filled again.
    std::vector<Token> m_window;
    size_t m_used = 0;
    size_t m_next = 0;
    /// The last token of the window is a group 0: the next one starts the next object's window.
    bool m_windowEndsObject = false;
    Position m_windowStart;
    char m_line[kMaxTextLength + 1];
    std::unordered_set<std::string> m_kindsMet;
};

/// Whether the stream holds a binary DXF file. Leaves it at the first group.
bool kxdbDxfIsBinary(KxDxfReadStream& stream, bool& hasTwoByteCodes);

/// Turns a to z into capitals, and nothing else.
void kxdbAsciiUpper(std::string& text);
/// The same for a group's text, which is copied only where it holds a small letter.
void kxdbAsciiUpper(KxDbDxfGroupText& text);
