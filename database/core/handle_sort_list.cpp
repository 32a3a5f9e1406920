#include "database/core/handle_sort_list.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

/// Below this a merge sort is as quick as counting.
constexpr size_t kFewestForCounting = 512;
constexpr int kDigitBits = 8;
constexpr size_t kDigitValues = size_t{1} << kDigitBits;
constexpr int kDigits = 64 / kDigitBits;

using Entries = std::vector<KxDbHandleSortEntry>;
using Counts = std::array<std::array<size_t, kDigitValues>, kDigits>;

size_t digitOf(const KxDbHandleSortEntry& entry, int digit) {
    return static_cast<size_t>(entry.handle.value() >> (digit * kDigitBits)) & (kDigitValues - 1);
}

Counts countDigits(const Entries& entries) {
    Counts counts{};
    for (const KxDbHandleSortEntry& entry : entries) {
        for (int digit = 0; digit < kDigits; ++digit) ++counts[digit][digitOf(entry, digit)];
    }
    return counts;
}

/// Moves every entry to its place by one digit, keeping the order of entries with equal digits.
void placeByDigit(const Entries& from, Entries& to, int digit,
                  const std::array<size_t, kDigitValues>& counts) {
    std::array<size_t, kDigitValues> next{};
    size_t start = 0;
    for (size_t value = 0; value < kDigitValues; ++value) {
        next[value] = start;
        start += counts[value];
    }
    for (const KxDbHandleSortEntry& entry : from) to[next[digitOf(entry, digit)]++] = entry;
}

/// A stable sort by the handle's value, a digit at a time from the least significant; a digit that
/// every entry shares moves nothing and is passed over.
void sortByCounting(Entries& entries) {
    const Counts counts = countDigits(entries);
    Entries other(entries);
    Entries* from = &entries;
    Entries* to = &other;
    for (int digit = 0; digit < kDigits; ++digit) {
        const size_t value = digitOf(entries.front(), digit);
        if (counts[digit][value] == entries.size()) continue;
        placeByDigit(*from, *to, digit, counts[digit]);
        std::swap(from, to);
    }
    if (from != &entries) entries.swap(other);
}

}  // namespace

void KxDbHandleSortList::sortByHandle() {
    clearSortMarks();
    m_isSorted = true;
    if (m_entries.size() >= kFewestForCounting) {
        try {
            sortByCounting(m_entries);
            return;
        } catch (const std::bad_alloc&) {
            // The merge sort below needs no second list.
        }
    }
    std::ranges::stable_sort(m_entries, {}, &KxDbHandleSortEntry::handle);
}

void KxDbHandleSortList::clearSortMarks() {
    if (m_isSorted) return;
    for (const KxDbHandleSortEntry& entry : m_entries) {
        entry.stub->setOwn(KxDbStub::kSortMark, false);
    }
}
