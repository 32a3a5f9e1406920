#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "database/include/rx_object.h"

/// What the dynamic linker knows of a loaded module; its address is the module's application id.
/// The class is never registered.
class KxRxGenHand : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxGenHand);

    /// For the module's own use, but for the second word, which points to its name.
    using AppInfo = std::array<std::uintptr_t, 7>;

    explicit KxRxGenHand(void* handle = nullptr) : m_handle(handle) {}

    /// True for a record with the same handle.
    bool isEqualTo(const KxRxObject* other) const override;

    void* handle() const { return m_handle; }
    void setHandle(void* handle) { m_handle = handle; }

    /// Null until it is set.
    const char* nameText() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    void setName(const char* name);
    virtual AppInfo* appInfo();

    bool locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    /// The application name under which the module is registered; null if it was loaded by name.
    const char* registryPathText() const;
    void setRegistryPath(const char* path) { m_registryPath = path; }
    std::uint32_t loadFlags() const { return m_loadFlags; }
    void setLoadFlags(std::uint32_t flags) { m_loadFlags = flags; }
    bool demandLoaded() const { return m_demandLoaded; }
    void setDemandLoaded(bool demandLoaded) { m_demandLoaded = demandLoaded; }

private:
    void* m_handle;
    std::string m_name;
    AppInfo m_appInfo{};
    bool m_locked = true;
    std::uint32_t m_loadFlags = 0;
    bool m_demandLoaded = false;
    std::string m_registryPath;
};
