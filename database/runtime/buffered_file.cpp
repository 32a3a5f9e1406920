#include "database/runtime/buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "database/include/fatal_error.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/page_buffer.h"
#include "platform/system/ascii.h"
#include "platform/system/descriptor.h"
#include "platform/system/paths.h"

struct KxAfFile {
    /// What the letters of a mode text ask for.
    struct Mode {
        char kind = '\0';  // 'r', 'w' or 'a'
        bool readable = false;
        bool writable = false;
        bool text = true;
        bool memoryOnly = false;
        int sharingLevel = 0;
    };

    Mode mode;
    std::string name;
    platform::Descriptor descriptor;
    KxAfPageBuffer pages{KxAfPageBuffer::kNoDisk, 0};
    std::int64_t position = 0;
    bool failed = false;
    bool discard = false;
    bool isCharacterDevice = false;
    int drawingVersion = 0;
    int codePageIndex = 0;
};

namespace {

constexpr int kMaxOpenFiles = 227;
constexpr int kReadOnlySharingLevel = 2;
constexpr int kEndOfText = 26;
constexpr int kNoTemporaryFileText = 18483;

int g_openFileCount = 0;

KxAfFile::Mode parseMode(const char* letters) {
    KxAfFile::Mode mode;
    for (; *letters; ++letters) {
        const char letter = *letters;
        if (std::strchr("rwa", letter)) {
            const bool bothWays = letters[1] == '+';
            letters += bothWays;
            mode.kind = letter;
            mode.readable = letter == 'r' || bothWays;
            mode.writable = letter != 'r' || bothWays;
        } else if (letter == 'b') {
            mode.text = false;
        } else if (letter == 't') {
            mode.memoryOnly = true;
        } else if (letter >= '0' && letter <= '3') {
            mode.sharingLevel = letter - '0';
        } else if (!std::strchr("qdhlnps", letter)) {
            kxdb_fatal("!AFOPEN 1 %c\n", letter);
        }
    }
    return mode;
}

/// A written file is readable too, since its pages may have to be fetched again.
int openFlags(const KxAfFile::Mode& mode) {
    if (mode.kind == 'w') return O_RDWR | O_CREAT | O_TRUNC;
    if (mode.kind == 'a') return O_RDWR | O_CREAT;
    return mode.writable ? O_RDWR : O_RDONLY;
}

bool openOnDisk(KxAfFile& file) {
    constexpr mode_t kForEveryone = 0666;
    if (file.mode.writable && file.mode.sharingLevel == kReadOnlySharingLevel) return false;

    // Without O_NONBLOCK, opening a pipe would wait for its other end.
    const int flags = openFlags(file.mode) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    file.descriptor = platform::Descriptor(open(file.name.c_str(), flags, kForEveryone));
    struct stat status {};
    if (!file.descriptor || fstat(file.descriptor.number(), &status) != 0) return false;

    file.isCharacterDevice = S_ISCHR(status.st_mode);
    file.pages = KxAfPageBuffer(file.descriptor.number(), status.st_size);
    if (file.mode.kind == 'a') file.position = status.st_size;
    return S_ISREG(status.st_mode) || file.isCharacterDevice;
}

int readByte(KxAfFile* file) {
    unsigned char byte = 0;
    return afread(&byte, 1, 1, file) == 1 ? byte : EOF;
}

bool writeBytes(KxAfFile* file, std::string_view bytes) {
    if (!file->pages.write(file->position, bytes)) {
        file->failed = true;
        return false;
    }
    file->position += bytes.size();
    return true;
}

/// Answers how many bytes of `text` were written.
std::size_t writeLines(KxAfFile* file, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const bool atLineEnd = text[done] == '\n';
        const std::size_t length =
            atLineEnd ? 1 : std::min(text.find('\n', done), text.size()) - done;
        if (!writeBytes(file, atLineEnd ? "\r\n" : text.substr(done, length))) break;
        done += length;
    }
    return done;
}

int putText(void* target, const char* text, int length) {
    auto* file = static_cast<KxAfFile*>(target);
    if (!file->mode.writable) return 0;
    return afwrite(text, 1, length, file) == static_cast<std::size_t>(length) ? 0 : -1;
}

}  // namespace

bool afislocked(const char* path) {
    const std::string_view name = path;
    const std::string_view extension = platform::extensionOf(name);
    if (!platform::equalNoCase(extension, ".dwg")) return false;
    const std::string lockName =
        std::string(name.substr(0, name.size() - extension.size())) + ".dwk";
    return platform::resolveFile(lockName).has_value();
}

KxAfFile* afopen(const char* name, const char* mode, bool lockCheck) {
    if (!name || g_openFileCount == kMaxOpenFiles) return nullptr;
    if (lockCheck && afislocked(name)) return nullptr;

    auto file = std::make_unique<KxAfFile>();
    file->mode = parseMode(mode);
    file->name = name;
    if (!file->mode.kind) return nullptr;
    if (!file->mode.memoryOnly && !openOnDisk(*file)) return nullptr;
    ++g_openFileCount;
    return file.release();
}

KxAfFile* afopentemp(const char* baseName, bool fatalOnFailure) {
    const std::string name = std::string(baseName) + ".kx$";
    KxAfFile* file = afopen(name.c_str(), "w+bt");
    if (!file && fatalOnFailure) kxdb_fatal(kxdbString(kNoTemporaryFileText), name.c_str());
    return file;
}

