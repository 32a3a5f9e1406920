#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The key of the user's key store under which applications are registered for demand loading:
///
///     <key>\<name>          LOADCTRLS = a number, and perhaps REGPATH = where the next two are
///     <key>\<name>\Loader   its first value: the module's file
///     <key>\<name>\Name     its first value: the application's name for people
///
/// The store is one tree, so the four roots that a REGPATH may begin with all lead into it.
const std::string& kxdbApplicationsKey();

/// One reading of an application's registration.
class KxAppRegistration {
public:
    enum Status { kRead = 0, kNotRead = 1, kReadingFailed = 3 };
    enum Result {
        kOk = 0,
        kEmptyKey = 1,
        kNoApplication = 3,
        kBadValue = 5,
        kUnexpectedValues = 6
    };
    enum Root { kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2, kUsers = 3 };

    /// The load control that forbids loading on demand for any reason.
    static constexpr uint32_t kNeverLoad = 0x10;

    struct Values {
        std::string loaderPath;
        std::string registrationPath;
        std::string nameValue;
        uint32_t loadControls = 0;
        Root root = kCurrentUser;
    };

    /// The name may come from a drawing: one that would lead to another key is no application's.
    static Result readRegistry(std::string_view name, Values& values);

    /// Drops white space and one pair of double quotes around the name.
    void setAppName(std::string_view name);

    /// A failure keeps what was read before.
    Status read();

    Status status() const { return m_status; }
    const char* appName() const { return m_appName.c_str(); }
    const char* loaderPath() const { return m_values.loaderPath.c_str(); }
    uint32_t loadControls() const { return m_values.loadControls; }
    const Values& values() const { return m_values; }

    /// Whether the load controls allow loading for one of these reasons.
    bool allowsLoad(uint32_t reasons) const {
        return (loadControls() & kNeverLoad) == 0 && (loadControls() & reasons) != 0;
    }

private:
    std::string m_appName;
    Values m_values;
    Status m_status = kNotRead;
};
