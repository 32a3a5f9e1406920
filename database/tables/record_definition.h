#pragma once

// What the source files of the record classes have in common.

#include <type_traits>

#include "database/core/filer_traits.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/memory.h"
#include "database/include/resource_strings.h"
#include "database/tables/symbol_table_record_impl.h"
#include "database/tables/table_messages.h"

/// The module that the record classes name when they stop for a programmer's mistake.
inline constexpr char kRecordModule[] = "dbsymtbi";

/// A text as a DXF table entry holds it: 249 characters at most.
inline std::string kxdbCutForDxf(const std::string& text) {
    return text.substr(0, KxDbImpSymbolTableRecord::kMaxNameBytes + 1);
}

template <class T>
using KxDbArgument = std::conditional_t<std::is_class_v<T>, const T&, T>;

/// Defines the runtime class and the default constructor of a record class.
#define KXDB_DEFINE_RECORD(Class, Imp, Parent, name)                            \
    Class::Class() : Parent(KxDbServices::newImp<Imp>()) {}                     \
    KXRX_DEFINE_CLASS(Class, Parent, .create = kxrxNew<Class>, .dxfName = name, \
                      .appName = KxDb::kAppTessary)

/// Defines the getter and the setter of the implementation's field that is named as the getter.
#define KXDB_DEFINE_FIELD(Class, Type, field, setter) \
    Type Class::field() const {                       \
        return imp()->field;                          \
    }                                                 \
    void Class::setter(KxDbArgument<Type> value) {    \
        imp()->change(imp()->field, value);           \
    }

/// Defines both getters of a text field.
#define KXDB_DEFINE_TEXT_GETTERS(Class, getter, field)         \
    Ozra::ErrorStatus Class::getter(char*& copy) const {       \
        return newString(imp()->field.c_str(), copy);          \
    }                                                          \
    Ozra::ErrorStatus Class::getter(const char*& text) const { \
        text = imp()->field.c_str();                           \
        return Ozra::eOk;                                      \
    }
