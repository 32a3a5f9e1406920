#pragma once

#include <cstdint>

#include "database/include/dwg_filer.h"

/// Reads the class version that leads a raster class's filed data. A version newer than the one
/// that this code writes answers eUnreadableObject, and the database keeps the object as a proxy.
inline Ozra::ErrorStatus readClassVersion(KxDbDwgFiler* filer, int32_t currentVersion) {
    int32_t version = 0;
    filer->readInt32(&version);
    return version > currentVersion ? Ozra::eUnreadableObject : Ozra::eOk;
}
