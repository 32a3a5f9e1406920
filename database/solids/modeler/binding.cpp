/*
 * Keeps the one connection to the modeler module and turns entry numbers into addresses. Calls
 * arrive at `kxdbModelerResolve`, which loads the module and starts its kernel when it is not
 * running, then finds the entry by name and remembers its address. The functions share a single
 * `Binding`, whose module, running flag and address table have to agree with each other. After a
 * fresh load the host's functions are registered before the kernel starts; a restart of a module
 * that stayed loaded skips that step.
 */
#include "database/solids/modeler/binding.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/dwg_filer.h"
#include "database/include/editor.h"
#include "database/include/fatal_error.h"
#include "database/include/library.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "database/solids/messages.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler/modeler_data.h"
#include "platform/system/module.h"

namespace {

constexpr int kFirstRegistration = 187;
constexpr int kLastRegistration = 193;
constexpr char kStopEntry[] = "Func_005";
constexpr char kStartEntry[] = "Func_007";
enum ModelingLevel { kNoModeling = 0, kLightModeling = 1, kFullModeling = 2 };

class KxDbModelerSaveReactor : public KxEditorReactor {
public:
    void commandWillStart(const char* command) override;
};

struct Binding {
    std::string fileName;
    std::optional<platform::Module> module;
    bool isMissing = false;
    bool isRunning = false;
    bool wasUsed = false;
    // Indexed by entry number, so it has 205 + 1 = 206 slots and slot 0 stays unused. A null slot
    // is looked up at the next call.
    std::array<void*, KxModeler::kLastEntry + 1> entries{};
    int startCount = 0;
    int saveVersion = kDefaultModelerSaveVersion;
    std::unique_ptr<KxDbModelerSaveReactor> reactor;

    // The module holds the addresses of these.
    int32_t suppressMessages = 0;
    int32_t quitting = 0;
    int32_t interruptReported = 0;
};

// Never destroyed: entities may outlive the static objects.
Binding& binding() {
    static Binding* const instance = new Binding;
    return *instance;
}

void KxDbModelerSaveReactor::commandWillStart(const char* command) {
    kxdbModelerDeleteBulletins();
    // A `string_view` must not be built from a null pointer, so a null command counts as an empty
    // name.
    const std::string_view name = command ? command : "";
    binding().interruptReported = 0;
    binding().quitting = name == "QUIT" || name == "END";
}

void report(KxDbSolidsMessage message) {
    kxdbPrintf("%s", kxdbString(message));
}

// Requires a loaded module. A missing entry is reported at each attempt, since nothing records the
// failure.
void* lookUp(const char* name) {
    void* address = binding().module->symbol(name);
    if (!address) report(kModelerEntryMissing);
    return address;
}

std::string moduleFileName() {
    if (!binding().fileName.empty()) return binding().fileName;
    switch (kxdbIsFullAcis()) {
        case kLightModeling:
            return "modelerL.so";
        case kFullModeling:
            return "modeler.so";
        default:
            return {};
    }
}

int userBreak() {
    return 0;
}

Ozra::ErrorStatus saveBodies(KxDbDwgFiler* filer, const KxModeler::List& bodies) {
    const int flags = filer->filerType() == KxDb::kFilerFile ? kModelerAsText : 0;
    return kxdbModelerSaveBodies(flags, nullptr, filer, bodies);
}

Ozra::ErrorStatus restoreBodies(KxDbDwgFiler* filer, KxModeler::List& bodies) {
    return kxdbModelerRestoreBodies(kModelerRestore, nullptr, filer, bodies);
}

bool registerHost() {
    using namespace KxModeler;
    Binding& state = binding();
    // The module keeps these addresses: they must outlive the read during which it may load.
    const KxDbHeaderValues& header = kxdbLibraryLegacyContext().state().header;
    // The chain stops at the first registration that fails, and `kxdbModelerLoad` then returns
    // before it starts the kernel.
    return registerPrint(kxdbPrintf) == Ozra::eOk && registerFatal(kxdb_fatal) == Ozra::eOk &&
           registerUserBreak(userBreak) == Ozra::eOk &&
           registerTempName(kxdbModelerTempName) == Ozra::eOk &&
           registerSaveBodies(saveBodies) == Ozra::eOk &&
           registerRestoreBodies(restoreBodies) == Ozra::eOk &&
           registerVariables(&header.splframe, &header.facetres, &state.suppressMessages,
                             &state.quitting, &state.interruptReported,
                             &header.dispSilh) == Ozra::eOk;
}

bool loadModule() {
    Binding& state = binding();
    // One failed attempt settles the matter for later calls, so a drawing with many solids does
    // not search for the file and report it for each of them.
    if (state.isMissing) return false;

    state.module = platform::Module::load(moduleFileName());
    state.isMissing = !state.module;
    if (state.isMissing) report(kxdbIsFullAcis() == kNoModeling ? kModelingOff : kModelerMissing);
    return !state.isMissing;
}

}  // namespace

