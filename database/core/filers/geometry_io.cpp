/*
 * Files geometry values through drawing and DXF filers. Each call wraps the filer in a short-lived
 * adapter, and KxGeFileIO then asks that adapter for the items that make up the value. DwgItems
 * hands an item to the filer's operation of the same kind, while DxfItems turns it into one group.
 * The items carry no names and the group codes are not checked on reading, so they must be read in
 * the order in which they were written.
 */
#include "database/include/geometry_io.h"

#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "geometry/filing/extension_types.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/point_entity.h"
#include "geometry/foundation/scale.h"
#include "geometry/foundation/tolerance.h"

namespace {

/// The geometry items, each through the drawing filer's operation of the same kind.
class DwgItems final : public KxGeFiler {
public:
    explicit DwgItems(KxDbDwgFiler* filer) : m_filer(filer) {}

    Ozra::ErrorStatus readBoolean(int* value) override {
        // The geometry library keeps a flag as an int and the drawing filer as a bool, so the read
        // goes through a local. The caller's value becomes 0 or 1, and only on success.
        bool flag = false;
        const Ozra::ErrorStatus status = m_filer->readBoolean(&flag);
        if (status == Ozra::eOk) *value = flag;
        return status;
    }
    // Any nonzero flag is filed as true, so 5 comes back as 1.
    Ozra::ErrorStatus writeBoolean(int value) override { return m_filer->writeBoolean(value != 0); }
    Ozra::ErrorStatus readInt8(int8_t* value) override {
        // Both types are one byte wide, so the bits arrive unchanged whether or not plain char is
        // signed.
        return m_filer->readChar(reinterpret_cast<char*>(value));
    }
    Ozra::ErrorStatus writeInt8(int8_t value) override { return m_filer->writeChar(char(value)); }
    Ozra::ErrorStatus readInt16(int16_t* value) override { return m_filer->readInt16(value); }
    Ozra::ErrorStatus writeInt16(int16_t value) override { return m_filer->writeInt16(value); }
    Ozra::ErrorStatus readLong(int32_t* value) override { return m_filer->readInt32(value); }
    Ozra::ErrorStatus writeLong(int32_t value) override { return m_filer->writeInt32(value); }
    Ozra::ErrorStatus readUInt8(uint8_t* value) override { return m_filer->readUInt8(value); }
    Ozra::ErrorStatus writeUInt8(uint8_t value) override { return m_filer->writeUInt8(value); }
    Ozra::ErrorStatus readUInt16(uint16_t* value) override { return m_filer->readUInt16(value); }
    Ozra::ErrorStatus writeUInt16(uint16_t value) override { return m_filer->writeUInt16(value); }
    Ozra::ErrorStatus readUInt32(uint32_t* value) override { return m_filer->readUInt32(value); }
    Ozra::ErrorStatus writeUInt32(uint32_t value) override { return m_filer->writeUInt32(value); }
    Ozra::ErrorStatus readDouble(double* value) override { return m_filer->readDouble(value); }
    Ozra::ErrorStatus writeDouble(double value) override { return m_filer->writeDouble(value); }
    Ozra::ErrorStatus readPoint2d(KxGePoint2d* point) override {
        return m_filer->readPoint2d(point);
    }
    Ozra::ErrorStatus writePoint2d(const KxGePoint2d& point) override {
        return m_filer->writePoint2d(point);
    }
    Ozra::ErrorStatus readPoint3d(KxGePoint3d* point) override {
        return m_filer->readPoint3d(point);
    }
    Ozra::ErrorStatus writePoint3d(const KxGePoint3d& point) override {
        return m_filer->writePoint3d(point);
    }
    Ozra::ErrorStatus readVector2d(KxGeVector2d* vector) override {
        return m_filer->readVector2d(vector);
    }
    Ozra::ErrorStatus writeVector2d(const KxGeVector2d& vector) override {
        return m_filer->writeVector2d(vector);
    }
    Ozra::ErrorStatus readVector3d(KxGeVector3d* vector) override {
        return m_filer->readVector3d(vector);
    }
    Ozra::ErrorStatus writeVector3d(const KxGeVector3d& vector) override {
        return m_filer->writeVector3d(vector);
    }
    // Lets code that holds only the geometry interface get at the drawing filer behind it.
    // DxfItems has no such override.
    KxDbDwgFiler* dwgFiler() override { return m_filer; }

private:
    // Borrowed: the filer must outlive the adapter, which does not delete it.
    KxDbDwgFiler* m_filer;
};

// The groups of the geometry items.
constexpr int kFlagCode = 70;
// For 32-bit integers, signed and unsigned.
constexpr int kLongCode = 90;
// For single real numbers.
constexpr int kDoubleCode = 40;
// Points and vectors share this code, in two dimensions as in three, so the code does not tell a
// reader which of them it has met.
constexpr int kPointCode = 10;
// For unsigned bytes alone; signed bytes go out as 16-bit integers under kFlagCode.
constexpr int kByteCode = 280;

/// The geometry items as DXF groups. Each answers the filer's status after the group.
class DxfItems final : public KxGeFiler {
public:
    explicit DxfItems(KxDbDxfFiler* filer) : m_filer(filer) {}

