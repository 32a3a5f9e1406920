#pragma once

#include <concepts>
#include <string>
#include <utility>

/// Names of options, fonts and files. A null character pointer counts as the empty text.
class VL_String {
public:
    VL_String() = default;
    VL_String(const char* text) : m_text(text ? text : "") {}
    VL_String(std::string text) : m_text(std::move(text)) {}

    const char* text() const { return m_text.c_str(); }
    int length() const { return static_cast<int>(m_text.size()); }
    const std::string& str() const { return m_text; }

    void copy(const VL_String& other) { m_text = other.m_text; }
    void concatenate(const VL_String& other) { m_text += other.m_text; }

    /// Replaces the text as `printf` would write it, and answers the new length. An empty format
    /// answers 0 and changes nothing.
    int Format(const char* format, ...);
    template <std::same_as<VL_String> String, class... Arguments>
    int Format(const String& format, Arguments... arguments) {
        return Format(format.text(), arguments...);
    }

    friend bool operator==(const VL_String&, const VL_String&) = default;
    friend VL_String operator+(const VL_String& left, const VL_String& right) {
        return left.m_text + right.m_text;
    }

private:
    std::string m_text;
};
