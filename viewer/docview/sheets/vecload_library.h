#pragma once

#include <optional>

#include "dwfimport/include/vecload.h"
#include "platform/system/module.h"

/// The DWF import, bound at run time: one for the program. Its entry points stay null until Load
/// finds the library and all of them.
class CQvVecloadLib {
public:
    CQvVecloadLib() = default;
    virtual ~CQvVecloadLib();
    CQvVecloadLib(const CQvVecloadLib&) = delete;
    CQvVecloadLib& operator=(const CQvVecloadLib&) = delete;

    /// Binds the library once. False, with nothing loaded, when it or an entry point is missing.
    bool Load();
    /// Lets the library go; true also when none was loaded.
    bool Unload();

    decltype(&::VecloadOpenUsing) VecloadOpenUsing = nullptr;
    decltype(&::VecloadClose) VecloadClose = nullptr;
    decltype(&::VecloadValidate) VecloadValidate = nullptr;
    decltype(&::VecloadMakeDatabase) VecloadMakeDatabase = nullptr;
    decltype(&::VecloadGetLastStatus) VecloadGetLastStatus = nullptr;
    decltype(&::VecloadAppendToDatabase) VecloadAppendToDatabase = nullptr;
    decltype(&::VecloadSetEntityCallback) VecloadSetEntityCallback = nullptr;
    decltype(&::VecloadSetImageDirectory) VecloadSetImageDirectory = nullptr;

private:
    void forget();

    std::optional<platform::Module> m_module;
};

/// The binding of the program.
CQvVecloadLib& QvVecloadLib();
