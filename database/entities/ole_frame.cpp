/*
 * Keeps the data of an OLE frame as a block of bytes that this code never interprets, and moves it
 * between memory, DWG and DXF. The public classes forward to an implementation object, which holds
 * the bytes in an optional: no data and data of zero bytes are different states. Where the item
 * lies and how it is painted is left to the host, which is asked through the frame's object id.
 * Each reading method must take its values in the order and form in which its writing partner puts
 * them out.
 */
#include <algorithm>

#include "database/core/database_impl.h"
#include "database/entities/ole_frame_impl.h"
#include "database/include/host_services.h"
#include "database/include/viewport_draw.h"

namespace {

constexpr int kVersion = KxDb::kDxfInt16;
constexpr int kSize = KxDb::kDxfInt32;
constexpr char kEndOfData[] = "OLE";
constexpr size_t kChunkSize = 32;
/// How many of the bytes that a DXF file announces may be missing, to be filled with zeros.
constexpr size_t kMaxMissingBytes = 64 * 1024;

/// Has the host paint the item of a frame.
class KxDbOleDrawCallback : public KxGiOwnerDrawCallback {
public:
    explicit KxDbOleDrawCallback(KxDbObjectId frame) : m_frame(frame) {}

    std::unique_ptr<KxDbOleDrawCallback> clone() const {
        return std::make_unique<KxDbOleDrawCallback>(m_frame);
    }
    void draw(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t value) override {
        kxdbHostApplicationServices()->drawOleOwnerDrawItem(m_frame, left, top, right, bottom,
                                                            value);
    }

private:
    // Holding the id alone, a clone does not depend on the lifetime of the callback it was made
    // from.
    KxDbObjectId m_frame;
};

/// Gathers the chunks of a DXF file. It grows as they arrive, whatever size was announced.
class ChunkCollector {
public:
    explicit ChunkCollector(size_t size = 0) : m_size(size) {}

    bool expectsData() const { return m_size > 0; }
    // The subtraction cannot wrap round, since add() never lets the bytes exceed the announced
    // size. With 100000 announced and 30000 stored, 70000 are missing, which is more than the
    // 65536 allowed.
    bool isNearlyFull() const { return m_size - m_bytes.size() <= kMaxMissingBytes; }
    // The offered total never falls, so the first chunk that passes the announced size is dropped
    // whole, and so is what follows it. With 100 announced and chunks of 32, three are stored; the
    // fourth brings the total to 128 and is left out.
    void add(std::string_view chunk) {
        m_offered += chunk.size();
        if (m_offered <= m_size) m_bytes.insert(m_bytes.end(), chunk.begin(), chunk.end());
    }
    // Fills up with zeros to the announced size, then leaves the collector expecting nothing, so
    // that a second end mark does not replace the data with an empty block.
    std::vector<char> take() {
        m_bytes.resize(std::exchange(m_size, 0));
        return std::exchange(m_bytes, {});
    }

private:
    size_t m_size;
    size_t m_offered = 0;
    std::vector<char> m_bytes;
};

// Converting a NaN or a value outside the range of the integer would be undefined behaviour, hence
// the test and the clamp. 1e12 becomes 2147483647, and fractions are cut off towards zero.
int32_t toDeviceUnits(double value) {
    return std::isnan(value)
               ? 0
               : static_cast<int32_t>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbFrame, KxDbEntity, .create = kxrxNew<KxDbFrame>, .dxfName = "FRAME",
                  .appName = KxDb::kAppNone);
KXRX_DEFINE_CLASS(KxDbOleFrame, KxDbFrame, .create = kxrxNew<KxDbOleFrame>, .dxfName = "OLEFRAME",
                  .appName = KxDb::kAppNone);
KXRX_DEFINE_CLASS(KxDbOle2Frame, KxDbOleFrame, .create = kxrxNew<KxDbOle2Frame>,
                  .dxfName = "OLE2FRAME", .appName = KxDb::kAppNone);

KxDbFrame::KxDbFrame() : KxDbEntity(KxDbServices::newImp<KxDbImpFrame>()) {}

KxDbOleFrame::KxDbOleFrame() : KxDbFrame(KxDbServices::newImp<KxDbImpOleFrame>()) {}

KxDbOle2Frame::KxDbOle2Frame() : KxDbOleFrame(KxDbServices::newImp<KxDbImpOle2Frame>()) {}

void* KxDbOleFrame::getOleObject() const {
    return imp()->oleData();
}

void KxDbOleFrame::setOleObject(const void* data) {
    imp()->setOleData(static_cast<const KxDbOleData*>(data));
}

// The owner is set anew at each call, because the frame may have got its object id after the data
// was stored. The pointer leads into the frame and does not outlast the next setOleData() or
// reading.
KxDbOleData* KxDbImpOleFrame::oleData() {
    if (!m_data) return nullptr;
    m_data->owner = objectId();
    return &*m_data;
}

void KxDbImpOleFrame::setOleData(const KxDbOleData* data) {
    if (stub()) stub()->markChanged();
    // The copy is complete before the old value is replaced, so the pointer from oleData() may be
    // passed back in.
    m_data = data ? std::optional(*data) : std::nullopt;
}

void KxDbImpOleFrame::viewportDraw(KxGiViewportDraw* draw) {
    KxGePoint3d first;
    KxGePoint3d second;
    if (!kxdbHostApplicationServices()->getOleItemRect(objectId(), oleData(), first.x, first.y,
                                                       second.x, second.y))
        return;

    // The host answers with two corners in model coordinates, while the owner draw call takes
    // whole numbers, so both are brought to eye coordinates first.
    KxGeMatrix3d toEye;
    draw->viewport().modelToEyeTransform(toEye);
    first.transformBy(toEye);
    second.transformBy(toEye);
    KxDbOleDrawCallback callback(objectId());
    draw->geometry().ownerDraw(draw->viewport().windowId(), toDeviceUnits(first.x),
                               toDeviceUnits(first.y), toDeviceUnits(second.x),
                               toDeviceUnits(second.y), &callback);
}

Ozra::ErrorStatus KxDbImpOleFrame::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (!kxdbReadsValues(filer)) return filer->filerStatus();

