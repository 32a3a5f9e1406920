/*
 * Connects the module to the colour-space and raster libraries through their process-wide objects
 * csRep and lmRep, either of which may be null. Starting loads the plug-ins first, then takes over
 * the message and memory callbacks, and sets the checkpoint folder last. During a long operation
 * the library calls the break hook, which passes the call to the callback it replaced and stores
 * the answer for takeBreak. The saved callbacks and the hook's state are file-level variables, so
 * all instances share them.
 */
#include "rasterentity/imaging/std_imaging_services.h"

#include <dlfcn.h>

#include <cstdarg>
#include <filesystem>
#include <string_view>

#include "database/include/dynamic_linker.h"
#include "database/include/fatal_error.h"
#include "database/include/host_services.h"
#include "database/include/kds.h"
#include "platform/system/key_store.h"
#include "platform/system/paths.h"
#include "raster/image/color_library.h"
#include "raster/image/file_descriptor.h"
#include "raster/image/instance.h"

namespace {

constexpr const char* kSettingsSubKey = "\\PXM";
constexpr const char* kCheckpointFolderValue = "LMCheckpointDir";
/// The longest folder that the setting may name, as a path buffer of 260 bytes holds it.
constexpr std::size_t kLongestCheckpointFolder = 259;
constexpr std::uint64_t kCheckpointBlockBytes = 2048;
constexpr std::int32_t kReleaseCheckpointWhenEmpty = 1;
/// Read-only image files stay open between reads.
constexpr std::int32_t kKeepFilesOpen = 1;
constexpr std::string_view kPlugInPrefix = "lm";
constexpr std::string_view kPlugInSuffix = ".so";
constexpr std::int32_t kAppendModule = 1;
constexpr std::int32_t kReaderNames = 0;
constexpr std::int32_t kWriterNames = 1;
constexpr std::int32_t kReadMode = 0;

// The handlers that the colour-space library had before the module took them over.
CsPrintCallback g_savedPrintHandler = nullptr;
CsMemoryCallback g_savedMemoryHandler = nullptr;

// The library's row callback that the break hook replaced, and the hook's state.
LmProgressCallback g_keptRowCallback = nullptr;
int g_lastCallbackResult = 0;
// Holds the caller's last `enable` value as given, so setBreakHook(2) makes the next call answer
// 2.
int g_breakHookEnabled = 0;

void hostMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    kxdbHostApplicationServices()->consoleMessage(format, arguments);
    va_end(arguments);
}

/// Shows the library's text to the database's host.
std::int32_t printingHandler(const char* text) {
    // The text goes in as an argument, not as the format, so a percent sign in it is printed
    // literally.
    hostMessage("\nLM: %s\n", text);
    return 1;
}

/// Keeps the library's text out of sight: it goes to the database's error log only.
std::int32_t quietHandler(const char* text) {
    log_errmsg("LM: %s\n", text);
    return 1;
}

/// Hands an out-of-memory notice on to the handler that was there before.
std::int32_t forwardingMemoryHandler(std::size_t bytes) {
    if (g_savedMemoryHandler == nullptr) return 0;
    return g_savedMemoryHandler(bytes);
}

bool isPlugInFileName(std::string_view name) {
    // The strict comparison demands at least one character between prefix and suffix: "lm.so" has
    // 5 and is refused, "lmx.so" has 6 and passes.
    return name.size() > kPlugInPrefix.size() + kPlugInSuffix.size() &&
           name.starts_with(kPlugInPrefix) && name.ends_with(kPlugInSuffix);
}

/// The descriptor of a format alone, with no file: its name and extensions.
void appendFormat(std::string& filter, const char* formatName) {
    LmFileDesc* format = lmFileDescConstructor2(nullptr, formatName, kReadMode);
    if (format == nullptr) return;
    // Two formats come out as "A:x,y;B:z". The separator depends on the text so far, so a format
    // without a descriptor leaves no stray ";".
    if (!filter.empty()) filter += ';';
    if (const char* name = format->formatName()) filter += name;
    filter += ':';
    const char* const* extensions = format->extensions();
    for (int i = 0; extensions != nullptr && extensions[i] != nullptr; ++i) {
        if (i > 0) filter += ',';
        filter += extensions[i];
    }
    // Descriptors are counted by use, so this gives back one use and deletes only when no other
    // holder remains.
    if (--format->useCount() == 0) delete format;
}

}  // namespace