void kxdbModelerLoad() {
    Binding& state = binding();
    // True after a full shutdown as well, because that resets `module`. After a plain stop the
    // module is still there and only the kernel has to start.
    const bool isFirst = !state.module;
    if (isFirst && !loadModule()) return;

    // Addresses found in an earlier load may belong to a module that has since been unloaded.
    state.entries = {};
    // Must be set before `registerHost`: the registrations go through `kxdbModelerResolve`, which
    // would otherwise find the kernel not running and enter this function again.
    state.isRunning = true;
    if (isFirst && !registerHost()) return report(kModelerEntryMissing);

    if (void* start = lookUp(kStartEntry)) {
        reinterpret_cast<decltype(KxModeler::start)::Function*>(start)();
        KxModeler::resolution();
    }
}

bool kxdbIsModelerAvailable() {
    if (!binding().isRunning) kxdbModelerLoad();
    return kxdbIsModelerStarted();
}

void* kxdbModelerResolve(int number) {
    Binding& state = binding();
    state.wasUsed = number < kFirstRegistration || number > kLastRegistration;
    // Comes before the table is read, because it may load the module and clear the table.
    if (!kxdbIsModelerAvailable()) return nullptr;

    void*& address = state.entries[number];
    if (!address) {
        std::array<char, 24> name;
        // The number is padded to three digits: 7 gives "Func_007" and 205 gives "Func_205".
        std::snprintf(name.data(), name.size(), "Func_%03d", number);
        address = lookUp(name.data());
    }
    return address;
}

void kxdbModelerShutdown(bool fully) {
    Binding& state = binding();
    state.wasUsed = false;
    if (fully) state.isMissing = false;
    if (!state.module) return;

    // Looked up directly, because a call through `KxModeler::stop` would first start a kernel that
    // is not running.
    void* stop = lookUp(kStopEntry);
    if (!stop) return;
    reinterpret_cast<decltype(KxModeler::stop)::Function*>(stop)(fully);
    state.isRunning = true;  // The last query must not start the kernel again.
    KxModeler::queryState();
    state.isRunning = false;
    if (fully) state.module.reset();
}

int kxdbModelerStart() {
    // Only the first outstanding start loads. The count rises even when loading fails, so each
    // start still needs its own end.
    if (binding().startCount == 0) kxdbModelerLoad();
    return ++binding().startCount;
}

int kxdbModelerEnd() {
    Binding& state = binding();
    // An end without a start leaves the count at zero instead of making it negative.
    if (state.startCount > 0) --state.startCount;
    if (state.startCount == 0 && !state.wasUsed) kxdbModelerShutdown(false);
    return state.startCount;
}

bool kxdbIsModelerStarted() {
    return binding().module.has_value();
}

void kxdbSetModelerFileName(std::string name) {
    binding().fileName = std::move(name);
}

int kxdbAcisGetDeleteBulletins() {
    return KxModeler::getDeleteBulletins();
}

int kxdbAcisSetDeleteBulletins(int flag) {
    return KxModeler::setDeleteBulletins(flag);
}

int kxdbModelerDeleteBulletins() {
    return kxdbIsModelerStarted() ? KxModeler::deleteBulletins() : 0;
}

int kxdbAcisDeleteModelerBulletins() {
    return kxdbModelerDeleteBulletins();
}

bool kxdbSetAcisDwgVer(int version) {
    // Without the module this entry answers false, so the version is refused and the previous one
    // stays.
    if (!KxModeler::acceptsSaveVersion(version)) return false;
    binding().saveVersion = version;
    return true;
}

int kxdbModelerSaveVersion() {
    return binding().saveVersion;
}

void kxdbAddModelerSaveReactor() {
    Binding& state = binding();
    // The order matters: an existing reactor ends the call before the availability check, which
    // may load the module.
    if (state.reactor || !kxdbIsModelerAvailable() || !kxedEditor()) return;
    state.reactor = std::make_unique<KxDbModelerSaveReactor>();
    kxedEditor()->addReactor(state.reactor.get());
}

void kxdbRemoveModelerSaveReactor() {
    kxdbModelerRemoveTempFile();
    Binding& state = binding();
    // The editor was given a bare pointer, so the reactor is taken off it before being destroyed.
    if (state.reactor && kxedEditor()) kxedEditor()->removeReactor(state.reactor.get());
    state.reactor.reset();
}
