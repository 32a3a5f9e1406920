#pragma once

// The colour-space library object `csRep`: the raster library's error sink and its out-of-memory
// handler. Every message of the library reaches the host through `report`.

#include <cstddef>
#include <cstdint>

/// Shows a report's text; answers non-zero to go on, 0 to end the process through the fatal path.
using CsPrintCallback = std::int32_t (*)(const char* text);
/// Asked when memory runs out; answers non-zero when it freed memory, so that the allocation is
/// tried again.
using CsMemoryCallback = std::int32_t (*)(std::size_t bytes);
/// Ends the process after a report that may not go on.
using CsFatalCallback = void (*)();

class CsLibrary {
public:
    static constexpr std::size_t kReportBytes = 256;

    CsLibrary();
    CsLibrary(const CsLibrary&) = delete;
    CsLibrary& operator=(const CsLibrary&) = delete;
    virtual ~CsLibrary() = default;

    /// The hosts' use count; the library neither raises nor lowers it.
    std::int32_t& useCount() { return m_useCount; }

    /// Builds the text "<prefix> run-time error: <message>", " API argument check failed: "
    /// when `line` is non-zero, or " internal error" without a message, then "(<file> - <line> -
    /// <detail>)" when a file is given, cut to 256 bytes, and hands it to the print callback. When
    /// that answers 0, the fatal callback runs. Nothing happens without a print callback.
    void report(const char* prefix, const char* file, std::int32_t line, const char* detail,
                const char* message);

    /// Null installs the default, which shows the text in a box with Abort, Retry and Ignore, or
    /// writes it to standard error and answers 1 where nobody can answer. Answers the previous one.
    CsPrintCallback setPrintCallback(CsPrintCallback callback);
    /// Null removes it. Answers the previous one.
    CsMemoryCallback setMemoryCallback(CsMemoryCallback callback);
    /// Null installs the default: `lmExit`, `csExit`, then the process ends with code 42.
    CsFatalCallback setFatalCallback(CsFatalCallback callback);

    CsMemoryCallback memoryCallback() const { return m_memoryCallback; }
    /// Runs the fatal callback.
    void fatal() const;

private:
    std::int32_t m_useCount = 0;
    CsPrintCallback m_printCallback;
    CsMemoryCallback m_memoryCallback = nullptr;
    CsFatalCallback m_fatalCallback;
};

/// Null outside `csInit` … `csExit`.
extern CsLibrary* csRep;

/// The answers of the library's box, captioned "CS/LM", with a stop sign and the buttons Abort,
/// Retry and Ignore. Where nobody can answer, the text goes to standard error and the answer is
/// Ignore.
enum class CsBoxAnswer { Abort, Retry, Ignore };
CsBoxAnswer csAskInBox(const char* text);

/// The exit code of the default fatal path.
inline constexpr int kCsFatalExitCode = 42;

/// Reports `message` through `csRep` with the prefix "LM", no file and no line; a no-op without
/// `csRep`.
void lmReportError(const char* message);

using LmAssertCallback = void (*)(const char* expression, const char* file, std::int32_t line);
/// Initially a function that does nothing.
extern LmAssertCallback lmAssertCallback;
/// Stores the callback and answers it.
LmAssertCallback lmSetAssertCallback(LmAssertCallback callback);
/// Reports an internal error through `csRep`: prefix "LM", the file and line, the expression as
/// the detail.
void lmAssertTrap(const char* expression, const char* file, std::int32_t line);
