// The ids of the octree's nodes, and the walks over them.

#include <algorithm>
#include <climits>

#include "database/core/octree/index_tuning.h"
#include "database/core/octree/octree.h"
#include "database/include/database.h"

namespace {

constexpr int kAxes = 3;
// Offset of the maxima in a box: the minimum of an axis stands at `axis`, its maximum at `kMaximum
// + axis`.
constexpr int kMaximum = 3;
/// A node packs its new ids once it holds more than these.
constexpr int kMostUnpacked = 256;
// Section capacities in bytes, without the trailer. The large one is also the longest used length
// that readSections accepts.
constexpr int kSmallSection = 32;
constexpr int kMiddleSection = 64;
constexpr int kLargeSection = 256;
/// Sections for at most this many ids are small, and for more than the other large.
constexpr int kFewEntries = 12;
constexpr int kManyEntries = 28;
constexpr int kLengthBytes = 2;
constexpr int kTrailerBytes = KxDbObjectMapSection::kChecksumSize;

// Picks a capacity by how many ids are still to be packed: 12 get 32 bytes, 20 get 64, 40 get 256.
// This is only an estimate; pack opens a further section when the ids do not fit.
int sectionSizeFor(int entriesLeft) {
    if (entriesLeft <= kFewEntries) return kSmallSection;
    if (entriesLeft > kManyEntries) return kLargeSection;
    return kMiddleSection;
}

/// The smallest section that holds a filed section of that used length.
int sectionSizeHolding(int usedLength) {
    // A used length of 40 gives a section of 64 bytes, which leaves room for everything that was
    // filed.
    if (usedLength <= kSmallSection) return kSmallSection;
    if (usedLength <= kMiddleSection) return kMiddleSection;
    return kLargeSection;
}

// The high byte comes first: bytes 1 and 0 give 256.
int loadBigLength(const uint8_t* bytes) {
    return bytes[0] << CHAR_BIT | bytes[1];
}

}  // namespace

// The store of one node.

KxDbOctreeIdStore::Section::Section(int capacity)
    : buffer(capacity + kTrailerBytes), bytes(buffer.data(), capacity) {
    // `bytes` works directly in the memory of `buffer`, so `buffer` must stay declared before it
    // and must not be resized afterwards.
    bytes.resetForWrite();
}

KxDbOctreeIdStore::KxDbOctreeIdStore(KxDbOctree* tree, int initialBlock)
    : m_tree(tree), m_newEntries(std::make_unique<KxDbHandleSortList>(initialBlock)) {}

// save sets kOnPage alone and a load sets kLoaded alone, so ids are read back only when memory no
// longer holds them.
Ozra::ErrorStatus KxDbOctreeIdStore::ensureLoaded() {
    if (!(m_flags & kOnPage) || (m_flags & kLoaded)) return Ozra::eOk;
    return load(false);
}

Ozra::ErrorStatus KxDbOctreeIdStore::add(KxDbStub* stub, uint8_t value) {
    if (const auto status = ensureLoaded(); status != Ozra::eOk) return status;
    // The check comes before the append, so the list can reach 257 entries; the next add packs
    // those first and then starts a new list.
    if (newEntryCount() > kMostUnpacked) {
        if (const auto status = pack(); status != Ozra::eOk) return status;
    }
    m_newEntries->append(KxDbHandleSortEntry(stub, value));
    return Ozra::eOk;
}

// Ids that cannot be loaded count as none, so a cursor over them sees an empty node rather than an
// error.
int KxDbOctreeIdStore::count() {
    if (ensureLoaded() != Ozra::eOk) return 0;
    int total = newEntryCount();
    for (const auto& section : m_sections) total += section->count;
    return total;
}

std::unique_ptr<KxDbHandleSortList> KxDbOctreeIdStore::takeNewEntries(int initialBlock) {
    // The packed sections stay where they are. The sequential position is dropped, so the next
    // read looks its entry up from the start.
    m_readIndex = -1;
    return std::exchange(m_newEntries, std::make_unique<KxDbHandleSortList>(initialBlock));
}

void KxDbOctreeIdStore::reset() {
    m_newEntries = std::make_unique<KxDbHandleSortList>(kxdbIndexTuning().rootEntryBlock);
    m_sections.clear();
    // Without kOnPage the paged copy is not read again.
    m_flags = kLoaded;
    m_readIndex = -1;
}