    m_version = static_cast<uint16_t>(filer->next<uint32_t>());
    KxDbOleData data;
    if (const auto size = filer->next<uint32_t>(); size > 0) filer->readByteArray(data.bytes, size);
    bool hasData = !data.bytes.empty();
    if (filer->filerType() == KxDb::kFilerFile) {
        // An object read from a file always has its drawing.
        m_isForeign = hasData && !(database() && databaseImp()->isCurrent());
    } else {
        // Other filers carry the flag itself, because the byte count cannot tell data of zero
        // bytes from no data. It replaces the guess made from the bytes above.
        filer->read(hasData, m_isForeign);
    }

    // The old data goes first, so a reading that fails leaves the frame empty and not with stale
    // or partial bytes.
    m_data.reset();
    if (hasData && filer->isOk()) m_data = std::move(data);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpOleFrame::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    const size_t size = m_data ? m_data->bytes.size() : 0;
    filer->write(uint32_t{m_version}, static_cast<uint32_t>(size));
    if (size > 0) filer->writeBytes(m_data->bytes.data(), size);
    // These two values come after the bytes and only for filers other than files; dwgInFields()
    // reads them under the same condition.
    if (filer->filerType() != KxDb::kFilerFile) filer->write(m_data.has_value(), m_isForeign);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpOleFrame::dxfInFields(KxDbDxfFiler* filer) {
    ChunkCollector chunks;
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), subclassName());
    while (groups.next()) {
        switch (groups->code) {
            case kVersion:
                m_version = static_cast<uint16_t>(groups->value.int16);
                break;
            case kSize:
                // The detour through the unsigned type undoes the sign of a size above 2 GB, which
                // would otherwise be extended to a huge 64-bit number.
                chunks = ChunkCollector(static_cast<uint32_t>(groups->value.int32));
                break;
            case KxDb::kDxfBinary:
                chunks.add(groups->bytes());
                break;
            case KxDb::kDxfText:
                // The text group ends the data whatever its text is, and only here do the gathered
                // bytes reach the frame. The check comes before take(), so that a large announced
                // size with few bytes behind it is not allocated.
                if (!chunks.isNearlyFull())
                    return filer->setError(Ozra::eOutOfRange, "\nIncomplete OLE data");
                if (chunks.expectsData()) m_data = KxDbOleData{objectId(), chunks.take()};
                break;
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpOleFrame::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, subclassName());
    filer->write(kVersion, int32_t{m_version});
    if (!m_data || filer->includesDefaultValues()) return filer->filerStatus();

    const std::vector<char>& bytes = m_data->bytes;
    filer->write(kSize, static_cast<uint32_t>(bytes.size()));
    // 70 bytes go out as chunks of 32, 32 and 6.
    for (size_t offset = 0; offset < bytes.size(); offset += kChunkSize) {
        filer->writeChunks(KxDb::kDxfBinary, &bytes[offset],
                           std::min(kChunkSize, bytes.size() - offset));
    }
    if (!bytes.empty()) filer->write(KxDb::kDxfText, kEndOfData);
    return filer->filerStatus();
}
