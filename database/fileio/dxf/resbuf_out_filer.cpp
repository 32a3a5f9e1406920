/*
 * Gathers the groups an object writes into a chain of result buffers, putting an entity's handle
 * and paper space flag into their places on the way. The first handle written is held back and
 * starts the ordering. From then on the writers that call appendInOrder move m_position through
 * kHeadOrder, which lets out each held group when its turn comes. Once the position reaches the
 * end, groups are chained as they arrive. kxdbTakeResBufChain has to come after the last write,
 * since it flushes what is still held and gives the chain away.
 */
#include "database/fileio/dxf/resbuf_out_filer.h"

#include <utility>

#include "database/core/fatal.h"
#include "geometry/foundation/values.h"

namespace {

constexpr int kHeadOrder[] = {KxDb::kDxfLayerName,      KxDb::kDxfColor,     KxDb::kDxfLinetypeName,
                              KxDb::kDxfEntitiesFollow, KxDb::kDxfElevation, KxDb::kDxfHandle,
                              KxDb::kDxfThickness,      KxDb::kDxfPaperSpace};
constexpr int kHeadGroups = std::size(kHeadOrder);

}  // namespace

std::unique_ptr<KxDbResBufOutFiler> kxdbNewResBufOutFiler() {
    return std::make_unique<KxDbResBufOutFiler>();
}

void kxdbTakeResBufChain(KxDbResBufOutFiler& filer, resbuf*& first, resbuf*& last) {
    // An object may end before the groups that were held back have had their turn.
    filer.passHeadGroupsBefore(KxDb::kDxfNoItem);
    first = filer.m_chain.release();
    last = std::exchange(filer.m_last, nullptr);
}

Ozra::ErrorStatus KxDbResBufOutFiler::rewindFiler() {
    kxdbFatal("dbbag");
}

bool KxDbResBufOutFiler::isOrdering() const {
    return m_position != kNotStarted && m_position < kHeadGroups;
}

// Moves the position past the given code and writes the held groups met before it. Right after the
// layer, at position 1, a color stops at 2 and writes nothing, while a code outside the order runs
// on to 8 and lets out the handle and any held space first.
void KxDbResBufOutFiler::passHeadGroupsBefore(int code) {
    while (isOrdering()) {
        int passed = kHeadOrder[m_position++];
        if (passed == code) return;
        if (passed == KxDb::kDxfLayerName) {  // no entity
            m_position = kHeadGroups;
            passed = KxDb::kDxfHandle;
        }
        if (passed == KxDb::kDxfHandle) checkStored(append(passed).setText(m_heldHandle.text()));
        if (passed == KxDb::kDxfPaperSpace && m_heldSpace)
            append(passed).value.int16 = *m_heldSpace;
    }
}

resbuf& KxDbResBufOutFiler::append(int code) {
    m_last = &m_chain.append(code);
    return *m_last;
}

resbuf& KxDbResBufOutFiler::appendInOrder(int code) {
    passHeadGroupsBefore(code);
    return append(code);
}

// A failure sticks: later writes still append their groups, but report it until resetFilerStatus.
Ozra::ErrorStatus KxDbResBufOutFiler::checkStored(bool isStored) {
    if (!isStored) m_status = Ozra::eOutOfMemory;
    return m_status;
}

// Leaves the head order alone. At position 0 a code other than the layer's marks the object as no
// entity, so an id written between handle and layer must not go through appendInOrder.
Ozra::ErrorStatus KxDbResBufOutFiler::writeObjectId(int code, const KxDbObjectId& id) {
    append(code).setObjectId(id);
    return m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeString(int code, const char* text) {
    return text ? checkStored(appendInOrder(code).setText(text)) : m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeBChunk(int code, const kds_binary& chunk) {
    return checkStored(
        appendInOrder(code).setBytes({chunk.bytes, static_cast<size_t>(chunk.length)}));
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeKxDbHandle(int code, const KxDbHandle& handle) {
    if (code == KxDb::kDxfHandle && m_position == kNotStarted) {
        m_heldHandle = handle;
        m_position = 0;
        return m_status;
    }
    if (kxdbGroupCodeToType(code) != KxDb::kDwgHandle)
        return writeString(code, handle.text().c_str());
    appendInOrder(code).setHandle(handle);
    return m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeInt32(int code, int32_t value) {
    appendInOrder(code).value.int32 = value;
    return m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeInt16(int code, int16_t value) {
    // Written early, the flag would push the position past groups still to come, so it waits for
    // its turn.
    if (code == KxDb::kDxfPaperSpace && isOrdering() && kHeadOrder[m_position] != code) {
        m_heldSpace = value;
    } else {
        appendInOrder(code).value.int16 = value;
    }
    return m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeChar(int code, char value) {
    // The cast keeps the sign where char is unsigned: byte 0xFF becomes -1, not 255.
    return writeInt16(code, static_cast<signed char>(value));
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeDouble(int code, double value, int /*places*/) {
    appendInOrder(code).value.real = value;
    return m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writePoint2d(int code, const KxGePoint2d& point, int places) {
    return writePoint3d(code, KxGePoint3d(point.x, point.y, 0), places);
}

Ozra::ErrorStatus KxDbResBufOutFiler::writePoint3d(int code, const KxGePoint3d& point,
                                                   int /*places*/) {
    appendInOrder(code).setPoint(point);
    return m_status;
}

Ozra::ErrorStatus KxDbResBufOutFiler::writeXDataStart() {
    appendInOrder(KxDb::kDxfXDataMark);
    return m_status;
}
