#pragma once

// The plug-in modules of a process: loading a module from the program's folder, identifying and
// registering its service, choosing the file service for a file, listing the formats, and
// unloading. File services stay loaded until they are unloaded singly or the instance ends; codec
// services until the instance ends.

#include <cstdint>
#include <list>
#include <memory>

#include "platform/system/module.h"
#include "raster/image/codec.h"
#include "raster/image/file_service.h"

class LmFileAccess;
struct LmInstance;

/// One registered module. Its address is the module handle that `lmRep::loadModule` answers.
struct LmModuleEntry {
    /// The library's own constant kLmFileService or kLmCodecService.
    const char* service = nullptr;
    /// The module's answer to moduleIdentify(1); it points into the module.
    const char* kind = nullptr;
    LmNewFileAnalyzer fileFactory = nullptr;
    LmCodecFactory codecFactory = nullptr;
    /// Declared before the analyzer, so that the analyzer goes before its module is unloaded.
    platform::Module module;
    /// A file service's analyzer.
    std::unique_ptr<LmFileAnalyzer> analyzer;
    /// 1 once a codec service's codecs were registered: such a module is never unloaded singly.
    int32_t codecFlag = 0;

    explicit LmModuleEntry(platform::Module loaded) : module(std::move(loaded)) {}
};

/// The modules of a process, searched from the front.
class LmModuleList {
public:
    LmModuleList() = default;
    LmModuleList(const LmModuleList&) = delete;
    LmModuleList& operator=(const LmModuleList&) = delete;
    /// Destroys every entry, which unloads its module.
    virtual ~LmModuleList();

    /// The first entry of that service, remembering the text and the position; null when none.
    virtual LmModuleEntry* findFirst(const char* service);
    /// The next entry of the remembered service, or null.
    virtual LmModuleEntry* findNext();

    /// The entry of a loaded module, or null.
    LmModuleEntry* entryOf(const platform::Module& module);
    LmModuleEntry* add(std::unique_ptr<LmModuleEntry> entry, bool append);
    /// Takes the entry out of the list; null when it is not in it.
    std::unique_ptr<LmModuleEntry> unlink(const LmModuleEntry* entry);
    bool contains(const LmModuleEntry* entry) const;
    int32_t count() const { return static_cast<int32_t>(m_entries.size()); }

private:
    LmModuleEntry* findFrom(std::list<std::unique_ptr<LmModuleEntry>>::iterator from);

    std::list<std::unique_ptr<LmModuleEntry>> m_entries;
    const char* m_searched = nullptr;
    std::list<std::unique_ptr<LmModuleEntry>>::iterator m_position;
};

/// At most this many format names are listed.
inline constexpr int32_t kLmMostFormatNames = 64;
/// The product version that a file-service module must have at least: 5.0.
inline constexpr uint32_t kLmLeastFileServiceVersion = 0x50000;

/// Makes the instance's codec registry (with the built-in codecs) and its empty module list.
void lmStartFileServices(LmInstance& instance);
/// Deletes the format-name lists, the registry, and the module list, which unloads every module.
void lmStopFileServices(LmInstance& instance);

/// Loads a module of the program's folder by file name, and registers it at the end of the list
/// (`append` non-zero) or at its front. Null when it cannot be loaded or is no plug-in.
LmModuleEntry* lmLoadModule(const char* name, int32_t append);
/// Does nothing for a module that is not registered or is a codec service.
void lmUnloadModule(LmModuleEntry* entry);
/// The readers of the built-in list, then its writers, each appended; missing ones are skipped.
void lmLoadBuiltInModules();

/// The file service of `kind` (kLmFileReader or kLmFileWriter) for the file or the format name.
/// Without a file, or with the counting back-end, the first service of that name wins; otherwise
/// the first to claim the file with certainty, else the first that can handle it.
LmFileAnalyzer* lmFindFileService(const char* kind, LmFileAccess* file, const char* formatName);

/// The generic about box of a format: the analyzer's own, else a box of its description and
/// notice. Answers 1 when a box was shown.
int32_t lmShowFormatAbout(LmFileAnalyzer* analyzer, void* owner, bool writer);

/// The file names of the built-in lists: readers, then writers.
inline constexpr const char* kLmBuiltInReaders[] = {
    "lmbmprd.so", "lmtiffrd.so", "lmjfifrd.so", "lmcalsrd.so", "lmpngrd.so",
    "lmpcxrd.so", "lmflicrd.so", "lmtgard.so",  "lmpictrd.so",
};
inline constexpr const char* kLmBuiltInWriters[] = {
    "lmbmpwr.so", "lmcalswr.so", "lmflicwr.so", "lmjfifwr.so",
    "lmpcxwr.so", "lmpngwr.so",  "lmtgawr.so",  "lmtiffwr.so",
};
