#pragma once

#include "database/include/extents.h"
#include "database/include/id_arrays.h"
#include "database/vectorize/metafile/record.h"

class KxDbDwgFiler;
class KxGiWorldDraw;

/// An entity's graphics as data: the picture of a proxy. In memory its records name layers and
/// linetypes by id; in the packed block, which drawing files carry, by their index in their table.
class KxGiMetafile : public KxGiMetafileOpcodes {
public:
    using Record = KxGiMetafileRecord;

    void appendRecord(Record record) { m_records.push_back(std::move(record)); }
    const std::vector<Record>& records() const { return m_records; }
    /// Drops the records and the end marker.
    void clear();

    platform::Bytes packedBuffer() const;
    /// Takes a block from a file of that drawing. A damaged one answers eOutOfRange, and leaves the
    /// metafile empty.
    Ozra::ErrorStatus loadBuffer(platform::ByteView block, KxDbDatabase* database);

    /// For filers that stay in memory. Arc types and orientation flags are not carried.
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const;

    /// Sets the end-marker flag if there is such a record.
    void scanMarker();
    /// Graphics with an end marker must not be exploded.
    bool hasEndMarker() const { return m_hasEndMarker; }

    /// Leaves out the geometry on layers that are frozen or off. Answers true.
    bool draw(KxGiWorldDraw* draw);
    /// Adds to the box. Answers eInvalidInput for graphics that are endless or have no geometry.
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents);
    /// Appends new entities, which the caller owns. They take no attributes from the records.
    Ozra::ErrorStatus explode(KxDbVoidPtrArray& entities);

    /// The next of those three applies it to the records, and resets it.
    KxGeMatrix3d pendingTransform;

    void applyPendingTransform();

private:
    std::vector<Record> m_records;
    bool m_hasEndMarker = false;
};
