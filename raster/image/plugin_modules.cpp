/*
 * Loads plug-in modules, keeps them in a list owned by the instance, and picks among them the
 * analyzer that reads or writes a file. A load runs from lmLoadModule through identifyModule,
 * which asks the module for its service and kind, to registerModule, which puts it in the list; a
 * codec module then adds its codecs to the registry. Searches use findFirst and findNext, whose
 * position is kept in the list itself, so only one walk can run at a time. Format names are listed
 * on demand and dropped when LmLibrary loads or unloads a module.
 */
#include "raster/image/plugin_modules.h"

#include <cstring>
#include <string>

#include "platform/system/message.h"
#include "raster/image/codec_registry.h"
#include "raster/image/file_access.h"
#include "raster/image/instance.h"

namespace {

// A null never matches, not even another null, so a module that answers null for its service or
// kind is refused.
bool sameText(const char* first, const char* second) {
    return first && second && std::strcmp(first, second) == 0;
}

bool isFileKind(const char* kind) {
    return sameText(kind, kLmFileReader) || sameText(kind, kLmFileWriter) ||
           sameText(kind, kLmFileReaderWriter);
}

bool isCodecKind(const char* kind) {
    return sameText(kind, kLmDecoderKind) || sameText(kind, kLmEncoderKind) ||
           sameText(kind, kLmCodecKind);
}

// The first word goes high and the second low: 5 and 0 give 0x50000, which just meets
// kLmLeastFileServiceVersion, while 4 and 9 give 0x40009, which does not.
uint32_t productVersionOf(const platform::ModuleVersion& version) {
    constexpr int kWordBits = 16;
    return uint32_t{version.productVersion[0]} << kWordBits | version.productVersion[1];
}

LmModuleList* moduleList() {
    LmInstance* instance = lmInstance();
    return instance ? instance->modules : nullptr;
}

void deleteFormatNames(LmInstance& instance) {
    delete[] instance.readerFormatNames;
    delete[] instance.writerFormatNames;
    instance.readerFormatNames = nullptr;
    instance.writerFormatNames = nullptr;
}

/// Registers an identified module, or answers the entry that already holds it.
LmModuleEntry* registerModule(LmModuleList& list, std::unique_ptr<LmModuleEntry> entry, bool append,
                              bool& added) {
    // A module loaded again answers its first entry and the new one is dropped. With `added`
    // false, identifyModule does not register the codecs a second time.
    LmModuleEntry* existing = list.entryOf(entry->module);
    added = existing == nullptr;
    if (existing) return existing;
    if (entry->fileFactory) {
        // The analyzer is made before the entry joins the list, so every file service in the list
        // has one and the searches can use it without a check.
        entry->analyzer.reset(entry->fileFactory());
        if (!entry->analyzer) return nullptr;
    }
    return list.add(std::move(entry), append);
}

/// The codec service's codecs, each index a pair, into the registry.
void enumerateCodecs(LmModuleEntry& entry) {
    LmCodecRegistry* registry = lmCodecRegistry();
    if (registry) lmRegisterCodecs(*registry, entry.codecFactory);
    // From here on the registry may hold codecs whose code is in the module, so lmUnloadModule
    // refuses this entry.
    entry.codecFlag = 1;
}

LmModuleEntry* identifyModule(LmModuleList& list, platform::Module module, bool append) {
    const auto identify = module.function<const char*(int32_t)>(kLmModuleIdentifySymbol);
    if (!identify) return nullptr;
    const char* service = identify(0);
    const char* kind = identify(1);
    auto entry = std::make_unique<LmModuleEntry>(module);
    entry->kind = kind;
    bool added = false;
    if (sameText(service, kLmFileService)) {
        if (!isFileKind(kind)) return nullptr;
        const platform::ModuleVersion* version = module.version();
        if (!version || productVersionOf(*version) < kLmLeastFileServiceVersion) return nullptr;
        entry->service = kLmFileService;
        entry->fileFactory = module.function<LmFileAnalyzer*()>(kLmNewFileAnalyzerSymbol);
        if (!entry->fileFactory) return nullptr;
        return registerModule(list, std::move(entry), append, added);
    }
    if (sameText(service, kLmCodecService)) {
        if (!isCodecKind(kind)) return nullptr;
        entry->service = kLmCodecService;
        entry->codecFactory =
            module.function<LmCodec*(int32_t, int32_t)>(kLmNewCodecInterfaceSymbol);
        if (!entry->codecFactory) return nullptr;
        LmModuleEntry* registered = registerModule(list, std::move(entry), append, added);
        if (registered && added) enumerateCodecs(*registered);
        return registered;
    }
    return nullptr;
}

const char** buildFormatNames(LmModuleList& list, const char* kind) {
    // One slot more than the most names, all zeroed, so the array ends in a null even when it is
    // full.
    auto* names = new const char*[kLmMostFormatNames + 1]();
    int32_t count = 0;
    for (LmModuleEntry* entry = list.findFirst(kLmFileService); entry && count < kLmMostFormatNames;
         entry = list.findNext()) {
        if (!sameText(entry->kind, kind) && !sameText(entry->kind, kLmFileReaderWriter)) continue;
        // The pointer is kept as answered, not copied, so the lists must be dropped before a
        // module is unloaded.
        names[count++] = entry->analyzer->formatName();
    }
    return names;
}

}  // namespace

