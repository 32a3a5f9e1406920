#pragma once

#include <string>

namespace test {

/// Makes the C library write numbers with a decimal comma while it lives. Where the system has no
/// such locale, one is compiled from the system's sources into a folder of the test's own.
class DecimalCommaLocale {
public:
    explicit DecimalCommaLocale(const std::string& folder);
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool hasComma() const;

private:
    std::string m_old;
};

}  // namespace test
