#pragma once

// The header variables as a DXF file has them.

#include <span>
#include <string>
#include <string_view>

#include "database/fileio/dxf/read_state.h"

/// The value of any variable. Its group code tells which member counts.
struct KxDbHeaderVarValue {
    int integer = 0;
    double real = 0;
    KxGePoint3d point;
    std::string text;
    KxDbDate date;
};

struct KxDbHeaderVarEntry {
    /// The codes that stand for no group of their own.
    enum Code {
        kPoint2d = 10,
        kPoint3d = 30,  ///< groups 10, 20 and 30
        kByte = 80,     ///< group 70
        kDate = 250,    ///< group 40
    };

    std::string_view name;  ///< without its "$"
    int code;
    /// Null for a variable that is not the header's to give, or to take.
    KxDbHeaderVarValue (*get)(const KxDbImpHeader&) = nullptr;
    void (*set)(KxDbImpHeader&, const KxDbHeaderVarValue&) = nullptr;
    /// For a variable that names a record: where the reader keeps the name.
    std::string KxDbDxfHeaderNames::*recordName = nullptr;
};

/// In the order of a file. Those from VIEWCTR on occur in old files only, and are ignored.
std::span<const KxDbHeaderVarEntry> kxdbDxfHeaderVariables();
