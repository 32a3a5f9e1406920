/*
 * Forwards unsigned, boolean, vector and scale writes to the signed integer and point writes, so
 * that a concrete filer implements only those that the macro below declares. Each forwarder passes
 * the group code on unchanged and returns the status of the write it calls. The macro leaves off
 * its last semicolon, so its use must supply one.
 */
#pragma once

#include "database/include/dxf_filer.h"
#include "geometry/foundation/values.h"

/// A base for the filers that write DXF groups: the types that are written as another one is.
class KxDbDxfOutFiler : public KxDbDxfFiler {
public:
    Ozra::ErrorStatus writeUInt32(int code, uint32_t value) override {
        // The bits stay and only the sign changes: 4294967295 goes on as -1, so a reader must cast
        // back to uint32_t.
        return writeInt32(code, static_cast<int32_t>(value));
    }
    Ozra::ErrorStatus writeUInt16(int code, uint16_t value) override {
        // From 32768 up the value turns negative: 65535 goes on as -1.
        return writeInt16(code, static_cast<int16_t>(value));
    }
    Ozra::ErrorStatus writeUInt8(int code, uint8_t value) override {
        // Needs no cast, since 0 to 255 fits in 16 signed bits: 200 stays 200.
        return writeInt16(code, value);
    }
    Ozra::ErrorStatus writeBoolean(int code, bool value) override {
        // True goes on as 1 and false as 0.
        return writeInt16(code, value);
    }
    // Without a default for places here, a call through this type must state them.
    Ozra::ErrorStatus writeVector2d(int code, const KxGeVector2d& vector, int places) override {
        return writePoint2d(code, KxGePoint2d(vector.x, vector.y), places);
    }
    Ozra::ErrorStatus writeVector3d(int code, const KxGeVector3d& vector, int places) override {
        return writePoint3d(code, KxGePoint3d(vector.x, vector.y, vector.z), places);
    }
    Ozra::ErrorStatus writeScale3d(int code, const KxGeScale3d& scale, int places) override {
        // The factors stand as x, y and z, in that order.
        return writePoint3d(code, KxGePoint3d(scale.sx, scale.sy, scale.sz), places);
    }
};

/// Declares the remaining writes, in a class that derives from KxDbDxfOutFiler.
#define KXDB_DECLARE_DXF_WRITE_OPERATIONS()                                                        \
    Ozra::ErrorStatus writeObjectId(int code, const KxDbObjectId& id) override;                    \
    Ozra::ErrorStatus writeChar(int code, char value) override;                                    \
    Ozra::ErrorStatus writeString(int code, const char* text) override;                            \
    Ozra::ErrorStatus writeBChunk(int code, const kds_binary& chunk) override;                     \
    Ozra::ErrorStatus writeKxDbHandle(int code, const KxDbHandle& handle) override;                \
    Ozra::ErrorStatus writeInt32(int code, int32_t value) override;                                \
    Ozra::ErrorStatus writeInt16(int code, int16_t value) override;                                \
    Ozra::ErrorStatus writeDouble(int code, double value, int places = kOwnPrecision) override;    \
    Ozra::ErrorStatus writePoint2d(int code, const KxGePoint2d& point, int places = kOwnPrecision) \
        override;                                                                                  \
    Ozra::ErrorStatus writePoint3d(int code, const KxGePoint3d& point, int places = kOwnPrecision) \
        override
