/*
 * Serves as a filer that swallows writes and answers reads with success but no data. A caller must
 * therefore give its variables a value before reading, since success does not mean that they were
 * set.
 */
#pragma once

#include "database/include/dwg_filer.h"

/// Every operation succeeds, and touches nothing.
class KxDbNullDwgFiler : public KxDbDwgFiler {
public:
    Ozra::ErrorStatus filerStatus() const override { return Ozra::eOk; }
    // Objects that branch on the filer type take the path meant for a drawing file.
    KxDb::FilerType filerType() const override { return KxDb::kFilerFile; }
    // A failure reported here is dropped, so filerStatus() goes on answering eOk.
    void setFilerStatus(Ozra::ErrorStatus) override {}
    void resetFilerStatus() override {}
    Ozra::ErrorStatus seek(int64_t, int) override { return Ozra::eOk; }
    // Stays 0 whatever was written or sought, so it cannot measure a record.
    int64_t tell() const override { return 0; }
    Ozra::ErrorStatus readBytes(void*, size_t) override { return Ozra::eOk; }
    Ozra::ErrorStatus writeBytes(const void*, size_t) override { return Ozra::eOk; }

// Defines the read and write of one kind of value together. Int32, int32_t*, int32_t gives
// readInt32(int32_t*) and writeInt32(int32_t), with unnamed parameters because neither looks at
// its argument.
#define KXDB_IGNORED(Name, Read, Written)             \
    Ozra::ErrorStatus read##Name(Read) override {     \
        return Ozra::eOk;                             \
    }                                                 \
    Ozra::ErrorStatus write##Name(Written) override { \
        return Ozra::eOk;                             \
    }
    KXDB_IGNORED(HardOwnershipId, KxDbHardOwnershipId*, const KxDbHardOwnershipId&)
    KXDB_IGNORED(SoftOwnershipId, KxDbSoftOwnershipId*, const KxDbSoftOwnershipId&)
    KXDB_IGNORED(HardPointerId, KxDbHardPointerId*, const KxDbHardPointerId&)
    KXDB_IGNORED(SoftPointerId, KxDbSoftPointerId*, const KxDbSoftPointerId&)
    KXDB_IGNORED(KxDbHandle, KxDbHandle*, const KxDbHandle&)
    KXDB_IGNORED(BChunk, kds_binary*, const kds_binary&)
    KXDB_IGNORED(Point2d, KxGePoint2d*, const KxGePoint2d&)
    KXDB_IGNORED(Point3d, KxGePoint3d*, const KxGePoint3d&)
    KXDB_IGNORED(Vector2d, KxGeVector2d*, const KxGeVector2d&)
    KXDB_IGNORED(Vector3d, KxGeVector3d*, const KxGeVector3d&)
    KXDB_IGNORED(Scale3d, KxGeScale3d*, const KxGeScale3d&)
    KXDB_IGNORED(Char, char*, char)
    KXDB_IGNORED(Int32, int32_t*, int32_t)
    KXDB_IGNORED(Int16, int16_t*, int16_t)
    KXDB_IGNORED(UInt32, uint32_t*, uint32_t)
    KXDB_IGNORED(UInt16, uint16_t*, uint16_t)
    KXDB_IGNORED(UInt8, uint8_t*, uint8_t)
    KXDB_IGNORED(Boolean, bool*, bool)
    KXDB_IGNORED(Double, double*, double)
    KXDB_IGNORED(String, char**, const char*)
#undef KXDB_IGNORED
};
