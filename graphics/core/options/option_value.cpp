/*
 * Holds the elements of an option value in one array per storage kind and gives checked access to
 * them. The constructor of the data sizes just the array that fits the type, so the other arrays
 * stay empty. That makes the index check serve as the type check as well: a mismatched read or
 * write finds no element. Reads then fall back to an empty object, and writes are dropped in
 * store().
 */
#include "graphics/core/options/option_value.h"

#include <algorithm>

#include "graphics/core/options/option_table.h"

namespace {

template <class T>
bool has_element(const std::vector<T>& elements, int i) {
    // A negative index turns into a huge unsigned number, so the single comparison rejects it
    // along with indexes past the end.
    return static_cast<std::size_t>(i) < elements.size();
}

template <class T>
const T& element_or_empty(const std::vector<T>& elements, int i) {
    if (has_element(elements, i)) return elements[i];
    // The fallback is static because the callers hand out a reference to it.
    static const T empty;
    return empty;
}

template <class T>
void store(VL_Option_Value& value, std::vector<T> VL_Option_Value_Data::*elements, int i,
           std::type_identity_t<T> element) {
    // The check comes before modify(), so a write that misses leaves the data alone. For example,
    // set_as_long(0, 5) on a float value finds integers empty and does nothing.
    if (has_element(value.data->*elements, i)) (value.modify()->*elements)[i] = element;
}

}  // namespace

// A negative count becomes 0, since it would otherwise reach resize() as a huge size. New numbers
// start at zero. A value of no type keeps its count but has no elements.
VL_Option_Value_Data::VL_Option_Value_Data(VL_Option_Enum::Type type, int wanted_count)
    : type(type), count(std::max(wanted_count, 0)) {
    switch (type) {
        case VL_Option_Enum::boolean_value:
        case VL_Option_Enum::int_value:
        case VL_Option_Enum::long_value:
        case VL_Option_Enum::address_value:
            integers.resize(count);
            break;
        case VL_Option_Enum::float_value:
        case VL_Option_Enum::double_value:
            reals.resize(count);
            break;
        case VL_Option_Enum::string_value:
            strings.resize(count);
            break;
        case VL_Option_Enum::palette_value:
            palettes.resize(count);
            break;
        case VL_Option_Enum::aggregate_value:
            aggregates.resize(count);
            break;
        default:
            break;
    }
}

// Defined here, as is the destructor, because the header only declares VL_Aggregate_Option, and
// the vector of them needs the complete type.
VL_Option_Value_Data::VL_Option_Value_Data(const VL_Option_Value_Data&) = default;
VL_Option_Value_Data::~VL_Option_Value_Data() = default;

// The cast selects the unsigned char constructor; a plain bool would select this one again.
VL_Option_Value::VL_Option_Value(bool value) : VL_Option_Value(static_cast<unsigned char>(value)) {}

VL_Option_Value::VL_Option_Value(unsigned char value)
    : VL_Option_Value(VL_Option_Enum::boolean_value, 1) {
    set_as_boolean(0, value);
}

VL_Option_Value::VL_Option_Value(long value) : VL_Option_Value(VL_Option_Enum::long_value, 1) {
    set_as_long(0, value);
}

VL_Option_Value::VL_Option_Value(const void* address)
    : VL_Option_Value(VL_Option_Enum::address_value, 1) {
    set_as_address(0, address);
}

VL_Option_Value::VL_Option_Value(const VL_String& text)
    : VL_Option_Value(VL_Option_Enum::string_value, 1) {
    set_as_string(0, text);
}

VL_Option_Value::VL_Option_Value(const VL_Palette& palette)
    : VL_Option_Value(VL_Option_Enum::palette_value, 1) {
    set_as_palette(0, palette);
}

VL_Option_Value::VL_Option_Value(const VL_Aggregate_Option& aggregate)
    : VL_Option_Value(VL_Option_Enum::aggregate_value, 1) {
    set_as_aggregate(0, aggregate);
}

const VL_String& VL_Option_Value::as_string(int i) const {
    return element_or_empty(data->strings, i);
}

const VL_Palette& VL_Option_Value::as_palette(int i) const {
    return element_or_empty(data->palettes, i);
}

const VL_Aggregate_Option& VL_Option_Value::as_aggregate(int i) const {
    return element_or_empty(data->aggregates, i);
}

VL_Aggregate_Option& VL_Option_Value::as_aggregate(int i) {
    if (has_element(data->aggregates, i)) return data->aggregates[i];

    // What is written to an element that does not exist must not be read back later.
    thread_local VL_Aggregate_Option discarded;
    // Each miss starts with a fresh table, which also replaces what an earlier miss on this thread
    // returned.
    discarded = {};
    return discarded;
}

void VL_Option_Value::set_as_long(int i, long value) {
    store(*this, &VL_Option_Value_Data::integers, i, value);
}

// Floats come through here too; widening to double and back returns the same float.
void VL_Option_Value::set_as_double(int i, double value) {
    store(*this, &VL_Option_Value_Data::reals, i, value);
}

void VL_Option_Value::set_as_string(int i, const VL_String& value) {
    store(*this, &VL_Option_Value_Data::strings, i, value);
}

void VL_Option_Value::set_as_palette(int i, const VL_Palette& value) {
    store(*this, &VL_Option_Value_Data::palettes, i, value);
}

void VL_Option_Value::set_as_aggregate(int i, const VL_Aggregate_Option& value) {
    store(*this, &VL_Option_Value_Data::aggregates, i, value);
}