LmModuleList::~LmModuleList() {
    // The last entries were loaded last; they go first.
    while (!m_entries.empty()) m_entries.pop_back();
}

LmModuleEntry* LmModuleList::findFrom(std::list<std::unique_ptr<LmModuleEntry>>::iterator from) {
    for (m_position = from; m_position != m_entries.end(); ++m_position) {
        if (sameText((*m_position)->service, m_searched)) return m_position->get();
    }
    return nullptr;
}

LmModuleEntry* LmModuleList::findFirst(const char* service) {
    m_searched = service;
    return findFrom(m_entries.begin());
}

LmModuleEntry* LmModuleList::findNext() {
    // m_searched is tested first: it is null before the first search and after add or unlink, when
    // m_position may not refer to an entry.
    if (!m_searched || m_position == m_entries.end()) return nullptr;
    return findFrom(std::next(m_position));
}

LmModuleEntry* LmModuleList::entryOf(const platform::Module& module) {
    for (const auto& entry : m_entries) {
        if (entry->module == module) return entry.get();
    }
    return nullptr;
}

LmModuleEntry* LmModuleList::add(std::unique_ptr<LmModuleEntry> entry, bool append) {
    LmModuleEntry* added = entry.get();
    if (append) {
        m_entries.push_back(std::move(entry));
    } else {
        m_entries.push_front(std::move(entry));
    }
    // A change to the list ends a running walk: findNext answers null until findFirst is called
    // again.
    m_searched = nullptr;
    return added;
}

bool LmModuleList::contains(const LmModuleEntry* entry) const {
    for (const auto& candidate : m_entries) {
        if (candidate.get() == entry) return true;
    }
    return false;
}

std::unique_ptr<LmModuleEntry> LmModuleList::unlink(const LmModuleEntry* entry) {
    for (auto position = m_entries.begin(); position != m_entries.end(); ++position) {
        if (position->get() != entry) continue;
        // Taken out before the erase, which would otherwise destroy the entry and its analyzer.
        std::unique_ptr<LmModuleEntry> taken = std::move(*position);
        m_entries.erase(position);
        m_searched = nullptr;
        return taken;
    }
    return nullptr;
}

void lmStartFileServices(LmInstance& instance) {
    instance.codecRegistry = new LmCodecRegistry;
    lmRegisterBuiltinCodecs(*instance.codecRegistry);
    instance.modules = new LmModuleList;
}

void lmStopFileServices(LmInstance& instance) {
    deleteFormatNames(instance);
    // The codecs of codec modules live in their modules: they go before the modules are unloaded.
    delete instance.codecRegistry;
    instance.codecRegistry = nullptr;
    delete instance.modules;
    instance.modules = nullptr;
}

LmModuleEntry* lmLoadModule(const char* name, int32_t append) {
    LmModuleList* list = moduleList();
    if (!list || !name) return nullptr;
    std::optional<platform::Module> module = platform::Module::load(name);
    if (!module) return nullptr;
    // A refused module is unloaded as the last copy of its handle goes.
    return identifyModule(*list, *module, append != 0);
}

