#pragma once

#include <utility>

namespace tarvos {

/// Gives a variable its old value back at the end of a scope.
template <class T>
class ScopedValue {
public:
    explicit ScopedValue(T& variable) : m_variable(variable), m_saved(variable) {}
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_saved(std::exchange(variable, value)) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { m_variable = m_saved; }

    const T& saved() const { return m_saved; }

private:
    T& m_variable;
    T m_saved;
};

}  // namespace tarvos
