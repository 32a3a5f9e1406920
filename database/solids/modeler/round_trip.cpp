// A drawing may keep a better copy of a body in the entity's extension dictionary, under
// "acis30". Its record holds a kind, a checksum of the text that the entity's own data held when
// the copy was made, a flag that keeps the dictionary, and then the copy as a modeler-data block.
// The copy is taken only while the entity's own data is still the one that it was made beside.

#include <memory>

#include "database/core/entity_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/proxy/zombie_data.h"
#include "database/core/proxy/zombie_impl.h"
#include "database/include/dictionary.h"
#include "database/include/opened.h"
#include "database/include/proxy.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler/modeler_data.h"

namespace {

constexpr char kRoundTripKey[] = "acis30";
constexpr uint32_t kGuardedByChecksum = 1;

struct RoundTrip {
    KxDbBitStreamFiler filer;
    uint32_t kind = 0;
    uint32_t checksum = 0;
    bool keepsDictionary = false;
};

/// Leaves the round-trip filer at its modeler-data block. False without a readable entry.
bool readRoundTrip(KxDbObjectId dictionaryId, RoundTrip& trip) {
    const KxDbOpened<KxDbDictionary> dictionary(dictionaryId, KxDb::kForRead);
    KxDbObjectId entryId;
    if (!dictionary || dictionary->getAt(kRoundTripKey, entryId) != Ozra::eOk) return false;

    const KxDbOpened<> entry(entryId, KxDb::kForRead);
    if (!entry) return false;
    const auto* data = dynamic_cast<const KxDbZombieBitData*>(kxdbZombieDataOf(*entry));
    if (!data) return false;

    trip.filer.stream().assign(data->bits.bytes());
    trip.filer.read(trip.kind, trip.checksum, trip.keepsDictionary);
    return trip.filer.isOk();
}

/// Where a filer stands. Records of drawing files are bit-coded, so that a byte is too coarse.
class FilerPosition {
public:
    explicit FilerPosition(KxDbDwgFiler* filer)
        : m_filer(filer), m_bitFiler(dynamic_cast<KxDbBitStreamFiler*>(filer)) {
        m_position = m_bitFiler ? m_bitFiler->stream().bitPosition() : filer->tell();
    }

    void restore() const {
        m_filer->resetFilerStatus();
        if (m_bitFiler) {
            m_bitFiler->stream().seekBit(m_position);
        } else {
            m_filer->seek(m_position, KxDb::kSeekStart);
        }
    }

private:
    KxDbDwgFiler* m_filer;
    KxDbBitStreamFiler* m_bitFiler;
    int64_t m_position;
};

/// Whether the entity's own block, which the filer stands at, is the one that the copy was made
/// beside. The filer is left after that block when it is, and where it was when it is not.
bool ownBlockMatches(KxDbDwgFiler* filer, uint32_t expected) {
    const FilerPosition position(filer);
    uint32_t checksum = 0;
    KxModeler::List bodies;
    const Ozra::ErrorStatus status =
        kxdbModelerRestoreBodies(kModelerChecksum, &checksum, filer, bodies);
    for (void* body : bodies) KxModeler::deleteEntity(body);

    const bool matches = status == Ozra::eOk && checksum == expected;
    if (!matches) position.restore();
    return matches;
}

/// What stays of the proxy is a single zero byte, as an erased proxy of no class keeps.
void emptyAndErase(KxDbObjectId proxyId) {
    KxDbOpened<> proxy(proxyId, KxDb::kForWrite);
    if (!proxy) return;
    if (auto* zombie = KxDbZombieObject::cast(proxy.get())) {
        KxDbBitStream zeroByte;
        zeroByte.writeRaw(uint8_t{0});
        zombie->setRawData(zeroByte, KxDbBitStream{});
    }
    proxy->erase();
}

Ozra::ErrorStatus releaseEmptyDictionary(KxDbObject& owner) {
    const bool wasReadOnly = !owner.isWriteEnabled();
    if (wasReadOnly) {
        const Ozra::ErrorStatus status = owner.upgradeOpen();
        if (status != Ozra::eOk) return status;
    }
    const Ozra::ErrorStatus status = owner.releaseExtensionDictionary();
    if (wasReadOnly) owner.downgradeOpen();
    return status;
}

Ozra::ErrorStatus removeRoundTrip(KxDbObject& owner, bool keepsDictionary) {
    if (!owner.isReadEnabled()) return Ozra::eNotOpenForRead;
    bool isEmptied = false;
    {
        const KxDbOpened<KxDbDictionary> dictionary(owner.extensionDictionary(), KxDb::kForWrite);
        if (!dictionary) return dictionary.status();
        KxDbObjectId proxyId;
        if (dictionary->remove(kRoundTripKey, proxyId) == Ozra::eOk) emptyAndErase(proxyId);
        isEmptied = dictionary->numEntries() == 0;
    }
    return !keepsDictionary && isEmptied ? releaseEmptyDictionary(owner) : Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus kxdbModelerReadRoundTrip(KxDbImpEntity& entity, KxDbDwgFiler* filer,
                                           KxDbModelerShape& shape) {
    const KxDbObjectId dictionaryId = entity.object()->extensionDictionary();
    if (dictionaryId.isNull()) return kxdbAcisRestoreEntityFromDwgFiler(filer, shape);

    const auto trip = std::make_unique<RoundTrip>();
    if (!readRoundTrip(dictionaryId, *trip)) return kxdbAcisRestoreEntityFromDwgFiler(filer, shape);

    KxDbDwgFiler* source = filer;
    if (trip->kind == kGuardedByChecksum && ownBlockMatches(filer, trip->checksum)) {
        source = &trip->filer;
    }
    removeRoundTrip(*entity.object(), trip->keepsDictionary);
    return kxdbAcisRestoreEntityFromDwgFiler(source, shape);
}
