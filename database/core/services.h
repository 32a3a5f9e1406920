#pragma once

#include <cstdint>
#include <utility>

#include "database/include/rx_service.h"

class KxDbDwgCopyFiler;

/// The service that makes the implementation object of every public database class.
class KxDbServices : public KxRxService {
public:
    KXRX_DECLARE_CLASS(KxDbServices);

    /// The public object that is given the result owns it.
    template <class Imp, class... Arguments>
    static Imp* newImp(Arguments&&... arguments) {
        return new Imp(std::forward<Arguments>(arguments)...);
    }
};

/// The application names under which the library's classes are filed. The quotes belong to them.
namespace KxDb {
inline constexpr char kAppNone[] = "\"\"";
inline constexpr char kAppTessary[] = "\"Tessary\"";
inline constexpr char kAppOzra[] = "\"Ozra\"";
inline constexpr char kAppSkelda[] = "\"OZRA_SKELDA\"";
inline constexpr char kAppNullString[] = "nullstr";
inline constexpr char kAppTessaryUnquoted[] = "Tessary";
}  // namespace KxDb

/// Null before start-up and after shut-down.
KxDbServices* kxdbServices();

/// Registers the classes of this folder.
void kxdbRegisterCoreClasses();
/// Start-up calls this once the classes of all folders are registered.
void kxdbInitServices();
void kxdbTermServices();

/// The filer through which KxDbObject::copyFrom copies. It drops ownership ids.
KxDbDwgCopyFiler& kxdbSharedCopyFiler();

[[noreturn]] void kxdbDbMainFatal(int number, uintptr_t address);
