// Start, stop, the host table, and the exports that answer a constant.

#include <dlfcn.h>

#include "database/include/library.h"
#include "modeler/attributes.h"
#include "modeler/face_shells.h"
#include "modeler/message_file.h"
#include "modeler/module_state.h"
#include "modeler/progress.h"

using namespace KxModeler;

namespace {

constexpr int kModelingOff = 0;
constexpr int kStackLimit = 0x1E000;

struct ModuleState {
    bool memoryHooks = false;
    bool kernelRunning = false;
    bool started = false;
    int stateWord = 0;
    int deleteBulletins = 0;
};

ModuleState& moduleState() {
    static ModuleState instance;
    return instance;
}

/// Keeps this module's code mapped after its last handle is freed: the kernel's entities that
/// remain carry attributes whose code is here.
void keepModuleMapped() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&keepModuleMapped), &self) == 0 || !self.dli_fname) return;
    // The handle is never freed; what it holds is the one mapping of this module.
    dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

/// Before the module is freed: the kernel stays loaded, so it must keep no address in the module.
void prepareUnload() {
    if (kxil::live_entity_count() > 0) {
        keepModuleMapped();
        return;
    }
    modeler::unregisterAttributeClasses();
}

void setOption(const char* name, int value) {
    if (kxil::option* found = kxil::find_option(name)) found->set(value);
}

}  // namespace

extern "C" {

int Func_001() {
    return moduleState().deleteBulletins;
}

int Func_002(int flag) {
    moduleState().deleteBulletins = flag;
    return flag;
}

int Func_004() {
    // The kernel keeps no history of changes, so there are no bulletins to drop.
    kxil::api_bracket([] { return kxil::outcome{}; });
    return 0;
}

int Func_005(bool full) {
    ModuleState& state = moduleState();
    if (state.kernelRunning) {
        kxil::removeOzraProgressPollingCallback();
        kxil::api_terminate_faceter();
        if (full) {
            kxil::api_stop_modeller();
            state.kernelRunning = false;
        } else {
            kxil::api_minimize_memory();
            modeler::dropFacetState();
        }
        modeler::messageFile().close();
    }
    if (full && state.memoryHooks) state.memoryHooks = false;
    // A full stop comes before the module is freed.
    if (full) prepareUnload();
    state.started = false;
    return 0;
}

int Func_006() {
    return moduleState().stateWord;
}

int Func_007() {
    ModuleState& state = moduleState();
    // The kernel allocates with the runtime's own allocator, which is the module's too.
    state.memoryHooks = true;
    if (state.started) return 0;
    // Without its file the module speaks with the texts it carries.
    modeler::messageFile().open(modeler::messageFilePath());
    setOption("stack_limit", kStackLimit);
    modeler::registerAttributeClasses();
    if (kxdbIsFullAcis() == kModelingOff) return 0;
    if (!modeler::checkOutcome(kxil::api_start_modeller(), modeler::message(20, 1))) return 0;
    state.kernelRunning = true;
    if (!modeler::checkOutcome(kxil::api_initialise_faceter(-1), modeler::message(20, 2))) return 0;
    kxil::sendOzraPrintfPtrToAcis(modeler::host().print);
    kxil::sendOzraErrorAbortPtrToAcis(modeler::host().fatal);
    kxil::sendOzraProgressPollingPtrToAcis(modeler::progressPoll);
    state.started = true;
    if (modeler::host().startCallback) modeler::host().startCallback();
    setOption("save_old_sab", 0);
    setOption("save_entity_count", 0);
    setOption("tight_sphere_box", 1);
    setOption("bl_remote_ints", 0);
    setOption("silhouette_curves", 1);
    return 0;
}

double Func_012() {
    return modeler::kResolution;
}

Status Func_187(Print* print) {
    modeler::host().print = print;
    return Ozra::eOk;
}

Status Func_188(Fatal* fatal) {
    modeler::host().fatal = fatal;
    return Ozra::eOk;
}

Status Func_189(UserBreak* userBreak) {
    modeler::host().userBreak = userBreak;
    return Ozra::eOk;
}

Status Func_190(TempName* startCallback) {
    modeler::host().startCallback = startCallback;
    return Ozra::eOk;
}

Status Func_191(SaveBodies* save) {
    modeler::host().saveBodies = save;
    return Ozra::eOk;
}

Status Func_192(RestoreBodies* restore) {
    modeler::host().restoreBodies = restore;
    return Ozra::eOk;
}

Status Func_193(const int* splineFrame, const double* facetResolution, int32_t* suppressMessages,
                int32_t* quitting, int32_t* interrupted, const int* silhouettes) {
    modeler::Host& table = modeler::host();
    table.splineFrame = splineFrame;
    table.facetResolution = facetResolution;
    table.suppressMessages = suppressMessages;
    table.quitting = quitting;
    table.interrupted = interrupted;
    table.silhouettes = silhouettes;
    return Ozra::eOk;
}

// Operations that the kernel does not offer: they answer a constant and do nothing.

#define MODELER_CONSTANT_EXPORT(name, value) \
    int name() {                             \
        return value;                        \
    }

MODELER_CONSTANT_EXPORT(Func_011, 0)
MODELER_CONSTANT_EXPORT(Func_013, 0)
MODELER_CONSTANT_EXPORT(Func_014, 0)
MODELER_CONSTANT_EXPORT(Func_015, 0)
MODELER_CONSTANT_EXPORT(Func_016, 0)
MODELER_CONSTANT_EXPORT(Func_017, 0)
MODELER_CONSTANT_EXPORT(Func_018, 1)
MODELER_CONSTANT_EXPORT(Func_021, 0)
MODELER_CONSTANT_EXPORT(Func_022, 0)
MODELER_CONSTANT_EXPORT(Func_025, 0)
MODELER_CONSTANT_EXPORT(Func_029, 0)
MODELER_CONSTANT_EXPORT(Func_030, 0)
MODELER_CONSTANT_EXPORT(Func_042, 0)
MODELER_CONSTANT_EXPORT(Func_050, 0)
MODELER_CONSTANT_EXPORT(Func_104, 0)
MODELER_CONSTANT_EXPORT(Func_132, 0)
MODELER_CONSTANT_EXPORT(Func_133, 0)

#undef MODELER_CONSTANT_EXPORT

/// Not supported: the database's face-to-body request gets success and no body.
Status Func_127(Handle, Handle& body) {
    body = nullptr;
    return Ozra::eOk;
}

Status Func_053(Handle) {
    return Ozra::eOk;
}
}
