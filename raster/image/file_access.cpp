#include "raster/image/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/files.h"

namespace {

constexpr mode_t kNewFilePermissions = 0644;

/// A file written by path goes to a new file beside it, which takes the path's place when it is
/// closed whole; else the old file stays as it was.
class ReplacedWrite {
public:
    /// The file to write in the path's place, or null when none can be made.
    const std::string* begin(const std::string& path) {
        m_replacement = std::make_unique<platform::FileReplacement>(path);
        m_isWhole = true;
        m_closedWhole = false;
        if (!m_replacement->error()) return &m_replacement->path();
        m_replacement.reset();
        return nullptr;
    }

    void giveUp() { m_replacement.reset(); }
    void noteFailure() { m_isWhole = false; }

    /// After the written file was closed. A close that suspends a file also ends its
    /// replacement: it is reopened where it lies.
    void finish() {
        if (!m_replacement) return;
        m_closedWhole = m_isWhole && !m_replacement->commit();
        m_replacement.reset();
    }

    bool closedWhole() const { return m_closedWhole; }

private:
    std::unique_ptr<platform::FileReplacement> m_replacement;
    /// Whether every write and close of the replacement succeeded.
    bool m_isWhole = true;
    bool m_closedWhole = true;
};

/// "io", "win32io" and "ntio": a POSIX file descriptor.
class DescriptorFileAccess final : public LmFileAccess {
public:
    /// `anyNonZeroModeWrites`: every mode but 0 creates the file; otherwise only 1 and 3 do.
    /// `sizeFromFileStart`: size answers the file's length, not the length past the base.
    DescriptorFileAccess(bool anyNonZeroModeWrites, bool sizeFromFileStart)
        : m_anyNonZeroModeWrites(anyNonZeroModeWrites), m_sizeFromFileStart(sizeFromFileStart) {}

    ~DescriptorFileAccess() override { close(); }

    void attach(const LmSystemFile& file) override {
        close();
        m_descriptor = file.descriptor;
        m_owned = false;
        const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
        m_base = position < 0 ? 0 : position;
    }

    int32_t open(int32_t mode) override {
        if (writes(effectiveMode(mode))) return openReplacement();
        return openPath(m_path, O_RDONLY);
    }

    /// A file written before the suspend is opened again without truncating what it holds.
    int32_t reopen() override { return openPath(m_path, writes(m_mode) ? O_RDWR : O_RDONLY); }

    /// "ntio" answers the file's length from its start, whatever the base.
    int64_t size() override {
        if (!m_sizeFromFileStart) return LmFileAccess::size();
        struct stat status {};
        if (!isOpen() || ::fstat(m_descriptor, &status) != 0) return 0;
        return status.st_size;
    }

    int32_t read(void* buffer, int32_t count) override {
        return transfer(count, [&](size_t done, size_t left) {
            return ::read(m_descriptor, static_cast<char*>(buffer) + done, left);
        });
    }

    int32_t write(const void* data, int32_t count) override {
        const int32_t written = transfer(count, [&](size_t done, size_t left) {
            return ::write(m_descriptor, static_cast<const char*>(data) + done, left);
        });
        if (written != count) m_write.noteFailure();
        return written;
    }

    int64_t seek(int64_t offset, int32_t from) override {
        const int whence = from == kLmSeekEnd       ? SEEK_END
                           : from == kLmSeekCurrent ? SEEK_CUR
                                                    : SEEK_SET;
        const int64_t target = from == kLmSeekStart ? offset + m_base : offset;
        if (!isOpen() || (from == kLmSeekStart && target < 0)) return -1 - m_base;
        return ::lseek(m_descriptor, static_cast<off_t>(target), whence) - m_base;
    }

    /// An attached descriptor stays in use: only one opened by path is closed and forgotten.
    void close() override {
        if (!isOpen() || !m_owned) return;
        if (::close(m_descriptor) != 0) m_write.noteFailure();
        m_descriptor = -1;
        m_write.finish();
    }

