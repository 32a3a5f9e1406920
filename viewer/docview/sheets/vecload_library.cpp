#include "viewer/docview/sheets/vecload_library.h"

namespace {

constexpr char kLibraryName[] = "libvecload.so";

template <class Function>
bool bind(const platform::Module& module, const char* name, Function& function) {
    function = module.function<std::remove_pointer_t<Function>>(name);
    return function != nullptr;
}

}  // namespace

CQvVecloadLib::~CQvVecloadLib() {
    Unload();
}

bool CQvVecloadLib::Load() {
    if (m_module) return true;
    std::optional<platform::Module> module = platform::Module::load(kLibraryName);
    if (!module) return false;
    const bool isComplete = bind(*module, "VecloadOpenUsing", VecloadOpenUsing) &&
                            bind(*module, "VecloadClose", VecloadClose) &&
                            bind(*module, "VecloadValidate", VecloadValidate) &&
                            bind(*module, "VecloadMakeDatabase", VecloadMakeDatabase) &&
                            bind(*module, "VecloadGetLastStatus", VecloadGetLastStatus) &&
                            bind(*module, "VecloadAppendToDatabase", VecloadAppendToDatabase) &&
                            bind(*module, "VecloadSetEntityCallback", VecloadSetEntityCallback) &&
                            bind(*module, "VecloadSetImageDirectory", VecloadSetImageDirectory);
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

CQvVecloadLib& QvVecloadLib() {
    static CQvVecloadLib library;
    return library;
}
