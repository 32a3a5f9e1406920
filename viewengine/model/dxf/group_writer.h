#pragma once

#include <string_view>

#include "viewengine/model/field_io.h"

namespace tarvos {

/// With its terminator, the start of a binary DXF file.
inline constexpr char kBinaryDxfSentinel[] = "Tessary Binary DXF\r\n\x1a";

struct DxfForm {
    bool isBinary;
    bool hasWideCodes;  ///< of a binary file
    int precision;      ///< of a text file
};

/// Writes DXF groups into memory.
class DxfGroupWriter {
public:
    explicit DxfGroupWriter(const DxfForm& form);

    /// Whether the value of a group is a text.
    static bool holdsText(int code);

    void text(int code, std::string_view value);
    /// In the type that the code calls for.
    void number(int code, double value);

    platform::ByteView bytes() const { return m_out.bytes; }

private:
    void writeCode(int code);
    void writeLine(std::string_view line);
    void writeReal(double value);
    template <class Integer>
    void writeInteger(double value);

    DxfForm m_form;
    FieldWriter m_out;
};

}  // namespace tarvos
