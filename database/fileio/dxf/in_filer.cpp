/*
 * Turns the raw groups of the DXF reader into typed items for objects that read themselves.
 * readItem fetches a group, looks up the data type of its code and passes it to assemblePoint,
 * convertPlain or convertId; findGroupAhead uses the same conversions for a group further on.
 * prescanObject runs through an object once for its common groups and then moves the reader back.
 * They all work on the reader's one current group, which the next read overwrites, and record
 * failures in the filer's status.
 */
#include "database/fileio/dxf/in_filer.h"

#include <utility>

#include "geometry/foundation/values.h"

namespace {

constexpr int kAngleCodes = 10;
// The step between the coordinates of one point: in DXF, X in group 11 has its Y in 21 and its Z
// in 31.
constexpr int kNextCoordinate = KxDb::kDxfPointY - KxDb::kDxfPoint;

// A prescan hands on these groups and no others, so a common group that is missing here would go
// unnoted.
bool isCommonGroup(int code) {
    switch (code) {
        case KxDb::kDxfHandle:
        case KxDb::kDxfLinetypeName:
        case KxDb::kDxfLayerName:
        case KxDb::kDxfElevation:
        case KxDb::kDxfThickness:
        case KxDb::kDxfLinetypeScale:
        case KxDb::kDxfVisibility:
        case KxDb::kDxfColor:
        case KxDb::kDxfPaperSpace:
            return true;
        default:
            return false;
    }
}

// Extended data has the highest codes and follows the object's own groups, so one comparison
// covers all of it.
bool endsOwnGroups(int code) {
    return code == KxDb::kDxfObjectType || code >= KxDb::kDxfXDataText;
}

}  // namespace

