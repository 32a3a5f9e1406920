#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/include/object_id.h"

/// Finds the positions in a table's list by the stored names of their records, erased ones too.
class KxDbSymbolNameIndex {
public:
    /// The stored name of a record, whatever its open state. Empty when it cannot be had.
    static std::string recordName(KxDbObjectId id);

    bool isBuilt() const { return m_isBuilt; }
    void build(std::span<const KxDbObjectId> records);
    void clear();

    /// Notes the record at a position, which may be the one after the last. An index that is not
    /// built stays so.
    void replace(int position, KxDbObjectId id);

    /// In ascending order.
    std::span<const int> search(const std::string& name) const;
    const std::string& nameAt(int position) const { return m_names[position]; }

private:
    void insert(int position);
    void remove(int position);

    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::vector<int>> m_positions;
    bool m_isBuilt = false;
};