    void abandon() override { m_write.noteFailure(); }
    int32_t closedWhole() const override { return m_write.closedWhole() ? 1 : 0; }

protected:
    bool isOpen() const override { return m_descriptor >= 0; }

private:
    /// A new file beside the path, which takes the path's place when it is closed whole.
    int32_t openReplacement() {
        if (isOpen() || !m_hasPath) return openPath(m_path, O_RDWR);
        const std::string* replacement = m_write.begin(m_path);
        if (replacement && openPath(*replacement, O_RDWR)) return 1;
        m_write.giveUp();
        return 0;
    }

    int32_t openPath(const std::string& path, int flags) {
        if (isOpen()) return seek(0, kLmSeekStart) >= 0 ? 1 : 0;
        if (!m_hasPath) return 0;
        do {
            m_descriptor = ::open(path.c_str(), flags | O_CLOEXEC, kNewFilePermissions);
        } while (m_descriptor < 0 && errno == EINTR);
        if (m_descriptor < 0) return 0;
        m_owned = true;
        m_base = 0;
        return 1;
    }

    bool writes(int32_t mode) const {
        constexpr int32_t kReadWriteMode = 3;
        if (m_anyNonZeroModeWrites) return mode != kLmModeRead;
        return mode == kLmModeWrite || mode == kReadWriteMode;
    }

    /// Repeats a system call until `count` bytes moved, the end came or it failed.
    template <class Call>
    int32_t transfer(int32_t count, Call call) {
        if (!isOpen() || count < 0) return -1;
        size_t done = 0;
        while (done < static_cast<size_t>(count)) {
            const ssize_t moved = call(done, static_cast<size_t>(count) - done);
            if (moved < 0 && errno == EINTR) continue;
            if (moved < 0) return done > 0 ? static_cast<int32_t>(done) : -1;
            if (moved == 0) break;
            done += static_cast<size_t>(moved);
        }
        return static_cast<int32_t>(done);
    }

    bool m_anyNonZeroModeWrites;
    bool m_sizeFromFileStart;
    int m_descriptor = -1;
    ReplacedWrite m_write;
};

/// "stdio": a C stream.
class StreamFileAccess final : public LmFileAccess {
public:
    ~StreamFileAccess() override { close(); }

    void attach(const LmSystemFile& file) override {
        close();
        m_stream = file.stream;
        m_owned = false;
        const long position = m_stream ? std::ftell(m_stream) : -1;
        m_base = position < 0 ? 0 : position;
    }

    int32_t open(int32_t mode) override {
        if (effectiveMode(mode) != kLmModeRead) return openReplacement();
        return openPath(m_path, "rbe");
    }

    /// A file written before the suspend is opened again without truncating what it holds.
    int32_t reopen() override { return openPath(m_path, m_mode != kLmModeRead ? "r+be" : "rbe"); }

    int32_t read(void* buffer, int32_t count) override {
        if (!isOpen() || count < 0) return -1;
        return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), m_stream));
    }

    int32_t write(const void* data, int32_t count) override {
        if (!isOpen() || count < 0) return -1;
        const size_t written = std::fwrite(data, 1, static_cast<size_t>(count), m_stream);
        if (written != static_cast<size_t>(count)) m_write.noteFailure();
        return static_cast<int32_t>(written);
    }

    int64_t seek(int64_t offset, int32_t from) override {
        const int whence = from == kLmSeekEnd       ? SEEK_END
                           : from == kLmSeekCurrent ? SEEK_CUR
                                                    : SEEK_SET;
        const int64_t target = from == kLmSeekStart ? offset + m_base : offset;
        if (!isOpen() || (from == kLmSeekStart && target < 0)) return -1 - m_base;
        if (::fseeko(m_stream, static_cast<off_t>(target), whence) != 0) return -1 - m_base;
        return ::ftello(m_stream) - m_base;
    }

    /// An attached stream stays in use: only one opened by path is closed and forgotten.
    void close() override {
        if (!isOpen() || !m_owned) return;
        if (std::fclose(m_stream) != 0) m_write.noteFailure();
        m_stream = nullptr;
        m_write.finish();
    }

    void abandon() override { m_write.noteFailure(); }
    int32_t closedWhole() const override { return m_write.closedWhole() ? 1 : 0; }

    int32_t getc() override {
        if (!isOpen()) return -1;
        const int byte = std::getc(m_stream);
        return byte == EOF ? -1 : byte;
    }

protected:
    bool isOpen() const override { return m_stream != nullptr; }

