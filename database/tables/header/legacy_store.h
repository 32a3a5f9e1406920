#pragma once

// How a header's setters change the legacy engine's copy of a variable.

#include <cstddef>
#include <string>
#include <type_traits>

#include "database/core/legacy/legacy_state.h"

/// Names the legacy engine's copy of a header variable.
struct KxDbSysVarDescriptor {
    template <class Value>
    KxDbSysVarDescriptor(const char* name, Value& variable)
        : name(name), width(sizeof(Value)), address(&variable) {}

    const char* name;
    std::size_t width;
    void* address;
};

/// Tells the editor that a variable is about to change and, at the end of the scope, that it has;
/// then hands the units of the context that holds the variable to the functions that write numbers.
class KxDbSysVarChange {
public:
    KxDbSysVarChange(KxDbLegacyContext& context, const KxDbSysVarDescriptor& variable);
    KxDbSysVarChange(const KxDbSysVarChange&) = delete;
    KxDbSysVarChange& operator=(const KxDbSysVarChange&) = delete;
    ~KxDbSysVarChange();

private:
    KxDbLegacyContext& m_context;
    const char* m_name;
};

// Each of these is one announced change of a variable that the context holds.

template <class Value>
void kxdbSetLegacyValue(KxDbLegacyContext& context, const char* name, Value& variable,
                        const Value& value) {
    const KxDbSysVarChange change(context, {name, variable});
    variable = value;
}

/// Stores 0 or 1.
void kxdbSetLegacyFlag(KxDbLegacyContext& context, const char* name, int& variable, int value);
/// With the context's repair switch on, a value beyond 16 bits loses its sign.
void kxdbSetLegacyShort(KxDbLegacyContext& context, const char* name, short& variable, int value);
void kxdbSetLegacyReal(KxDbLegacyContext& context, const char* name, double& variable,
                       double value);
void kxdbSetLegacyText(KxDbLegacyContext& context, const char* name, std::string& variable,
                       const std::string& text);

/// How a variable is coupled to the legacy engine: see include/header_variable_list.h.
enum class KxDbCoupling { Stored, Shared, Mirrored };

/// Expands to its arguments unless the row's accessors are written out by hand.
#define KXDB_UNLESS_CUSTOM(coupling, ...) KXDB_KEEP_##coupling(__VA_ARGS__)
#define KXDB_KEEP_Stored(...) __VA_ARGS__
#define KXDB_KEEP_Shared(...) __VA_ARGS__
#define KXDB_KEEP_Mirrored(...) __VA_ARGS__
#define KXDB_KEEP_Custom(...)

/// Stores into the legacy copy as the coupling asks. Even a variable whose getter never looks at
/// the copy must keep it in step, since the copy comes back when the drawing is released.
template <class Variable, class Value>
void kxdbStoreLegacy(KxDbLegacyContext& context, KxDbCoupling coupling, const char* name,
                     Variable& variable, Value value) {
    if (coupling != KxDbCoupling::Mirrored) {
        variable = static_cast<Variable>(value);
        kxdbUpdateUnitSettings(context);
    } else if constexpr (std::is_same_v<Variable, int>) {
        kxdbSetLegacyFlag(context, name, variable, value);
    } else if constexpr (std::is_same_v<Variable, short>) {
        kxdbSetLegacyShort(context, name, variable, value);
    } else {
        kxdbSetLegacyValue(context, name, variable, static_cast<Variable>(value));
    }
}
