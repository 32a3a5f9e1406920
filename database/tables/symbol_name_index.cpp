/*
 * Maps stored names to positions in a table's record list. m_names holds the name last noted at
 * each position, and m_positions holds the ascending positions for each name; both must change
 * together. The index copies the names, so it can still find an old entry after the record itself
 * was renamed.
 */
#include "database/tables/symbol_name_index.h"

#include <algorithm>

#include "database/core/peek.h"
#include "database/tables/symbol_table_record_impl.h"

std::string KxDbSymbolNameIndex::recordName(KxDbObjectId id) {
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    return record ? record->imp()->storedName() : std::string();
}

void KxDbSymbolNameIndex::build(std::span<const KxDbObjectId> records) {
    // A record that is read from the file here reports its name, which an unbuilt index ignores.
    clear();
    for (const KxDbObjectId id : records) {
        m_names.push_back(recordName(id));
        insert(static_cast<int>(m_names.size()) - 1);
    }
    m_isBuilt = true;
}

void KxDbSymbolNameIndex::clear() {
    m_names.clear();
    m_positions.clear();
    m_isBuilt = false;
}

void KxDbSymbolNameIndex::replace(int position, KxDbObjectId id) {
    if (!m_isBuilt) return;

    std::string name = recordName(id);
    // One past the last appends. Replacing at position 3 of three names makes a fourth.
    if (position == std::ssize(m_names)) {
        m_names.emplace_back();
    } else {
        if (name == m_names[position]) return;
        // Must run before the name is overwritten, since it finds the old entry by m_names.
        remove(position);
    }
    m_names[position] = std::move(name);
    insert(position);
}

std::span<const int> KxDbSymbolNameIndex::search(const std::string& name) const {
    const auto found = m_positions.find(name);
    if (found == m_positions.end()) return {};
    return found->second;
}

void KxDbSymbolNameIndex::insert(int position) {
    std::vector<int>& positions = m_positions[m_names[position]];
    // Inserting at the lower bound keeps the list sorted, which remove relies on for its own
    // search.
    positions.insert(std::ranges::lower_bound(positions, position), position);
}

void KxDbSymbolNameIndex::remove(int position) {
    const auto entry = m_positions.find(m_names[position]);
    std::vector<int>& positions = entry->second;
    positions.erase(std::ranges::lower_bound(positions, position));
    if (positions.empty()) m_positions.erase(entry);
}