int afclose(KxAfFile* file) {
    if (!file) return -1;
    if (file == afconsole()) return 0;

    const std::unique_ptr<KxAfFile> closing(file);
    --g_openFileCount;
    if (!file->discard && !file->pages.afFlushPages()) file->failed = true;
    // A network file system reports a failed write only when a descriptor of the file is closed.
    if (file->descriptor && file->mode.writable) {
        const int twin = dup(file->descriptor.number());
        if (twin >= 0 && close(twin) != 0) file->failed = true;
    }
    return file->failed ? -1 : 0;
}

int afcloseHolder(KxAfFile** holder) {
    return *holder ? afclose(std::exchange(*holder, nullptr)) : 0;
}

int afcloseDeleteHolder(KxAfFile** holder) {
    KxAfFile* file = *holder;
    if (!file) return 0;

    file->discard = true;
    const std::string path = file->descriptor ? file->name : "";
    const bool closed = afcloseHolder(holder) == 0;
    const bool removed = path.empty() || afremove(path.c_str()) == 0;
    return closed && removed ? 0 : -1;
}

std::size_t afread(void* buffer, std::size_t itemSize, std::size_t count, KxAfFile* file) {
    if (!file->mode.readable || itemSize == 0) return 0;

    const std::size_t left = std::max<std::int64_t>(afsize(file) - file->position, 0);
    std::size_t wanted = 0;
    const bool isShort = __builtin_mul_overflow(itemSize, count, &wanted) || wanted > left;
    const std::size_t length = isShort ? left : wanted;
    if (!file->pages.read(file->position, {static_cast<char*>(buffer), length})) {
        file->failed = true;
        return 0;
    }
    file->position += length;
    return isShort ? length / itemSize : count;
}

std::size_t afwrite(const void* buffer, std::size_t itemSize, std::size_t count, KxAfFile* file) {
    if (!file->mode.writable || itemSize == 0 || count == 0) return 0;
    if (file == afconsole()) return std::fwrite(buffer, itemSize, count, stdout);

    const std::string_view bytes(static_cast<const char*>(buffer), itemSize * count);
    if (file->mode.text) return writeLines(file, bytes) / itemSize;
    return writeBytes(file, bytes) ? count : 0;
}

int afseek(KxAfFile* file, std::int64_t offset, int origin) {
    if (file->mode.kind == 'a') return -1;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) {
        file->failed = true;
        return -1;
    }

    std::int64_t base = 0;
    if (origin == SEEK_CUR) base = file->position;
    if (origin == SEEK_END) base = afsize(file);
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
    file->position = target;
    return 0;
}

std::int64_t aftell(const KxAfFile* file) {
    return file->position;
}

std::int64_t afsize(const KxAfFile* file) {
    return file->pages.size();
}

void afrewind(KxAfFile* file) {
    file->failed = false;
    afseek(file, 0, SEEK_SET);
}

int afgetc(KxAfFile* file) {
    const int byte = readByte(file);
    if (!file->mode.text) return byte;

    if (byte == kEndOfText) {
        afungetc(file);
        return EOF;
    }
    if (byte != '\r' && byte != '\n') return byte;

    const int partner = byte == '\r' ? '\n' : '\r';
    const int following = readByte(file);
    if (following != partner && following != EOF) afungetc(file);
    return '\n';
}

int afungetc(KxAfFile* file) {
    if (file->position == 0) return -1;
    --file->position;
    return 0;
}

char* afgets(char* buffer, int length, KxAfFile* file) {
    if (length < 1) return nullptr;

    int count = 0;
    int character = 0;
    while (count < length - 1 && character != '\n') {
        character = afgetc(file);
        if (character == EOF) break;
        buffer[count++] = static_cast<char>(character);
    }
    buffer[count] = '\0';
    return count == 0 && character == EOF ? nullptr : buffer;
}

int afputs(const char* text, KxAfFile* file) {
    return putText(file, text, std::strlen(text));
}

int afprintf(KxAfFile* file, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int count = fmtout(putText, file, format, arguments);
    va_end(arguments);
    return count;
}

int aferror(const KxAfFile* file) {
    return file->failed;
}

const char* afname(const KxAfFile* file) {
    return file && !file->name.empty() ? file->name.c_str() : nullptr;
}

void afgetname(const KxAfFile* file, char* buffer) {
    std::strcpy(buffer, file->name.c_str());
}

bool afischardev(const KxAfFile* file) {
    return file && file->isCharacterDevice;
}

int afremove(const char* path) {
    if (unlink(path) == 0) return 0;
    if (errno != EACCES || chmod(path, S_IRUSR | S_IWUSR) != 0) return -1;
    return unlink(path);
}

int afdwgversion(const KxAfFile* file) {
    return file->drawingVersion;
}

void afsetdwgversion(KxAfFile* file, int version) {
    file->drawingVersion = version;
}

int afcodepage(const KxAfFile* file) {
    return file->codePageIndex;
}

void afsetcodepage(KxAfFile* file, int codePageIndex) {
    file->codePageIndex = codePageIndex;
}

KxAfFile* afconsole() {
    static KxAfFile console = [] {
        KxAfFile file;
        file.mode = parseMode("a");
        file.isCharacterDevice = true;
        return file;
    }();
    return &console;
}
