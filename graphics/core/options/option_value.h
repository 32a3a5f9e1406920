#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "graphics/core/appearance/palette.h"
#include "graphics/core/foundation/counted.h"
#include "graphics/core/foundation/string.h"

class VL_Aggregate_Option;

// Long options carry window, context and bitmap handles, which must come back whole.
static_assert(sizeof(long) == sizeof(std::intptr_t));

struct VL_Option_Enum {
    enum Type : int {
        no_value = 0,
        boolean_value = 1,
        int_value = 2,
        long_value = 3,  ///< as wide as a pointer
        float_value = 4,
        string_value = 5,
        palette_value = 6,
        address_value = 7,
        aggregate_value = 8,
        double_value = 9,
    };

    enum Scope : int {
        local = 0,   ///< stays with the table that holds it
        global = 1,  ///< is inherited by other tables
    };
};

class VL_Option_Value_Data : public VL_Copyable<VL_Option_Value_Data> {
public:
    explicit VL_Option_Value_Data(VL_Option_Enum::Type type = VL_Option_Enum::no_value,
                                  int count = 0);
    VL_Option_Value_Data(const VL_Option_Value_Data& other);
    ~VL_Option_Value_Data() override;

    const VL_Option_Enum::Type type;
    const int count;

    // The elements: only the array of the value's type has any.
    std::vector<std::intptr_t> integers;  ///< booleans, ints, longs and addresses
    std::vector<double> reals;            ///< floats and doubles
    std::vector<VL_String> strings;
    std::vector<VL_Palette> palettes;
    std::vector<VL_Aggregate_Option> aggregates;
};

/// An array of elements of one type. Booleans, ints, longs and addresses may be read as one
/// another, and so may floats and doubles. Any other mismatch, and an index out of range, reads as
/// zero or empty and writes nothing.
class VL_Option_Value : public VL_Pointer<VL_Option_Value_Data> {
public:
    VL_Option_Value() : VL_Pointer(new VL_Option_Value_Data) {}
    VL_Option_Value(VL_Option_Enum::Type type, int count)
        : VL_Pointer(new VL_Option_Value_Data(type, count)) {}

    VL_Option_Value(bool value);
    VL_Option_Value(unsigned char value);
    VL_Option_Value(long value);
    VL_Option_Value(const void* address);
    VL_Option_Value(const char* text) : VL_Option_Value(VL_String(text)) {}
    VL_Option_Value(const VL_String& text);
    VL_Option_Value(const VL_Palette& palette);
    VL_Option_Value(const VL_Aggregate_Option& aggregate);

    template <std::same_as<int>... More>
    VL_Option_Value(int first, More... more)
        : VL_Option_Value(VL_Option_Enum::int_value, 1 + sizeof...(more)) {
        data->integers = {first, more...};
    }
    template <std::same_as<float>... More>
    VL_Option_Value(float first, More... more)
        : VL_Option_Value(VL_Option_Enum::float_value, 1 + sizeof...(more)) {
        data->reals = {first, more...};
    }
    template <std::same_as<double>... More>
    VL_Option_Value(double first, More... more)
        : VL_Option_Value(VL_Option_Enum::double_value, 1 + sizeof...(more)) {
        data->reals = {first, more...};
    }

    VL_Option_Enum::Type type() const { return data->type; }
    int count() const { return data->count; }

    unsigned char as_boolean(int i = 0) const { return static_cast<unsigned char>(as_long(i)); }
    int as_int(int i = 0) const { return static_cast<int>(as_long(i)); }
    long as_long(int i = 0) const { return number(data->integers, i); }
    void* as_address(int i = 0) const { return reinterpret_cast<void*>(as_long(i)); }
    float as_float(int i = 0) const { return static_cast<float>(as_double(i)); }
    double as_double(int i = 0) const { return number(data->reals, i); }
    const VL_String& as_string(int i = 0) const;
    const VL_Palette& as_palette(int i = 0) const;
    const VL_Aggregate_Option& as_aggregate(int i = 0) const;
    /// Does not copy on write: a change reaches every holder of this value.
    VL_Aggregate_Option& as_aggregate(int i = 0);

    void set_as_boolean(int i, unsigned char value) { set_as_long(i, value); }
    void set_as_int(int i, int value) { set_as_long(i, value); }
    void set_as_long(int i, long value);
    void set_as_address(int i, const void* value) { set_as_long(i, reinterpret_cast<long>(value)); }
    void set_as_float(int i, float value) { set_as_double(i, value); }
    void set_as_double(int i, double value);
    void set_as_string(int i, const VL_String& value);
    void set_as_palette(int i, const VL_Palette& value);
    void set_as_aggregate(int i, const VL_Aggregate_Option& value);

private:
    template <class T>
    static T number(const std::vector<T>& elements, int i) {
        const auto index = static_cast<std::size_t>(i);
        return index < elements.size() ? elements[index] : 0;
    }
};

class VL_Option_Definition_Data : public VL_Copyable<VL_Option_Definition_Data> {
public:
    VL_Option_Definition_Data(const VL_String& name, VL_Option_Enum::Type type, int count,
                              VL_Option_Enum::Scope scope)
        : name(name), type(type), count(count), scope(scope) {}

    const VL_String name;
    const VL_Option_Enum::Type type;
    const int count;
    const VL_Option_Enum::Scope scope;
};

class VL_Option_Definition : public VL_Pointer<VL_Option_Definition_Data> {
public:
    VL_Option_Definition(const VL_String& name, VL_Option_Enum::Type type, int count,
                         VL_Option_Enum::Scope scope)
        : VL_Pointer(new VL_Option_Definition_Data(name, type, count, scope)) {}
};
