#pragma once

#include <deque>
#include <string_view>

#include "graphics/core/options/option_value.h"

/// A named, typed setting.
class VL_Option {
public:
    explicit VL_Option(const VL_Option_Definition& definition, const VL_Option_Value& value = {})
        : definition(definition), value(value) {}
    /// The type and count are those of the default value.
    VL_Option(const VL_String& name, VL_Option_Enum::Scope scope, const VL_Option_Value& value)
        : definition(name, value.type(), value.count(), scope), value(value) {}
    template <class T, std::same_as<T>... More>
    VL_Option(const VL_String& name, VL_Option_Enum::Scope scope, T first, T second, More... more)
        : VL_Option(name, scope, VL_Option_Value(first, second, more...)) {}

    const VL_String& name() const { return definition->name; }
    VL_Option_Enum::Type type() const { return definition->type; }
    bool is_local() const { return definition->scope == VL_Option_Enum::local; }
    bool is_global() const { return definition->scope == VL_Option_Enum::global; }

    /// The option then counts as set, unless the value is of no type.
    void set(const VL_Option_Value& new_value);
    /// Takes the value, unless the option is set.
    void inherit(const VL_Option_Value& new_value);

    VL_Option_Definition definition;
    VL_Option_Value value;
    bool is_set = false;  ///< false for a default or an inherited value
};

/// Options in the order in which they were added. They never move and are never removed.
class VL_Option_Table : public VL_Copyable<VL_Option_Table> {
public:
    /// Appends a copy and answers it. Names need not be unique.
    VL_Option* add(const VL_Option& option);

    /// The first option of that name, or null. The members of an aggregate are found as
    /// "aggregate/member"; the aggregate itself is never answered.
    VL_Option* find(const VL_String& path);
    const VL_Option* find(const VL_String& path) const;

    /// A walk with the table's one cursor; null ends it.
    VL_Option* first() const;
    VL_Option* next() const;
    auto begin() const { return m_options.begin(); }
    auto end() const { return m_options.end(); }

    /// Marks every option as not set, and keeps the values.
    void unset();
    /// Takes the options that are set in `source`, adding those that are missing here.
    void set(const VL_Option_Table& source);
    /// Takes the global options of `source` that are missing or not set here.
    void inherit(const VL_Option_Table& source);

private:
    VL_Option* counterpart(const VL_Option& option) const;
    VL_Option* named(std::string_view name) const;
    VL_Option* at_path(std::string_view path) const;
    VL_Option* at_cursor() const;

    mutable std::deque<VL_Option> m_options;
    mutable std::size_t m_cursor = 0;
};

/// A nested table, as the value of an option.
class VL_Aggregate_Option : public VL_Pointer<VL_Option_Table> {
public:
    VL_Aggregate_Option() : VL_Pointer(new VL_Option_Table) {}
};
