#pragma once

#include <QString>
#include <string>
#include <type_traits>

namespace res {

/// One piece of wording, under the number by which a translation knows it.
///
///     inline constexpr res::Text kNotFound{14001, "There is no page %1 in %2."};
///     QvErrorBox(text::kNotFound(page, path));
struct Text {
    int id;
    const char* utf8;

    operator QString() const { return QString::fromUtf8(utf8); }

    /// The text with %1, %2 and so on replaced by the numbers or strings given.
    template <class... Values>
    QString operator()(const Values&... values) const {
        if constexpr (sizeof...(values) == 0) {
            return QString::fromUtf8(utf8);
        } else {
            return QString::fromUtf8(utf8).arg(written(values)...);
        }
    }

private:
    template <class Value>
    static QString written(const Value& value) {
        if constexpr (std::is_arithmetic_v<Value>) {
            return QString::number(value);
        } else if constexpr (std::is_convertible_v<Value, std::string_view>) {
            return QString::fromStdString(std::string(value));
        } else {
            return value;
        }
    }
};

/// Such as "1.0.0".
QString productVersion();

}  // namespace res
