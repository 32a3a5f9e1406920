/*
 * Keeps the ordered entries of a group and finds them by object id through a hash map that is
 * built on demand. The map covers a prefix of the list, and a lookup extends it to the end first.
 * Changes that shift entries or alter an id discard it, while marks and appended entries leave it
 * valid. Forgotten objects stay as null ids until the list is next looked at, and then go in one
 * sweep.
 */
#include "database/tables/group_entries.h"

#include <algorithm>

using Entry = KxDbGroupEntries::Entry;

namespace {

void setMark(Entry& entry, int16_t mark, bool on) {
    entry.marks = static_cast<int16_t>(on ? entry.marks | mark : entry.marks & ~mark);
}

}  // namespace

const std::vector<Entry>& KxDbGroupEntries::all() const {
    dropForgotten();
    return m_entries;
}

std::vector<KxDbObjectId> KxDbGroupEntries::liveIds() const {
    std::vector<KxDbObjectId> ids;
    for (const Entry& entry : all()) {
        if (entry.isLive()) ids.push_back(entry.id);
    }
    return ids;
}

std::optional<size_t> KxDbGroupEntries::find(KxDbObjectId id) const {
    dropForgotten();
    const auto positions = positionsOf(id);
    if (positions.empty()) return {};
    return positions.front();
}

std::optional<size_t> KxDbGroupEntries::findLive(KxDbObjectId id) const {
    dropForgotten();
    // An object that was removed and added again has a marked entry and a live one, so its first
    // entry is not enough.
    for (const size_t position : positionsOf(id)) {
        if (m_entries[position].isLive()) return position;
    }
    return {};
}

size_t KxDbGroupEntries::nextLive(size_t position) const {
    while (position < size() && !m_entries[position].isLive()) ++position;
    return std::min(position, size());
}

std::optional<size_t> KxDbGroupEntries::positionOf(uint32_t index) const {
    const std::optional<size_t> start = positionAfter(index);
    if (!start || nextLive(*start) == size()) return {};
    return nextLive(*start);
}

// Each round finds the next live entry and steps behind it. With live A, removed B and live C, a
// count of 1 gives 1, 2 gives 3, and 3 gives nothing. A count of 0 gives 0, even for an empty
// list.
std::optional<size_t> KxDbGroupEntries::positionAfter(uint32_t liveCount) const {
    size_t position = 0;
    for (; liveCount > 0; --liveCount) {
        position = nextLive(position);
        if (position++ == size()) return {};
    }
    return position;
}

uint32_t KxDbGroupEntries::indexOf(size_t position) const {
    return static_cast<uint32_t>(
        std::ranges::count_if(std::span(all()).first(position), &Entry::isLive));
}

void KxDbGroupEntries::assign(std::vector<Entry> entries) {
    m_entries = std::move(entries);
    m_hasForgotten = false;
    dropPositions();
}

void KxDbGroupEntries::insert(size_t position, std::span<const Entry> entries) {
    // Appending moves no entry, so the known positions still hold and positionsOf picks up the new
    // ones later.
    if (position < size()) dropPositions();
    m_entries.insert(m_entries.begin() + position, entries.begin(), entries.end());
}

void KxDbGroupEntries::erase(size_t position) {
    m_entries.erase(all().begin() + position);
    dropPositions();
}

void KxDbGroupEntries::setId(size_t position, KxDbObjectId id) {
    m_entries[position].id = id;
    // The map is keyed by id and would still list this position under the old one.
    dropPositions();
}

void KxDbGroupEntries::setRemoved(size_t position, bool removed) {
    setMark(m_entries[position], kRemoved, removed);
}

void KxDbGroupEntries::setErased(KxDbObjectId id, bool erased) {
    for (const size_t position : positionsOf(id)) setMark(m_entries[position], kErased, erased);
}

// Nothing moves here, so the map still fits the list. Many objects that go in a row cost one
// sweep, not one each.
void KxDbGroupEntries::forget(KxDbObjectId id) {
    for (const size_t position : positionsOf(id)) {
        m_entries[position].id.setNull();
        m_hasForgotten = true;
    }
}

// The span points into the map and ends with the next dropPositions. That is why find and findLive
// drop forgotten entries before they call this, not while they use the result.
std::span<const size_t> KxDbGroupEntries::positionsOf(KxDbObjectId id) const {
    for (; m_indexed < m_entries.size(); ++m_indexed) {
        m_positions[m_entries[m_indexed].id].push_back(m_indexed);
    }
    const auto found = m_positions.find(id);
    if (found == m_positions.end()) return {};
    return found->second;
}

void KxDbGroupEntries::dropPositions() const {
    m_positions.clear();
    m_indexed = 0;
}

void KxDbGroupEntries::dropForgotten() const {
    if (!m_hasForgotten) return;

    std::erase_if(m_entries, [](const Entry& entry) { return !entry.id; });
    m_hasForgotten = false;
    // The sweep has moved later entries down, so recorded positions no longer match.
    dropPositions();
}
