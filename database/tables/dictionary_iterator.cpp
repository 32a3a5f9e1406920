/*
 * Walks the entries of a dictionary in key order or in number order, while the dictionary may
 * change under the walk. The iterator shares no ownership of the entry table, and each question
 * about its place becomes a fresh lookup through current() and seek(). Moves go through moveTo(),
 * which stores the key and number that later lookups start from. Once the table is gone, the walk
 * is done.
 */
#include "database/include/opened.h"
#include "database/tables/dictionary_impl.h"

namespace {

using Entry = KxDbDictionaryEntries::Entry;

/// It keeps the key and number of its place rather than the entry, which may go at any time.
class KxDbImpDictionaryIterator : public KxDbDictionaryIterator {
public:
    KxDbImpDictionaryIterator(const std::shared_ptr<KxDbDictionaryEntries>& entries,
                              KxRx::DictIterType order)
        : m_entries(entries), m_byKey(order == KxRx::kDictSorted) {
        start();
    }

    // The text belongs to the entry, so the pointer lasts no longer than the entry and its present
    // key.
    const char* name() const override { return done() ? nullptr : current()->key.c_str(); }
    KxDbObjectId objectId() const override { return done() ? KxDbObjectId() : current()->id; }
    uint32_t entryNumber() const override { return done() ? 0 : current()->number; }
    bool done() const override { return current() == nullptr; }
    Ozra::ErrorStatus status() const override { return m_status; }

    Ozra::ErrorStatus getObject(KxDbObject*& object, KxDb::OpenMode mode) override {
        object = nullptr;
        if (m_entries.expired()) return Ozra::eNullIterator;

        m_status = done() ? Ozra::eIteratorDone : kxdbOpenObject(object, objectId(), mode);
        return m_status;
    }

    bool next() override { return moveTo(seek(true)); }

    // Searches from the start in the walk's own order, so an id that is not there leaves the
    // iterator at the end and its earlier place is lost.
    bool setPosition(KxDbObjectId id) override {
        start();
        while (!done() && objectId() != id) next();
        return !done();
    }

    // The order of the walks is not compared. Two iterators at the end of the same table are
    // equal.
    bool isEqualTo(const KxRxObject* other) const override {
        const auto* walk = dynamic_cast<const KxDbImpDictionaryIterator*>(other);
        return walk && walk->m_entries.lock() == m_entries.lock() && walk->current() == current();
    }

private:
    void start() {
        const auto entries = m_entries.lock();
        if (!entries || entries->byKey().empty()) {
            moveTo(nullptr);
        } else {
            // The key map holds pointers to the entries, while the number map holds the entries
            // themselves.
            moveTo(m_byKey ? entries->byKey().begin()->second
                           : &entries->byNumber().begin()->second);
        }
    }

    const Entry* current() const { return seek(false); }

    /// The first entry at the place or behind it; with `beyond`, behind it.
    const Entry* seek(bool beyond) const {
        // With entries 1, 2 and 3 and the place at 2, removing 2 makes current() answer 3. The
        // stored number stays 2, so next() then moves to 3 and does not skip it.
        const auto entries = m_entries.lock();
        if (!entries || m_atEnd) return nullptr;

        if (m_byKey) {
            const auto& map = entries->byKey();
            const auto found = beyond ? map.upper_bound(m_key) : map.lower_bound(m_key);
            return found == map.end() ? nullptr : found->second;
        }
        const auto& map = entries->byNumber();
        const auto found = beyond ? map.upper_bound(m_number) : map.lower_bound(m_number);
        return found == map.end() ? nullptr : &found->second;
    }

    bool moveTo(const Entry* entry) {
        m_atEnd = entry == nullptr;
        if (m_atEnd) return false;

        m_key = entry->key;
        m_number = entry->number;
        return true;
    }

    std::weak_ptr<const KxDbDictionaryEntries> m_entries;
    bool m_byKey;
    // Set by a move only. After that, entries added to the table do not revive the walk until
    // setPosition starts it again.
    bool m_atEnd = false;
    std::string m_key;
    uint32_t m_number = 0;
    Ozra::ErrorStatus m_status = Ozra::eOk;
};

}  // namespace

KXRX_DEFINE_CLASS(KxDbDictionaryIterator, KxRxObject);

KxDbDictionaryIterator* KxDbImpDictionary::newIterator(KxRx::DictIterType order) const {
    return new KxDbImpDictionaryIterator(m_entries, order);
}