Ozra::ErrorStatus KxDbDxfInFileFiler::dwgVersion(
    KxDbDwgVersion& version, KxDb::MaintenanceReleaseVersion& maintenance) const {
    version = static_cast<KxDbDwgVersion>(m_state.version);
    maintenance = static_cast<KxDb::MaintenanceReleaseVersion>(m_state.maintenanceVersion);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDxfInFileFiler::reportError() const {
    // The message goes through a format of its own, so that a percent sign in it is printed and
    // not taken for a directive.
    kxdbDxfMessage("\n%s", errorMessage());
    return filerStatus();
}

// Owners share one key, so a file gets a single message about them. The key of an application list
// contains its name, so two lists with different names are both reported.
void kxdbDxfNotePassedOver(KxDbDxfReadState& state, BaseDxfInFiler::PassedOver kind,
                           const std::string& name) {
    if (kind == BaseDxfInFiler::PassedOver::kOwner) {
        if (state.reader.isFirstOfKind("owner")) kxdbDxfReport(KxDxf::kOwnersPassedOver);
    } else if (state.reader.isFirstOfKind("application list " + name)) {
        kxdbDxfReport(KxDxf::kApplicationListPassedOver, name.c_str());
    }
}

void KxDbDxfInFileFiler::notePassedOver(PassedOver kind, const char* name) {
    kxdbDxfNotePassedOver(m_state, kind, name);
}

void KxDbDxfInFileFiler::resume() {
    m_pushedBack = false;
    resetFilerStatus();
}

void KxDbDxfInFileFiler::prescanObject() {
    // The group 0 that ended the last object is still pushed back; the groups to note follow it.
    resume();
    const KxDbDxfReaderOps::Position start = m_reader.tell();
    absorbCommonGroups(true);
    m_isPrescanning = true;
    // The null and the flag go together: the flag lets readWantedGroup skip whatever is not
    // common, and the common groups are absorbed on the way.
    readResBuf(nullptr);  // absorbs everything that it is given
    m_isPrescanning = false;
    absorbCommonGroups(false);
    // What this pass left behind, a pushed back item or a failure, is dropped with the move. The
    // real read meets the same groups again and reports for itself.
    m_reader.seek(start);
    resume();
}

bool KxDbDxfInFileFiler::findGroupAhead(int code, resbuf* item) {
    const KxDbDxfReaderOps::PeekResult result = m_reader.peekGroupCode(code);
    if (result == KxDbDxfReaderOps::kPeekFailed) fail(Ozra::eFilerError, KxDxf::kGroupUnreadable);
    if (result != KxDbDxfReaderOps::kPresent) return false;

    // A point is relabelled as a single real here, because assemblePoint would read on past the
    // group that was found.
    KxDb::DwgDataType type = kxdbGroupCodeToType(code);
    *item = {.code = static_cast<int16_t>(type == KxDb::kDwg3Real ? KxDb::kDxfReal : code)};
    if (type == KxDb::kDwg3Real) type = KxDb::kDwgReal;
    if (KxDb::isIdType(type)) {
        if (convertId(*item) != Ozra::eOk) {
            fail(Ozra::eBrokenHandle, KxDxf::kBrokenHandleAhead, m_reader.group.text.c_str());
        }
    } else if (type != KxDb::kDwgHandle) {
        convertPlain(*item, type, KxDxf::kBadHexDigitAhead);
    }
    // The group was found even if its conversion failed, so the caller has to look at the filer's
    // status too.
    return true;
}

/// A prescan passes over what it would not note, and so need not convert it.
bool KxDbDxfInFileFiler::readWantedGroup() {
    while (m_reader.readGroup()) {
        const int code = m_reader.group.code;
        if (!m_isPrescanning || isCommonGroup(code)) return true;
        // The normal end of a prescan: false without a failure, unlike the unreadable group below.
        if (endsOwnGroups(code)) return false;
    }
    fail(Ozra::eFilerError, KxDxf::kGroupUnreadable);
    return false;
}

bool KxDbDxfInFileFiler::readItem() {
    // The exchange clears the flag, so a pushed back item is served once more from m_item without
    // touching the reader.
    if (std::exchange(m_pushedBack, false)) return true;
    if (!readWantedGroup()) return false;

    m_item = {.code = static_cast<int16_t>(m_reader.group.code)};
    const KxDb::DwgDataType type = kxdbGroupCodeToType(m_item.code);
    if (type == KxDb::kDwg3Real) return assemblePoint();
    if (!KxDb::isIdType(type)) return convertPlain(m_item, type, KxDxf::kBadHexDigit);

    const Ozra::ErrorStatus status = convertId(m_item);
    if (status != Ozra::eOk)
        setError(status, "Invalid database handle %s", m_reader.group.text.c_str());
    return status == Ozra::eOk;
}

bool KxDbDxfInFileFiler::convertPlain(resbuf& item, KxDb::DwgDataType type,
                                      KxDxf::Message badDigit) {
    const KxDbDxfGroup& group = m_reader.group;
    switch (type) {
        case KxDb::kDwgNull:
            return true;
        case KxDb::kDwgReal: {
            const bool isAngle =
                group.code >= KxDb::kDxfAngle && group.code < KxDb::kDxfAngle + kAngleCodes;
            // The reader keeps angles apart from other reals: groups 50 to 59 are taken from the
            // angle, group 40 from z.
            item.value.real = isAngle ? group.angle : group.z;
            return true;
        }
        case KxDb::kDwgInt32:
            item.value.int32 = group.longValue;
            return true;
        case KxDb::kDwgInt16:
        case KxDb::kDwgInt8:
            item.value.int16 = static_cast<int16_t>(group.shortValue);
            return true;
        case KxDb::kDwgHandle:
            item.setHandle(KxDbHandle(group.text.c_str()));
            return true;
        case KxDb::kDwgText:
            if (!item.setText(group.text)) fail(Ozra::eOutOfMemory, KxDxf::kGroupUnreadable);
            break;
        case KxDb::kDwgBinaryChunk:
            if (std::string bytes; !m_reader.chunkBytes(bytes)) {
                fail(Ozra::eBadDxfSequence, badDigit, group.code);
            } else if (!item.setBytes(bytes)) {
                fail(Ozra::eOutOfMemory, KxDxf::kGroupUnreadable);
            }
            break;
        default:
            fail(Ozra::eInvalidDxfCode, KxDxf::kGroupWithoutType, group.code);
    }
    // Text, bytes and codes without a type get here, since they can fail; the simple types have
    // returned already.
    return isOk();
}

Ozra::ErrorStatus KxDbDxfInFileFiler::convertId(resbuf& item) {
    const KxDbHandle handle(m_reader.group.text.c_str());
    KxDbObjectId id;
    // A null handle is a valid reference to nothing. It gives a null id without asking the
    // database.
    const Ozra::ErrorStatus status =
        handle.isNull() ? Ozra::eOk : m_state.database.getKxDbObjectId(id, true, handle);
    item.setObjectId(id);
    return status;
}

// Reads on from X for up to two more groups. Ordinary points must have their Y, while Z may be
// missing; extended data may stop after X.
bool KxDbDxfInFileFiler::assemblePoint() {
    const KxDbDxfGroup& group = m_reader.group;
    // Copied, because the group is overwritten by the reads below, and the codes of Y and Z are
    // counted from that of X.
    const int code = group.code;
    // The coordinates of extended data all arrive as plain reals.
    const bool isXData = code >= KxDb::kDxfXDataPoint;
    m_item.value.point[0] = isXData ? group.z : group.x;

    for (int axis = 1; axis <= 2; ++axis) {
        if (!m_reader.readGroup()) {
            fail(Ozra::eFilerError, KxDxf::kPointUnreadable);
            return false;
        }
        const bool isY = axis == 1;
        if (group.code == code + axis * kNextCoordinate) {
            m_item.value.point[axis] = isY && !isXData ? group.y : group.z;
        } else if (isY && !isXData) {
            fail(Ozra::eBadDxfSequence, KxDxf::kPointLacksY, code, code + kNextCoordinate);
            return false;
        } else {
            // This group belongs to the next item. With 10, 20 and 40, the 40 goes back to the
            // reader and the point ends after Y.
            m_reader.unreadGroup();
            break;
        }
    }
    return true;
}