std::string rasterSettingsKey(const char* productKey) {
    return std::string(productKey != nullptr ? productKey : "") + kSettingsSubKey;
}

StdImagingServices::~StdImagingServices() {
    // The hook must come off while this code is still there, or the library would keep a pointer
    // to breakHook.
    if (g_breakHookEnabled != 0) setBreakHook(0);
    // Without this flag, an object that never took the handlers could overwrite the library's
    // callbacks with null.
    if (m_handlersTaken && csRep != nullptr) {
        csRep->setPrintCallback(g_savedPrintHandler);
        csRep->setMemoryCallback(g_savedMemoryHandler);
    }
}

std::string StdImagingServices::moduleFolder() {
    Dl_info info{};
    // Looking up the address of one of its own functions yields the file that contains this code,
    // not the host program's.
    if (dladdr(reinterpret_cast<void*>(&StdImagingServices::moduleFolder), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    return std::string(platform::folderOf(platform::absolutePath(info.dli_fname)));
}

int StdImagingServices::loadPlugIns(const std::string& folder) {
    if (folder.empty() || lmRep == nullptr) return 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A folder that cannot be opened counts as one without plug-ins.
    if (error) return 0;
    int accepted = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isPlugInFileName(name)) continue;
        if (lmRep->loadModule(name.c_str(), kAppendModule) != nullptr) ++accepted;
    }
    return accepted;
}

std::string StdImagingServices::checkpointFolder(const platform::KeyStore& store,
                                                 const char* productKey) {
    const std::optional<std::string> folder =
        store.text(rasterSettingsKey(productKey), kCheckpointFolderValue);
    if (folder && folder->size() <= kLongestCheckpointFolder) return *folder;
    return kds_getTempFilesLocationStr();
}

int StdImagingServices::start() {
    loadPlugIns(moduleFolder());
    if (csRep != nullptr) {
        csRep->setPrintCallback(printingHandler);
        g_savedPrintHandler = csRep->setPrintCallback(quietHandler);
        g_savedMemoryHandler = csRep->setMemoryCallback(forwardingMemoryHandler);
        m_handlersTaken = true;
    }
    // The handlers are already taken at this point, so the object must still be destroyed after a
    // refusal.
    if (lmRep == nullptr) return kCheckpointRefused;
    lmRep->setKeepFilesOpen(kKeepFilesOpen);
    const std::string folder = checkpointFolder(platform::KeyStore::user(), kxrxProductKey());
    const std::int32_t done =
        lmRep->setCheckpoint(kCheckpointBlockBytes, folder.c_str(), kReleaseCheckpointWhenEmpty);
    // The library answers non-zero for success, whereas callers of start expect 0.
    return done != 0 ? 0 : kCheckpointRefused;
}

std::int32_t StdImagingServices::breakHook(std::int32_t rowsLeft) {
    if (g_keptRowCallback == nullptr) return 0;
    g_lastCallbackResult = g_keptRowCallback(rowsLeft);
    return g_lastCallbackResult;
}

int StdImagingServices::setBreakHook(int enable) {
    const int previous = g_breakHookEnabled;
    if (lmRep != nullptr) {
        // Only a change from off to on installs the hook. Installing it twice would keep breakHook
        // as its own predecessor, and it would then call itself without end.
        if (enable != 0 && g_breakHookEnabled == 0)
            g_keptRowCallback = lmRep->setProgressCallback(breakHook);
        if (enable == 0 && g_breakHookEnabled != 0) lmRep->setProgressCallback(g_keptRowCallback);
    }
    g_lastCallbackResult = 0;
    g_breakHookEnabled = enable;
    return previous;
}

int StdImagingServices::takeBreak() {
    // Reading clears the result, so a break is reported once. Ask before switching the hook, since
    // setBreakHook clears it too.
    const int result = g_lastCallbackResult;
    g_lastCallbackResult = 0;
    return result;
}

const char* StdImagingServices::fileTypeFilter() {
    // The pointer refers to the member string and lasts as long as the object. Once filled, the
    // list is not rebuilt, so plug-ins must be loaded before the first call; an empty list is
    // tried again.
    if (!m_fileTypeFilter.empty() || lmRep == nullptr) return m_fileTypeFilter.c_str();
    lmRep->formatNames(kWriterNames);
    const char* const* readers = lmRep->formatNames(kReaderNames);
    for (int i = 0; readers != nullptr && readers[i] != nullptr; ++i)
        appendFormat(m_fileTypeFilter, readers[i]);
    return m_fileTypeFilter.c_str();
}
