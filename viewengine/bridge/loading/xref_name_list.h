#pragma once

#include <string>
#include <unordered_map>

#include "platform/system/ascii.h"

/// Block names without repeats, compared in any case.
class DwgXrefNameList {
public:
    /// False for null, and for a name that is there.
    bool add(const char* name) {
        const int position = static_cast<int>(m_positions.size());
        return name && m_positions.emplace(platform::upperCased(name), position).second;
    }

    /// -1 for a name that is not there.
    int indexOf(const char* name) const {
        const auto found = name ? m_positions.find(platform::upperCased(name)) : m_positions.end();
        return found == m_positions.end() ? -1 : found->second;
    }

    void freeAll() { m_positions.clear(); }

private:
    std::unordered_map<std::string, int> m_positions;
};
