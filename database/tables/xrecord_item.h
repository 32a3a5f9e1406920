#pragma once

// The packed form of an xrecord's values, which is also their form in a drawing file: a 16-bit
// group code, then the value. A reference is its object's handle.

#include <string>
#include <string_view>

#include "database/include/handle.h"
#include "database/include/resbuf.h"
#include "geometry/foundation/error_status.h"

/// One item, as a view into the packed bytes.
struct KxDbXrecordItem {
    static constexpr size_t kCodeSize = 2;

    int16_t code = 0;
    KxDb::DwgDataType type = KxDb::kDwgNull;
    std::string_view value;

    /// Takes the item with which `bytes` start. Answers eInvalidDxfCode for a code that has no
    /// type, and eInvalidInput when the bytes end too soon.
    Ozra::ErrorStatus parse(std::string_view bytes);

    size_t size() const { return kCodeSize + value.size(); }
    /// Of a handle or a reference.
    KxDbHandle handle() const;
    /// Fills in the code and the value, but for a reference the code alone.
    Ozra::ErrorStatus toResbuf(resbuf& buffer) const;
};

/// Appends an item, or nothing if it cannot be held.
Ozra::ErrorStatus kxdbPackXrecordItem(const resbuf& buffer, std::string& bytes);

/// A handle in its packed form.
std::string kxdbPackHandle(const KxDbHandle& handle);