// Sorts the new ids by handle and appends them as sections behind the existing ones. Entries
// packed earlier keep their indexes, but the order holds only within one packing, not over the
// whole node.
Ozra::ErrorStatus KxDbOctreeIdStore::pack() {
    if (newEntryCount() == 0) return Ozra::eOk;
    const std::unique_ptr<KxDbHandleSortList> list =
        takeNewEntries(kxdbIndexTuning().rootEntryBlock);
    list->sortByHandle();

    const auto& entries = list->entries();
    size_t next = 0;
    while (next < entries.size()) {
        const int left = static_cast<int>(entries.size() - next);
        auto section = std::make_unique<Section>(sectionSizeFor(left));
        while (next < entries.size()) {
            const auto& entry = entries[next];
            if (!section->bytes.appendEntry(entry.handle, static_cast<uint32_t>(entry.value))) {
                break;
            }
            ++section->count;
            ++next;
        }
        // An entry that does not fit even an empty section would never advance `next`, and the
        // outer loop would not end.
        if (section->count == 0) return Ozra::eOutOfMemory;
        m_sections.push_back(std::move(section));
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctreeIdStore::save() {
    // Loading must come before packing, because readSections clears the sections and would discard
    // freshly packed ones.
    Ozra::ErrorStatus status = ensureLoaded();
    if (status == Ozra::eOk) status = pack();
    const int64_t start = m_tree->tell();
    for (const auto& section : m_sections) {
        if (status == Ozra::eOk)
            status = m_tree->writeUInt16(static_cast<uint16_t>(section->count));
        section->bytes.finishForWrite();
        const auto bytes = section->bytes.storedBytes();
        if (status == Ozra::eOk) status = m_tree->writeBytes(bytes.data(), bytes.size());
    }
    // The closing count of 0 is written for an empty node too, since readSections and skip stop on
    // nothing else but an error.
    if (status == Ozra::eOk) status = m_tree->writeUInt16(0);
    if (status != Ozra::eOk) return status;

    // Memory is given up only once everything is written; after a failed write the sections stay
    // and the flags do not change.
    m_sections.clear();
    m_readIndex = -1;
    m_flags = kOnPage;
    m_pagePosition = start;
    return Ozra::eOk;
}

// With `atPosition` true, the sections are read where the store stands, which then ends up behind
// the closing count. Otherwise the read starts at the position that save noted.
Ozra::ErrorStatus KxDbOctreeIdStore::load(bool atPosition) {
    if (atPosition) return readSections();
    const int64_t back = m_tree->tell();
    Ozra::ErrorStatus status = m_tree->seek(m_pagePosition);
    if (status == Ozra::eOk) status = readSections();
    // The store goes back even after a failed read, since a caller may be in the middle of other
    // records. The first error is the one reported.
    const Ozra::ErrorStatus returned = m_tree->seek(back);
    return status == Ozra::eOk ? returned : status;
}

Ozra::ErrorStatus KxDbOctreeIdStore::readSections() {
    m_sections.clear();
    m_readIndex = -1;
    for (;;) {
        uint16_t count = 0;
        if (const auto status = m_tree->readUInt16(count); status != Ozra::eOk) return status;
        if (count == 0) break;

        uint8_t length[kLengthBytes] = {};
        if (const auto status = m_tree->readBytes(length, sizeof length); status != Ozra::eOk) {
            return status;
        }
        // The length counts its own two bytes but not the trailer. `used` bytes therefore remain
        // after it, provided the trailer is two bytes as well: for 40, 38 of content and 2 of
        // trailer.
        const int used = loadBigLength(length);
        if (used < kLengthBytes || used > kLargeSection) return Ozra::eInvalidInput;

        std::vector<uint8_t> bytes(used + kTrailerBytes);
        std::copy_n(length, kLengthBytes, bytes.begin());
        const auto status = m_tree->readBytes(bytes.data() + kLengthBytes, used);
        if (status != Ozra::eOk) return status;

        auto section = std::make_unique<Section>(sectionSizeHolding(used));
        section->bytes.loadSection(bytes.data(), static_cast<int>(bytes.size()));
        section->count = count;
        m_sections.push_back(std::move(section));
    }
    // Set only after the closing count, so paged-out ids whose reading fails stay marked as paged
    // out and the next access tries again.
    m_flags = kLoaded;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctreeIdStore::skip() {
    for (;;) {
        uint16_t count = 0;
        if (const auto status = m_tree->readUInt16(count); status != Ozra::eOk) return status;
        if (count == 0) return Ozra::eOk;

        uint8_t length[kLengthBytes] = {};
        if (const auto status = m_tree->readBytes(length, sizeof length); status != Ozra::eOk) {
            return status;
        }
        const int used = loadBigLength(length);
        if (used < kLengthBytes) return Ozra::eInvalidInput;
        // The same arithmetic as in readSections: the rest of the section and its trailer together
        // take `used` bytes.
        const auto status = m_tree->seek(m_tree->tell() + used);
        if (status != Ozra::eOk) return status;
    }
}

// Sections keep handles, not ids, so reading any entry needs the tree's database.
Ozra::ErrorStatus KxDbOctreeIdStore::idOf(const KxDbHandle& handle, KxDbObjectId& id) const {
    KxDbDatabase* database = m_tree->database();
    if (!database) return Ozra::eNoDatabase;
    return database->getKxDbObjectId(id, false, handle);
}

Ozra::ErrorStatus KxDbOctreeIdStore::readAt(int section, int entry, KxDbObjectId& id,
                                            uint8_t& value) {
    KxDbObjectMapSection& bytes = m_sections[section]->bytes;
    bytes.rewind();
    KxDbHandle handle;
    uint32_t offset = 0;
    // A section is read forward only, so reaching entry 2 takes three reads from its start. The
    // section then stands on entry 3, which is where readNext goes on.
    for (int read = 0; read <= entry; ++read) {
        if (const auto status = bytes.readEntry(handle, offset); status != Ozra::eOk) {
            m_readIndex = -1;
            return status;
        }
    }
    m_readSection = section;
    m_readEntry = entry + 1;
    value = static_cast<uint8_t>(offset);
    return idOf(handle, id);
}

Ozra::ErrorStatus KxDbOctreeIdStore::entryAt(int index, KxDbObjectId& id, uint8_t& value) {
    id.setNull();
    if (const auto status = ensureLoaded(); status != Ozra::eOk) return status;
    // Unsorted ids have no index until they are packed, so a read may itself regroup the node.
    if (const auto status = pack(); status != Ozra::eOk) return status;

    int first = 0;
    for (int section = 0; section < numSections(); ++section) {
        const int count = m_sections[section]->count;
        // With sections of 20 and 5 entries, index 22 is entry 2 of the second section.
        if (index >= first && index < first + count) {
            const auto status = readAt(section, index - first, id, value);
            m_readIndex = status == Ozra::eOk ? index : -1;
            return status;
        }
        first += count;
    }
    return Ozra::eInvalidIndex;
}

Ozra::ErrorStatus KxDbOctreeIdStore::readNext(int& index, KxDbObjectId& id) {
    uint8_t value = 0;
    const int wanted = m_readIndex + 1;
    index = wanted;
    // With no position to go on from, or with ids added since, the entry is looked up by index. A
    // position of -1 makes that index 0.
    if (m_readIndex < 0 || newEntryCount() > 0) return entryAt(wanted, id, value);

    if (m_readEntry >= m_sections[m_readSection]->count) {
        if (m_readSection + 1 >= numSections()) return Ozra::eEndOfObject;
        return entryAt(wanted, id, value);
    }
    KxDbHandle handle;
    uint32_t offset = 0;
    const auto status = m_sections[m_readSection]->bytes.readEntry(handle, offset);
    if (status != Ozra::eOk) {
        m_readIndex = -1;
        return status;
    }
    ++m_readEntry;
    m_readIndex = wanted;
    return idOf(handle, id);
}

// Cursors.

void KxDbOctreeIdCursor::remember(int index, KxDbObjectId id) {
    // Alternates between the two slots, so the older of the cached entries is overwritten.
    m_lastCached = 1 - m_lastCached;
    m_cached[m_lastCached] = {index, id};
    m_index = index;
    m_id = id;
}

Ozra::ErrorStatus KxDbOctreeIdCursor::moveTo(int index) {
    const int count = m_store->count();
    if (index < -1 || index > count) return Ozra::eInvalidInput;
    // An emptied cursor has index -1, so calling next after the end starts again at the first
    // entry.
    if (index == -1 || index == count) {
        m_index = -1;
        m_id.setNull();
        return Ozra::eEndOfObject;
    }

    KxDbObjectId id;
    int read = index;
    uint8_t value = 0;
    // Cursors over one node share the store's reading position, so it helps only if it stands just
    // before the wanted entry.
    const bool isSequential = index > 0 && m_store->readIndex() == index - 1;
    const auto status =
        isSequential ? m_store->readNext(read, id) : m_store->entryAt(index, id, value);
    if (status != Ozra::eOk || read != index) {
        m_index = -1;
        m_id.setNull();
        return status != Ozra::eOk ? status : Ozra::eInvalidIndex;
    }
    remember(index, id);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbOctreeIdCursor::seek(KxDbObjectId id) {
    for (const Cached& cached : m_cached) {
        // An unused slot has index -1 and a null id; the index test keeps a search for the null id
        // from matching it.
        if (cached.index >= 0 && cached.id == id) {
            m_index = cached.index;
            m_id = id;
            return Ozra::eOk;
        }
    }
    const int count = m_store->count();
    for (int index = 0; index < count; ++index) {
        if (moveTo(index) != Ozra::eOk) break;
        if (m_id == id) return Ozra::eOk;
    }
    // The earlier position is not restored: a full scan leaves the cursor on the last entry.
    return Ozra::eKeyNotFound;
}

// Box queries.

KxDbOctreeBoxQuery::KxDbOctreeBoxQuery(KxDbOctreeNode* start, const KxDbOctreeBox& box)
    : m_box(box), m_start(start) {
    restart();
}

KxDbOctreeNode* KxDbOctreeBoxQuery::descend(KxDbOctreeNode* from) const {
    KxDbOctreeNode* node = from;
    for (;;) {
        // Children are known only once the node is loaded. If that fails, the walk treats the node
        // as having none.
        if (node->ensureLoaded() != Ozra::eOk) return node;
        KxDbOctreeNode* child = node->firstChild();
        while (child && !kxdbOctreeBoxesMeet(child->box(), m_box)) child = child->nextSibling();
        if (!child) return node;
        node = child;
    }
}

KxDbOctreeNode* KxDbOctreeBoxQuery::following(KxDbOctreeNode* node) const {
    // Ends the walk at the start node, whose own siblings and parent lie outside the query.
    if (node == m_start) return nullptr;
    for (KxDbOctreeNode* sibling = node->nextSibling(); sibling; sibling = sibling->nextSibling()) {
        if (kxdbOctreeBoxesMeet(sibling->box(), m_box)) return descend(sibling);
    }
    // No sibling is left that meets the box, so the parent's own ids come next, after those of its
    // children.
    return node->parent();
}

void KxDbOctreeBoxQuery::enter(KxDbOctreeNode* node) {
    m_current = node;
    m_cursor = node ? std::make_unique<KxDbOctreeIdCursor>(&node->ids()) : nullptr;
}

Ozra::ErrorStatus KxDbOctreeBoxQuery::restart() {
    enter(m_start ? descend(m_start) : nullptr);
    nextId();
    // Cleared after nextId, which may have noted an empty first node although no id has been given
    // out yet.
    m_saved = nullptr;
    return Ozra::eOk;
}

KxDbObjectId KxDbOctreeBoxQuery::nextId() {
    // A seek may look back at the node that was current here, not at the empty ones passed over.
    KxDbOctreeNode* const from = m_current;
    // Passes over nodes without further ids. At the end both node and cursor are null, and more
    // calls keep answering null.
    while (m_current) {
        if (m_cursor->next() == Ozra::eOk) break;
        enter(following(m_current));
    }
    if (m_current != from) m_saved = from;
    return currentId();
}

KxDbObjectId KxDbOctreeBoxQuery::currentId() const {
    return m_cursor ? m_cursor->currentId() : KxDbObjectId();
}

Ozra::ErrorStatus KxDbOctreeBoxQuery::seek(KxDbObjectId id) {
    if (m_cursor && m_cursor->seek(id) == Ozra::eOk) return Ozra::eOk;
    if (!m_saved) return Ozra::eKeyNotFound;
    if (m_saved->ensureLoaded() != Ozra::eOk) return Ozra::eKeyNotFound;
    // Moves the query back to the earlier node, so nextId goes on from there.
    enter(m_saved);
    return m_cursor->seek(id);
}

void KxDbOctreeBoxQuery::release() {
    m_cursor.reset();
    m_current = nullptr;
    m_saved = nullptr;
}

double KxDbOctreeBoxQuery::coverage() const {
    if (!m_start) return 1.0;
    double share = 1.0;
    for (int axis = 0; axis < kAxes; ++axis) {
        const int queried = m_box[kMaximum + axis] - m_box[axis];
        const int spanned = m_start->box()[kMaximum + axis] - m_start->box()[axis];
        // A flat axis counts as 1 to avoid dividing by zero. A query half as long as the start box
        // on each axis gives 0.5 * 0.5 * 0.5 = 0.125.
        share *= static_cast<double>(queried == 0 ? 1 : queried) / (spanned == 0 ? 1 : spanned);
    }
    return std::min(share, 1.0);
}