private:
    /// A new file beside the path, which takes the path's place when it is closed whole.
    int32_t openReplacement() {
        if (isOpen() || !m_hasPath) return openPath(m_path, "r+be");
        const std::string* replacement = m_write.begin(m_path);
        if (replacement && openPath(*replacement, "w+be")) return 1;
        m_write.giveUp();
        return 0;
    }

    int32_t openPath(const std::string& path, const char* streamMode) {
        if (isOpen()) return seek(0, kLmSeekStart) >= 0 ? 1 : 0;
        if (!m_hasPath) return 0;
        m_stream = std::fopen(path.c_str(), streamMode);
        if (!m_stream) return 0;
        m_owned = true;
        const long position = std::ftell(m_stream);
        m_base = position < 0 ? 0 : position;
        return 1;
    }

    std::FILE* m_stream = nullptr;
    ReplacedWrite m_write;
};

/// "null": counts the bytes that pass and touches no file.
class CountingFileAccess final : public LmFileAccess {
public:
    CountingFileAccess() {
        m_path = kLmNullFileAccessPath;
        m_hasPath = true;
    }

    void setPath(const char*) override {}
    void attach(const LmSystemFile&) override { m_base = m_position; }

    int32_t open(int32_t) override {
        m_position = 0;
        return 1;
    }

    int32_t read(void*, int32_t count) override { return advance(count); }
    int32_t write(const void*, int32_t count) override { return advance(count); }

    int64_t seek(int64_t offset, int32_t from) override {
        if (from == kLmSeekStart) m_position = m_base + offset;
        if (from == kLmSeekCurrent) m_position += offset;
        return m_position - m_base;
    }

    int32_t resume() override { return 1; }
    void suspend() override {}
    void close() override {}
    int64_t tell() override { return m_position - m_base; }
    int64_t size() override { return m_position; }
    int32_t getc() override { return 0; }

protected:
    bool isOpen() const override { return true; }

private:
    int32_t advance(int32_t count) {
        m_position += count;
        return count;
    }

    int64_t m_position = 0;
};

/// "oleio": structured-storage files have no counterpart here, so nothing opens.
class StorageFileAccess final : public LmFileAccess {
public:
    void attach(const LmSystemFile&) override {}
    int32_t open(int32_t) override { return 0; }
    int32_t read(void*, int32_t) override { return -1; }
    int32_t write(const void*, int32_t) override { return -1; }
    int64_t seek(int64_t, int32_t) override { return -1; }
    void close() override {}
    int64_t size() override { return 0; }

protected:
    bool isOpen() const override { return false; }
};

}  // namespace

void LmFileAccess::setPath(const char* path) {
    m_hasPath = path != nullptr;
    m_path = path ? path : "";
    m_owned = true;
}

void LmFileAccess::setMode(int32_t mode, int32_t keepOpen) {
    m_mode = mode;
    m_keepOpen = keepOpen != 0 && mode == kLmModeRead && !isOpen() && m_hasPath;
}

int32_t LmFileAccess::resume() {
    if (m_keepOpen) return 1;
    if (!reopen()) return 0;
    return seek(m_savedPosition, kLmSeekStart) == m_savedPosition ? 1 : 0;
}

void LmFileAccess::suspend() {
    if (m_keepOpen || !isOpen()) return;
    m_savedPosition = seek(0, kLmSeekCurrent);
    close();
}

int64_t LmFileAccess::tell() {
    return seek(0, kLmSeekCurrent);
}

int64_t LmFileAccess::size() {
    const int64_t here = tell();
    const int64_t end = seek(0, kLmSeekEnd);
    seek(here, kLmSeekStart);
    return end;
}

int32_t LmFileAccess::getc() {
    uint8_t byte = 0;
    return read(&byte, 1) == 1 ? byte : -1;
}

LmFileAccess* newLmFileAccess(const char* name) {
    const std::string chosen = name ? name : "win32io";
    if (chosen == "null") return new CountingFileAccess;
    if (chosen == "stdio") return new StreamFileAccess;
    if (chosen == "io") return new DescriptorFileAccess(false, false);
    if (chosen == "oleio") return new StorageFileAccess;
    if (chosen == "win32io") return new DescriptorFileAccess(false, false);
    if (chosen == "ntio") return new DescriptorFileAccess(true, true);
    return nullptr;
}
