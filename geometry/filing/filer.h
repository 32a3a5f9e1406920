#pragma once

#include <cstdint>

#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"

class KxDbDwgFiler;

/// A stream of typed items that geometry records are written to and read from. A client implements
/// it over any stream it likes; how an item is laid out there is its own business. Every operation
/// answers eOk, or the failure that ends the record being filed.
///
/// The filer is never deleted through this interface.
class KxGeFiler {
public:
    KxGeFiler(const KxGeFiler&) = default;
    KxGeFiler& operator=(const KxGeFiler&) = default;

    /// A flag: non-zero means true.
    virtual Ozra::ErrorStatus readBoolean(int* value) = 0;
    virtual Ozra::ErrorStatus writeBoolean(int value) = 0;
    // The geometry records use neither of the next two pairs; they are there for clients.
    virtual Ozra::ErrorStatus readInt8(int8_t* value) = 0;
    virtual Ozra::ErrorStatus writeInt8(int8_t value) = 0;
    virtual Ozra::ErrorStatus readInt16(int16_t* value) = 0;
    virtual Ozra::ErrorStatus writeInt16(int16_t value) = 0;
    virtual Ozra::ErrorStatus readLong(int32_t* value) = 0;
    virtual Ozra::ErrorStatus writeLong(int32_t value) = 0;
    /// Only version records are made of these.
    virtual Ozra::ErrorStatus readUInt8(uint8_t* value) = 0;
    virtual Ozra::ErrorStatus writeUInt8(uint8_t value) = 0;
    // Nor do they use these two.
    virtual Ozra::ErrorStatus readUInt16(uint16_t* value) = 0;
    virtual Ozra::ErrorStatus writeUInt16(uint16_t value) = 0;
    virtual Ozra::ErrorStatus readUInt32(uint32_t* value) = 0;
    virtual Ozra::ErrorStatus writeUInt32(uint32_t value) = 0;
    virtual Ozra::ErrorStatus readDouble(double* value) = 0;
    virtual Ozra::ErrorStatus writeDouble(double value) = 0;
    virtual Ozra::ErrorStatus readPoint2d(KxGePoint2d* point) = 0;
    virtual Ozra::ErrorStatus writePoint2d(const KxGePoint2d& point) = 0;
    virtual Ozra::ErrorStatus readPoint3d(KxGePoint3d* point) = 0;
    virtual Ozra::ErrorStatus writePoint3d(const KxGePoint3d& point) = 0;
    virtual Ozra::ErrorStatus readVector2d(KxGeVector2d* vector) = 0;
    virtual Ozra::ErrorStatus writeVector2d(const KxGeVector2d& vector) = 0;
    virtual Ozra::ErrorStatus readVector3d(KxGeVector3d* vector) = 0;
    virtual Ozra::ErrorStatus writeVector3d(const KxGeVector3d& vector) = 0;

    /// The drawing filer that this one carries the items to, if it is such an adapter; else null.
    /// The geometry records never ask.
    virtual KxDbDwgFiler* dwgFiler();

protected:
    KxGeFiler() = default;
    ~KxGeFiler() = default;
};
