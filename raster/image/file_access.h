#pragma once

// The byte stream through which file descriptors and file services read and write image files: a
// path or an already open system file, a mode, and a base offset from which every position
// counts. A stream opened by path can be suspended (closed) between uses and resumed where it
// left off.
//
// The back-ends, by name: "io", "ntio" and "win32io" over a POSIX file descriptor, "stdio" over a
// C stream, "null" that counts bytes and touches no file, and "oleio", whose structured-storage
// files do not exist here: it opens nothing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

/// An open system file that a back-end can attach to: a descriptor for the POSIX back-ends, a
/// stream for "stdio". An attached file is never closed by the back-end.
struct LmSystemFile {
    int descriptor = -1;
    std::FILE* stream = nullptr;
};

/// The seek origins.
enum LmSeekFrom : int32_t { kLmSeekStart = 0, kLmSeekCurrent = 1, kLmSeekEnd = 2 };

/// The mode that descriptors pass for reading, and for writing.
inline constexpr int32_t kLmModeRead = 0;
inline constexpr int32_t kLmModeWrite = 1;
/// Open's argument that keeps the stored mode.
inline constexpr int32_t kLmModeStored = -1;

class LmFileAccess {
public:
    LmFileAccess() = default;
    LmFileAccess(const LmFileAccess&) = delete;
    LmFileAccess& operator=(const LmFileAccess&) = delete;
    /// Closes the system file when it is owned.
    virtual ~LmFileAccess() = default;

    int32_t& useCount() { return m_useCount; }

    /// Forgets an earlier path; the file opened by path is owned.
    virtual void setPath(const char* path);
    /// Uses an open file, not owned; its position now is the base.
    virtual void attach(const LmSystemFile& file) = 0;
    void setBase(int64_t offset) { m_base = offset; }
    /// Keep-open is set only for reading (mode 0) by path while nothing is open.
    void setMode(int32_t mode, int32_t keepOpen);
    /// Opens the path in `mode` (kLmModeStored: the stored one) when nothing is open, or seeks to
    /// 0 when something is. Non-zero when open.
    virtual int32_t open(int32_t mode) = 0;
    /// Reopens after suspend and returns to the saved position; non-zero on success.
    virtual int32_t resume();
    /// The bytes read; fewer at the end, -1 on a failed system call.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    virtual int32_t write(const void* data, int32_t count) = 0;
    /// The new position from the base; with kLmSeekStart the base is added to the offset.
    virtual int64_t seek(int64_t offset, int32_t from) = 0;
    /// Saves the position and closes, unless keep-open is set or nothing is open.
    virtual void suspend();
    /// Closes an owned system file and forgets it. A file written by path is written beside it and
    /// takes its place here, when every write reached it; else the old file stays as it was.
    virtual void close() = 0;
    /// Makes the next close leave the old file as it was: what was written is not whole.
    virtual void abandon() {}
    /// 1 when the last close put what was written in the path's place, or had nothing to put.
    virtual int32_t closedWhole() const { return 1; }
    virtual int64_t tell();
    /// The position of the end.
    virtual int64_t size();
    /// The next byte, or -1 at the end or on failure.
    virtual int32_t getc();
    /// Null without a path.
    virtual const char* path() const { return m_hasPath ? m_path.c_str() : nullptr; }
    int32_t mode() const { return m_mode; }

    /// Reads exactly `count` bytes at `offset`; false when fewer are there.
    bool readAt(int64_t offset, void* buffer, int32_t count) {
        if (offset < 0 || count < 0) return false;
        if (seek(offset, kLmSeekStart) != offset) return false;
        return read(buffer, count) == count;
    }

protected:
    virtual bool isOpen() const = 0;
    /// Opens the path again in the stored mode for resume. Opening for writing would truncate the
    /// file and lose what was written before the suspend, so the back-ends that write reopen a
    /// written file as it stands.
    virtual int32_t reopen() { return open(kLmModeStored); }
    int32_t effectiveMode(int32_t mode) const { return mode < 0 ? m_mode : mode; }

    int32_t m_useCount = 0;
    std::string m_path;
    bool m_hasPath = false;
    int32_t m_mode = kLmModeRead;
    bool m_owned = false;
    bool m_keepOpen = false;
    int64_t m_base = 0;
    int64_t m_savedPosition = 0;
};

/// A new back-end by name (null: "win32io"), owned by the caller; null for a name that is not one
/// of "null", "stdio", "io", "oleio", "win32io" and "ntio".
LmFileAccess* newLmFileAccess(const char* name);

/// The text that the counting back-end answers as its path.
inline constexpr char kLmNullFileAccessPath[] = "null";
