#pragma once

#include <string>

#include "platform/system/files.h"
#include "viewengine/include/basics.h"

namespace tarvos {

/// Replaces or creates a file, and answers a DwgStatus. A failure leaves the old file as it was.
inline int saveFile(const std::string& path, platform::ByteView content) {
    if (!platform::replaceFile(path, content)) return DWG_OK;
    const bool canCreate = !platform::FileReplacement(path).error();
    return canCreate ? DWG_ERR_WRITE : DWG_ERR_OPEN;
}

}  // namespace tarvos
