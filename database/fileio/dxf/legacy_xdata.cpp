/*
 * Turns the groups of an entity's extended data into items and writes them through the context's
 * cursor. One item is held back while the next group is read, because a point arrives as several
 * groups and is complete only when a group that is not its y or z turns up. Application and layer
 * names become record indexes, so both tables must be filled before. Bad data ends the read with a
 * message, while data that is merely too long is dropped and the read succeeds.
 */
#include "database/fileio/dxf/legacy_xdata.h"

#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/legacy_texts.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/tables/symbol_table_record_impl.h"

namespace {

using Item = KxDbLegacyXdataItem;

// DXF numbers the x, y and z of a point 10, 20 and 30, so the steps are 10 and 20.
constexpr int kToY = KxDb::kDxfPointY - KxDb::kDxfPoint;
constexpr int kToZ = KxDb::kDxfPointZ - KxDb::kDxfPoint;

class XdataReader {
public:
    XdataReader(KxDbLegacyContext& context, KxDbDxfReaderOps& reader)
        : m_legacy(context.state()), m_reader(reader), m_cursor(context.entityXdata()) {}

    bool read() {
        xdBeginWrite(m_cursor, m_item, m_legacy.currentDrawing);
        // The caller has already read this first group, so it bypasses beginItem.
        if (!findRecord(m_legacy.tables.regApp))
            return kxdbDxfFail(KxDxf::kUnknownFirstApplication, m_group.code);
        m_item.code = Item::kApplication;
        while (m_reader.readGroup()) {
            if (takeCoordinate()) continue;
            if (!appendItem()) return false;
            if (m_group.code == KxDb::kDxfObjectType) return finish();
            if (!beginItem()) return false;
        }
        return kxdbDxfFail(KxDxf::kXDataUnreadable);
    }

private:
    bool takeCoordinate() {
        if (m_item.code < Item::kPoint || m_item.code > Item::kDirection) return false;
        // With a point of code 10 held, group 1020 gives 1020 - 1000 - 10 = 10 and sets y; group
        // 1011 gives 1, which is neither step, and so starts a new item.
        const int offset = m_group.code - Item::kGroupBase - m_item.code;
        if (offset == kToY) m_item.point.y = m_group.z;
        if (offset == kToZ) m_item.point.z = m_group.z;
        return offset == kToY || offset == kToZ;
    }

    bool appendItem() {
        const Ozra::ErrorStatus status = xdAppendItem(m_cursor, m_item);
        // Once the size is exceeded the flag stays set and later errors of the cursor are ignored,
        // but the remaining groups are still checked up to group 0.
        m_isTooLong |= status == Ozra::eXdataSizeExceeded;
        return status == Ozra::eOk || m_isTooLong || kxdbDxfFail(KxDxf::kXDataUnreadable);
    }

    bool finish() {
        if (m_depth != 0) return kxdbDxfFail(KxDxf::kUnbalancedBraces);
        if (m_isTooLong || xdByteSize(m_cursor) > KxDbXData::kMaxByteSize) {
            kxdbDxfReport(KxDxf::kXDataTooLong);
            xdReset(m_cursor, m_legacy.currentDrawing);
        }
        return true;
    }

    bool findRecord(KxDbObjectId table) {
        m_item.integer = smioFindIndex(table, kxdbUpperCaseName(m_group.text.c_str()).c_str());
        return m_item.integer >= 0;
    }

    bool takeControl() {
        m_item.integer = xdControlStringIndex(kxdbUpperCaseName(m_group.text.c_str()));
        if (m_item.integer < 0) return kxdbDxfFail(KxDxf::kBadControlString);
        if (m_item.integer == Item::kOpeningBrace) ++m_depth;
        if (m_item.integer == Item::kClosingBrace) --m_depth;
        // A count below zero fails at once, so a closing brace before its opening one is refused
        // although the total would come out at zero.
        return m_depth >= 0 || kxdbDxfFail(KxDxf::kUnbalancedBraces);
    }

    bool beginItem() {
        const int code = m_group.code - Item::kGroupBase;
        // Clears the fields of the item before. The switch uses the full int, so a code too large
        // for a byte cannot wrap round to a valid one.
        m_item = {.code = static_cast<uint8_t>(code)};
        switch (code) {
            case Item::kText:
                m_item.text = m_group.text;
                return true;
            case Item::kApplication:
                if (m_depth != 0) return kxdbDxfFail(KxDxf::kUnbalancedBraces);
                return findRecord(m_legacy.tables.regApp) ||
                       kxdbDxfFail(KxDxf::kUnknownApplication);
            case Item::kControl:
                return takeControl();
            case Item::kLayer:
                return findRecord(m_legacy.tables.layer) || kxdbDxfFail(KxDxf::kUnknownXDataLayer);
            case Item::kBinary:
                return m_reader.chunkBytes(m_item.text) || kxdbDxfFail(KxDxf::kBadXDataBinary);
            case Item::kHandle:
                return kxdbHexToHandle(m_group.text.c_str(), m_item.handle) ||
                       kxdbDxfFail(KxDxf::kBadXDataHandle);
            case Item::kPoint... Item::kDirection:
                // A group carries its real number in z, whichever coordinate it stands for.
                m_item.point.x = m_group.z;
                return true;
            case Item::kReal... Item::kScale:
                m_item.real = m_group.z;
                return true;
            case Item::kInt16:
                m_item.integer = static_cast<int16_t>(m_group.shortValue);
                return true;
            case Item::kInt32:
                m_item.integer = m_group.longValue;
                return true;
            default:
                return kxdbDxfFail(KxDxf::kUnknownXDataGroup, m_group.code);
        }
    }

    /// Of the drawing that the read fills.
    const KxDbLegacyState& m_legacy;
    KxDbDxfReaderOps& m_reader;
    // Must stay declared after m_reader, from which it is initialised. Being a reference, it shows
    // the new group after each readGroup.
    const KxDbDxfGroup& m_group = m_reader.group;
    KxDbXdCursor& m_cursor;
    Item m_item;
    int m_depth = 0;
    bool m_isTooLong = false;
};

}  // namespace

bool kxdbDxfReadLegacyXdata(KxDbLegacyContext& context, KxDbDxfReaderOps& reader) {
    return XdataReader(context, reader).read();
}
