/*
 * Binds the entry points of an import library at run time and releases them again. Load keeps the
 * module only when every entry was found, so a set m_module means that all the pointers are bound.
 * Unload and the destructor drop the module and the pointers together.
 */
#include "viewer/docview/sheets/vecload_library.h"

#include "viewer/docview/sheets/module_binding.h"

namespace {

constexpr char kLibraryName[] = "libvecload.so";

}  // namespace

CQvVecloadLib::~CQvVecloadLib() {
    Unload();
}

bool CQvVecloadLib::Load() {
    if (m_module) return true;
    std::optional<platform::Module> module = platform::Module::load(kLibraryName);
    if (!module) return false;
    const bool isComplete =
        QvBindEntry(*module, "VecloadOpenUsing", VecloadOpenUsing) &&
        QvBindEntry(*module, "VecloadClose", VecloadClose) &&
        QvBindEntry(*module, "VecloadValidate", VecloadValidate) &&
        QvBindEntry(*module, "VecloadMakeDatabase", VecloadMakeDatabase) &&
        QvBindEntry(*module, "VecloadGetLastStatus", VecloadGetLastStatus) &&
        QvBindEntry(*module, "VecloadAppendToDatabase", VecloadAppendToDatabase) &&
        QvBindEntry(*module, "VecloadSetEntityCallback", VecloadSetEntityCallback) &&
        QvBindEntry(*module, "VecloadSetImageDirectory", VecloadSetImageDirectory);
    // The chain of && stops at the first missing entry, so the pointers before it are already set.
    // They are cleared because the module is not kept.
    if (!isComplete) {
        forget();
        return false;
    }
    m_module = std::move(module);
    return true;
}

bool CQvVecloadLib::Unload() {
    m_module.reset();
    forget();
    return true;
}

void CQvVecloadLib::forget() {
    VecloadOpenUsing = nullptr;
    VecloadClose = nullptr;
    VecloadValidate = nullptr;
    VecloadMakeDatabase = nullptr;
    VecloadGetLastStatus = nullptr;
    VecloadAppendToDatabase = nullptr;
    VecloadSetEntityCallback = nullptr;
    VecloadSetImageDirectory = nullptr;
}

// Built on the first call; its destructor unloads the library when the program ends.
CQvVecloadLib& QvVecloadLib() {
    static CQvVecloadLib library;
    return library;
}