void lmUnloadModule(LmModuleEntry* entry) {
    LmModuleList* list = moduleList();
    // The list is searched by address before the entry is read, so a handle that is no longer
    // registered is not followed.
    if (!list || !entry || !list->contains(entry) || entry->codecFlag) return;
    std::unique_ptr<LmModuleEntry> taken = list->unlink(entry);
    // The analyzer came from the module's own factory. If the identify symbol can no longer be
    // found, the analyzer is given up undeleted; otherwise it is deleted with the entry at the end
    // of this function.
    if (!taken->module.symbol(kLmModuleIdentifySymbol)) taken->analyzer.release();
}

void lmLoadBuiltInModules() {
    for (const char* name : kLmBuiltInReaders) lmLoadModule(name, 1);
    for (const char* name : kLmBuiltInWriters) lmLoadModule(name, 1);
}

// Nothing called in the loop may search or change the list, because the position of the walk lives
// there.
LmFileAnalyzer* lmFindFileService(const char* kind, LmFileAccess* file, const char* formatName) {
    LmModuleList* list = moduleList();
    if (!list) return nullptr;
    LmFileAnalyzer* remembered = nullptr;
    for (LmModuleEntry* entry = list->findFirst(kLmFileService); entry; entry = list->findNext()) {
        if (!sameText(entry->kind, kind) && !sameText(entry->kind, kLmFileReaderWriter)) continue;
        LmFileAnalyzer* analyzer = entry->analyzer.get();
        const bool named = sameText(formatName, analyzer->formatName());
        // The name alone decides only without a file or with the null path. For any other file it
        // is just passed on to probe.
        if (named && (!file || sameText(file->path(), kLmNullFileAccessPath))) return analyzer;
        if (!file) continue;
        // An earlier probe may have moved the file position, so each one starts at the beginning.
        file->seek(0, kLmSeekStart);
        const int32_t claim = analyzer->probe(file, formatName);
        constexpr int32_t kCertain = 2;
        if (claim == kCertain) return analyzer;
        // Claims of 1, 1 and 2 pick the third analyzer; claims of 1, 0 and 1 pick the first, so
        // list order settles a tie.
        if (claim == 1 && !remembered) remembered = analyzer;
    }
    return remembered;
}

int32_t lmShowFormatAbout(LmFileAnalyzer* analyzer, void* owner, bool writer) {
    if (!analyzer) return 0;
    const int32_t own = analyzer->about(owner);
    // Zero from the analyzer leads on to the general box, which needs a notice: a description
    // alone shows nothing.
    if (own != 0) return own;
    const char* notice = analyzer->notice();
    if (!notice) return 0;
    platform::Message message;
    message.title = std::string("About the ") + analyzer->formatName() +
                    (writer ? " File Writer" : " File Reader");
    const char* description = analyzer->description();
    if (description) message.text = std::string(description) + "\n\n";
    message.text += notice;
    platform::ask(message);
    return 1;
}

const char* const* LmLibrary::formatNames(std::int32_t which) {
    LmInstance* instance = lmInstance();
    if (!instance || !instance->modules) return nullptr;
    const bool writers = which == 1;
    // A reference to the instance's own field, so that the list built below is stored for the next
    // call. The array stays the instance's, and a caller must not keep it across a load or unload.
    const char**& cached = writers ? instance->writerFormatNames : instance->readerFormatNames;
    if (!cached) {
        cached = buildFormatNames(*instance->modules, writers ? kLmFileWriter : kLmFileReader);
    }
    return cached;
}

LmModuleEntry* LmLibrary::loadModule(const char* path, std::int32_t flag) {
    LmInstance* instance = lmInstance();
    if (!instance) return nullptr;
    // Dropped whether or not the load succeeds; formatNames builds the lists again when next
    // asked.
    deleteFormatNames(*instance);
    return lmLoadModule(path, flag);
}

void LmLibrary::unloadModule(LmModuleEntry* module) {
    LmInstance* instance = lmInstance();
    if (!instance) return;
    deleteFormatNames(*instance);
    lmUnloadModule(module);
}