    Ozra::ErrorStatus readBoolean(int* value) override {
        // The number is taken as it stands, so unlike in DwgItems a flag filed as 2 is read as 2.
        return read([&](const resbuf& group) { *value = group.value.int16; });
    }
    Ozra::ErrorStatus writeBoolean(int value) override {
        return written(m_filer->writeBoolean(kFlagCode, value != 0));
    }
    Ozra::ErrorStatus readInt8(int8_t* value) override {
        // The byte travels as a 16-bit number and is cut back here: -5 returns as -5, but a group
        // that holds 300 would give 44.
        return read([&](const resbuf& group) { *value = int8_t(group.value.int16); });
    }
    Ozra::ErrorStatus writeInt8(int8_t value) override {
        return written(m_filer->writeInt16(kFlagCode, value));
    }
    Ozra::ErrorStatus readInt16(int16_t* value) override {
        return read([&](const resbuf& group) { *value = group.value.int16; });
    }
    Ozra::ErrorStatus writeInt16(int16_t value) override {
        return written(m_filer->writeInt16(kFlagCode, value));
    }
    Ozra::ErrorStatus readLong(int32_t* value) override {
        // Takes the 32-bit member without a look at the code, so the group at this place must be
        // one that holds a 32-bit integer.
        return read([&](const resbuf& group) { *value = group.value.int32; });
    }
    Ozra::ErrorStatus writeLong(int32_t value) override {
        return written(m_filer->writeInt32(kLongCode, value));
    }
    Ozra::ErrorStatus readUInt8(uint8_t* value) override {
        return read([&](const resbuf& group) { *value = uint8_t(group.value.int16); });
    }
    Ozra::ErrorStatus writeUInt8(uint8_t value) override {
        return written(m_filer->writeUInt8(kByteCode, value));
    }
    Ozra::ErrorStatus readUInt16(uint16_t* value) override {
        // The group's member is signed, and the cast restores the upper half of the range: 40000
        // is held as -25536 and becomes 40000 again.
        return read([&](const resbuf& group) { *value = uint16_t(group.value.int16); });
    }
    Ozra::ErrorStatus writeUInt16(uint16_t value) override {
        return written(m_filer->writeUInt16(kFlagCode, value));
    }
    Ozra::ErrorStatus readUInt32(uint32_t* value) override {
        // The same holds at 32 bits: 3000000000 is held as -1294967296 and the cast brings it
        // back.
        return read([&](const resbuf& group) { *value = uint32_t(group.value.int32); });
    }
    Ozra::ErrorStatus writeUInt32(uint32_t value) override {
        return written(m_filer->writeUInt32(kLongCode, value));
    }
    Ozra::ErrorStatus readDouble(double* value) override {
        return read([&](const resbuf& group) { *value = group.value.real; });
    }
    Ozra::ErrorStatus writeDouble(double value) override {
        return written(m_filer->writeDouble(kDoubleCode, value));
    }
    Ozra::ErrorStatus readPoint2d(KxGePoint2d* point) override {
        // The group must hold a point; its two-dimensional view is taken here and the full one in
        // readPoint3d.
        return read([&](const resbuf& group) { *point = group.point2d(); });
    }
    Ozra::ErrorStatus writePoint2d(const KxGePoint2d& point) override {
        return written(m_filer->writePoint2d(kPointCode, point));
    }
    Ozra::ErrorStatus readPoint3d(KxGePoint3d* point) override {
        return read([&](const resbuf& group) { *point = group.point3d(); });
    }
    Ozra::ErrorStatus writePoint3d(const KxGePoint3d& point) override {
        return written(m_filer->writePoint3d(kPointCode, point));
    }
    Ozra::ErrorStatus readVector2d(KxGeVector2d* vector) override {
        return read([&](const resbuf& group) { *vector = group.vector2d(); });
    }
    Ozra::ErrorStatus writeVector2d(const KxGeVector2d& vector) override {
        return written(m_filer->writeVector2d(kPointCode, vector));
    }
    Ozra::ErrorStatus readVector3d(KxGeVector3d* vector) override {
        return read([&](const resbuf& group) { *vector = group.vector3d(); });
    }
    Ozra::ErrorStatus writeVector3d(const KxGeVector3d& vector) override {
        return written(m_filer->writeVector3d(kPointCode, vector));
    }

private:
    /// What a write answers matters less than the filer's status after it.
    Ozra::ErrorStatus written(Ozra::ErrorStatus) const { return m_filer->filerStatus(); }

