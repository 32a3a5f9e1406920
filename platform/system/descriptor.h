#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {

/// The error of the last system call that failed.
inline std::error_code lastError() {
    return {errno, std::generic_category()};
}

/// Owns an open file descriptor. A negative number stands for none.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : m_number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_number, other.m_number);
        return *this;
    }
    ~Descriptor() {
        if (m_number >= 0) ::close(m_number);
    }

    explicit operator bool() const { return m_number >= 0; }
    int number() const { return m_number; }

    /// Closes the descriptor now, and answers 0 or the error of the close, which for a file that
    /// was written may be the first word that its data could not be stored.
    int close() {
        if (m_number < 0) return 0;
        const int result = ::close(std::exchange(m_number, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_number;
};

}  // namespace platform
