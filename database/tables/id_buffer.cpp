/*
 * Keeps a list of object ids that grows in chunks, walks it with an iterator, and files it to DWG
 * and DXF. KxDbIdBuffer passes its calls to KxDbImpIdBuffer, where the newest ids sit in m_open
 * and the older chunks in m_full. Positions count through m_open first, so adding an id can shift
 * the positions of others. contains() looks in m_members, a set that is built on demand and must
 * match the two vectors whenever it is not empty.
 */
#include <algorithm>

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/tables/id_buffer_impl.h"

namespace {

constexpr char kClassName[] = "KxDbIdBuffer";
constexpr int kDefaultChunkSize = 16;
constexpr int kMaxChunkSize = 4096;
constexpr uint8_t kFiledVersion = 0;

}  // namespace

KXRX_DEFINE_CLASS(KxDbIdBuffer, KxDbObject, .create = kxrxNew<KxDbIdBuffer>, .dxfName = "IDBUFFER",
                  .appName = KxDb::kAppOzra);

KxDbIdBuffer::KxDbIdBuffer(int initialSize)
    : KxDbObject(KxDbServices::newImp<KxDbImpIdBuffer>(initialSize)) {}

int KxDbIdBuffer::numIds() const {
    return imp()->numIds();
}

KxDbObjectId KxDbIdBuffer::id(int index) const {
    return imp()->id(index);
}

Ozra::ErrorStatus KxDbIdBuffer::append(KxDbObjectId id) {
    return imp()->appendChecked(id);
}

KxDbObjectId KxDbIdBufferIterator::next() {
    // At the end position the step is refused and m_index stays, so repeated calls keep returning
    // null.
    return seekIndex(m_index + 1) == Ozra::eOk ? currentId() : KxDbObjectId();
}

Ozra::ErrorStatus KxDbIdBufferIterator::seek(KxDbObjectId id) {
    // A walker mostly asks for where it stands, or stood a step ago.
    for (const int near : {m_index, m_index - 1}) {
        // A null id skips this shortcut, because id() also answers null for a position out of
        // range.
        if (id && m_buffer->id(near) == id) return seekIndex(near);
    }
    // find leaves the index alone when it fails, so a missing id puts the walk before the start,
    // and next() begins again with the first.
    m_index = -1;
    return m_buffer->imp()->find(id, m_index) ? Ozra::eOk : Ozra::eKeyNotFound;
}

Ozra::ErrorStatus KxDbIdBufferIterator::seekIndex(int index) {
    // -1 stands before the first id and numIds() after the last; both are valid places, though
    // they report eEndOfObject.
    if (index < -1 || index > numIds()) return Ozra::eInvalidIndex;
    m_index = index;
    return index == -1 || index == numIds() ? Ozra::eEndOfObject : Ozra::eOk;
}

void KxDbImpIdBuffer::startOver(int initialSize) {
    m_open.clear();
    m_full.clear();
    m_members.clear();
    // 0 or less gives 16, 3 stays 3 and 5000 is cut to 4096.
    m_openSize = initialSize > 0 ? std::min(initialSize, kMaxChunkSize) : kDefaultChunkSize;
}

Ozra::ErrorStatus KxDbImpIdBuffer::reset(int initialSize) {
    assertWriteEnabled();
    startOver(initialSize);
    return Ozra::eOk;
}

KxDbObjectId KxDbImpIdBuffer::id(int index) const {
    if (index < 0 || index >= numIds()) return {};
    return index < std::ssize(m_open) ? m_open[index] : m_full[index - m_open.size()];
}

bool KxDbImpIdBuffer::find(KxDbObjectId wanted, int& index) const {
    for (int position = 0; position < numIds(); ++position) {
        if (id(position) != wanted) continue;
        index = position;
        return true;
    }
    return false;
}

bool KxDbImpIdBuffer::contains(KxDbObjectId id) const {
    // An empty set means not built yet, which is why append and removeAt leave it alone while it
    // is empty.
    if (m_members.empty()) {
        m_members.insert(m_open.begin(), m_open.end());
        m_members.insert(m_full.begin(), m_full.end());
    }
    return m_members.contains(id);
}

void KxDbImpIdBuffer::append(KxDbObjectId id) {
    // With a chunk size of 2, adding a, b and c leaves c in m_open and a, b in m_full, so the
    // order by index becomes c, a, b. The new chunk size is 4 raised to the minimum of 16.
    if (std::ssize(m_open) == m_openSize) {
        m_full.insert(m_full.end(), m_open.begin(), m_open.end());
        m_open.clear();
        m_openSize = std::clamp(2 * m_openSize, kDefaultChunkSize, kMaxChunkSize);
    }
    m_open.push_back(id);
    if (!m_members.empty()) m_members.insert(id);
}

Ozra::ErrorStatus KxDbImpIdBuffer::appendChecked(KxDbObjectId id) {
    assertWriteEnabled();
    if (database() && id.database() != database()) return Ozra::eWrongDatabase;
    append(id);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpIdBuffer::removeAt(int index) {
    assertWriteEnabled();
    if (index < 0 || index >= numIds()) return Ozra::eInvalidIndex;

    // Must run before the vectors change, since id(index) reads them. Erasing by iterator removes
    // one entry; erasing by value would drop every duplicate of the id.
    if (!m_members.empty()) m_members.erase(m_members.find(id(index)));
    if (index < std::ssize(m_open)) {
        m_open.erase(m_open.begin() + index);
    } else {
        m_full.erase(m_full.begin() + (index - std::ssize(m_open)));
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpIdBuffer::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = KxDbImpObject::dwgInFields(filer); status != Ozra::eOk) return status;

    filer->next<uint8_t>();
    const int count = filer->readCount<int32_t>(KxDbDwgFiler::kMinIdBits);
    startOver(count);
    for (int i = 0; i < count && filer->isOk(); ++i) {
        // dwgOutFields writes null for an erased id so that the count stays right. Nulls are
        // dropped here, so three filed ids with one erased come back as two.
        if (const KxDbObjectId read = filer->next<KxDbSoftPointerId>()) append(read);
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpIdBuffer::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpObject::dwgOutFields(filer); status != Ozra::eOk) return status;

    filer->write(kFiledVersion, numIds());
    for (int i = 0; i < numIds(); ++i)
        filer->writeSoftPointer(id(i).isErased() ? KxDbObjectId() : id(i));
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpIdBuffer::dxfInFields(KxDbDxfFiler* filer) {
    reset(0);
    if (const auto status = KxDbImpObject::dxfInFields(filer); status != Ozra::eOk) return status;
    if (!filer->atSubclassData(kClassName)) return filer->filerStatus();

    // append stands in the loop's increment, so it runs after continue but not after break: a
    // group with another code is not added.
    for (resbuf group; filer->nextGroup(group); append(group.objectId())) {
        if (group.code == KxDb::kDxfSoftPointer) continue;
        filer->setError("Handle (group code 330) expected");
        break;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpIdBuffer::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbDwgVersion version;
    KxDb::MaintenanceReleaseVersion maintenance;
    filer->dwgVersion(version, maintenance);
    if (version != kDwgVersionR14) return filer->filerStatus();
    if (const auto status = KxDbImpObject::dxfOutFields(filer); status != Ozra::eOk) return status;

    filer->write(KxDb::kDxfSubclass, kClassName);
    for (int i = 0; i < numIds() && filer->isOk(); ++i) filer->write(KxDb::kDxfSoftPointer, id(i));
    return filer->filerStatus();
}