    /// The next group, whatever its code; a group that does not come leaves the value as it was.
    /// The end of the groups reads as no failure of the filer, but it ends the record: a count
    /// from the file must not go on reading nothing.
    template <class Take>
    Ozra::ErrorStatus read(Take take) {
        resbuf group;
        const Ozra::ErrorStatus found = m_filer->readResBuf(&group);
        // The value is taken only from a group that was really read, since otherwise the local
        // group holds nothing from the file.
        if (found == Ozra::eOk) take(group);
        // Asked after the read so that a failure of the filer wins over the answer of the read. If
        // the filer is well but no group came, the answer of the read goes back and stops the
        // caller.
        const Ozra::ErrorStatus status = m_filer->filerStatus();
        return status != Ozra::eOk ? status : found;
    }

    // Borrowed, as in DwgItems; the position among the groups lives in this filer and carries on
    // from one adapter to the next.
    KxDbDxfFiler* m_filer;
};

}  // namespace

// Defines the four functions of one type: out and in for drawings, out and in for DXF. Both
// directions of a format pass the same version constant, and they must go on doing so, or a value
// could be read by other rules than it was written by. The adapter is a local of each call and
// keeps nothing but the filer pointer. Notes belong above the macro, because a line comment inside
// would swallow the continued lines after it.
#define KXDB_DEFINE_FIELDS(Type)                                                     \
    Ozra::ErrorStatus KxGeDwgIO::outFields(KxDbDwgFiler* filer, const Type& value) { \
        DwgItems items(filer);                                                       \
        return KxGeFileIO::outFields(&items, value, KxGeDwgIOVersion);               \
    }                                                                                \
    Ozra::ErrorStatus KxGeDwgIO::inFields(KxDbDwgFiler* filer, Type& value) {        \
        DwgItems items(filer);                                                       \
        return KxGeFileIO::inFields(&items, value, KxGeDwgIOVersion);                \
    }                                                                                \
    Ozra::ErrorStatus KxGeDxfIO::outFields(KxDbDxfFiler* filer, const Type& value) { \
        DxfItems items(filer);                                                       \
        return KxGeFileIO::outFields(&items, value, KxGeDxfIOVersion);               \
    }                                                                                \
    Ozra::ErrorStatus KxGeDxfIO::inFields(KxDbDxfFiler* filer, Type& value) {        \
        DxfItems items(filer);                                                       \
        return KxGeFileIO::inFields(&items, value, KxGeDxfIOVersion);                \
    }

// Expands the macro once for each type in the list, so a type added there gets all four functions
// here and needs matching declarations in KxGeDwgIO and KxGeDxfIO.
KXGE_FILED_TYPES(KXDB_DEFINE_FIELDS)

#undef KXDB_DEFINE_FIELDS
