#pragma once

#include <memory>
#include <span>
#include <vector>

#include "database/core/filers/bit_stream.h"
#include "database/include/dwg_filer.h"

class KxDbIdMapping;

/// The filer of the bit-coded data in drawings of releases 13 and 14: object records, the header
/// section and the classes section. Small and common values take few bits, and ids are handles.
///
/// A record's ids lie behind its data. To write one: collectReferences, setSeparateReferences,
/// the fields, then writeReferences. To read one: fill stream(), then setReferenceArea.
///
/// A handle that the database lacks reads as the null id with eUnknownHandle, which is the one
/// failure that does not stick.
class KxDbBitStreamFiler : public KxDbDwgFiler {
public:
    static constexpr size_t kSentinelSize = 16;
    using Sentinel = std::span<const uint8_t, kSentinelSize>;

    /// The database resolves the handles that are read.
    explicit KxDbBitStreamFiler(KxDbDatabase* database = nullptr, KxDbPageSource* source = nullptr);
    ~KxDbBitStreamFiler() override;

    KXDB_DECLARE_DWG_FILER_OPERATIONS();
    Ozra::ErrorStatus dwgVersion(KxDbDwgVersion& version,
                                 KxDb::MaintenanceReleaseVersion& maintenance) const override;
    Ozra::ErrorStatus addReferences(KxDbIdRefQueue& references) override;
    int64_t bitsLeft() const override { return m_stream.bitsLeft(); }

    KxDbBitStream& stream() { return m_stream; }
    const KxDbBitStream& stream() const { return m_stream; }

    /// Makes the filer ready for another record. Only its version source and code page stay.
    void reset();

    KxDbDatabase* database() const { return m_database; }
    void setDatabase(KxDbDatabase* database) { m_database = database; }

    /// The filer whose dwgVersion answers for this one, or null.
    void setVersionSource(const KxDbDwgFiler* source) { m_versionSource = source; }

    /// The object whose record this is. Relative references count from its handle.
    void setReferringStub(const KxDbStub* stub) { m_referringStub = stub; }

    /// The class number at the head of the record, which a proxy keeps.
    int recordClass() const { return m_recordClass; }
    void setRecordClass(int number) { m_recordClass = number; }

    /// Whether a reference to an erased object is written as null, as it is at first.
    void setNullErasedRefs(bool on) { m_nullErasedRefs = on; }

    /// Has each id written as the one that it maps to. Null, as at first, for none.
    void setIdMapping(const KxDbIdMapping* mapping) { m_mapping = mapping; }

    /// Keeps the ids written from now on, for writeReferences and passReferences.
    void collectReferences() { m_collecting = true; }

    /// While this is on, ids are only collected; without collectReferences they fail.
    void setSeparateReferences(bool on) { m_separateReferences = on; }

    /// Has ids read from this bit on, where the other data ends. A position outside the stream
    /// fails the filer.
    Ozra::ErrorStatus setReferenceArea(int64_t bitPosition);
    int64_t dataEnd() const { return m_dataEnd; }

    /// An id of any kind, among them kRelativeRef, the short form for an object's owner.
    Ozra::ErrorStatus readId(KxDbObjectId& id, KxDb::ReferenceKind kind);
    Ozra::ErrorStatus writeId(KxDbObjectId id, KxDb::ReferenceKind kind);

    /// 32 bits as they are, so that the value can be overwritten later.
    Ozra::ErrorStatus readRawUInt32(uint32_t* value);
    Ozra::ErrorStatus writeRawUInt32(uint32_t value) { return m_stream.writeRaw(value); }

    /// Writes the collected ids at the position.
    Ozra::ErrorStatus writeReferences();

    /// Hands the collected ids, and those from addReferences, to the target's addReferences.
    /// Unless `all` is set, ids that own nothing may be left out.
    Ozra::ErrorStatus passReferences(KxDbDwgFiler* target, bool all);

    /// Moves the data from the position to the reference area into another stream.
    Ozra::ErrorStatus copyDataTo(KxDbBitStream& target);

    /// Moves the remaining references into another stream, each as its KxDb::ReferenceKind in a
    /// byte and its id as a raw `intptr_t`.
    Ozra::ErrorStatus copyReferencesTo(KxDbBitStream& target);

    /// A section of a drawing file: the sentinel, the length, the stream's bytes, a checksum if
    /// asked for, and the sentinel's complement. Reading leaves the position at the start.
    Ozra::ErrorStatus writeSection(KxDbDwgFiler* file, Sentinel sentinel, bool withCrc = true,
                                   bool checkStatus = true);
    Ozra::ErrorStatus readSection(KxDbDwgFiler* file, Sentinel sentinel, bool withCrc = true);

private:
    struct Reference {
        KxDbObjectId id;
        KxDb::ReferenceKind kind;
    };

    Ozra::ErrorStatus writeReference(const Reference& reference);
    Ozra::ErrorStatus writeRelativeReference(const KxDbHandle& target);
    Ozra::ErrorStatus writeHandleBytes(uint8_t code, const KxDbHandle& handle);
    KxDbHandle readHandleBytes(int count);
    Ozra::ErrorStatus readNextReference(KxDbObjectId& id, uint8_t& code);
    Ozra::ErrorStatus decodeReference(KxDbObjectId& id, uint8_t& code);
    Ozra::ErrorStatus readCountedBytes(char*& bytes, int32_t& length);
    Ozra::ErrorStatus writeCountedBytes(const char* bytes, size_t length);
    Ozra::ErrorStatus readTriple(double& x, double& y, double& z);
    Ozra::ErrorStatus readPair(double& x, double& y);
    Ozra::ErrorStatus writePair(double x, double y);

    KxDbBitStream m_stream;
    KxDbDatabase* m_database;
    const KxDbDwgFiler* m_versionSource = nullptr;
    const KxDbStub* m_referringStub = nullptr;
    const KxDbIdMapping* m_mapping = nullptr;
    int m_recordClass = 0;

    bool m_nullErasedRefs = true;
    bool m_collecting = false;
    bool m_separateReferences = false;
    int64_t m_dataEnd = 0;
    int64_t m_referencePosition = 0;
    std::vector<Reference> m_collected;
    std::unique_ptr<KxDbIdRefQueue> m_addedReferences;
};
