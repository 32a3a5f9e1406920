/*
 * Encodes DXF groups, each a code and a value, as text lines or in binary form and collects the
 * bytes in memory. The caller hands over every number as a double; the code alone decides whether
 * it is written as a 16-bit integer, a 32-bit integer or a real.
 */
#include "viewengine/model/dxf/group_writer.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarvos {
namespace {

constexpr int kFirstExtendedCode = 1000;
constexpr int kExtendedInt16 = 1070;
constexpr int kExtendedInt32 = 1071;
constexpr uint8_t kWideCodeFollows = 255;
constexpr std::size_t kCodeWidth = 3;
constexpr int kMaxPrecision = 100;
/// Room for the largest double at the highest precision.
constexpr std::size_t kMaxRealLength = 512;

bool holdsInt16(int code) {
    return (code >= 60 && code <= 79) || (code >= 160 && code <= 179) || code == kExtendedInt16;
}

}  // namespace

DxfGroupWriter::DxfGroupWriter(const DxfForm& form) : m_form(form) {
    // The sentinel has to be the first thing in a binary file, so it is written before any group
    // can be.
    if (form.isBinary)
        m_out.field(platform::asBytes({kBinaryDxfSentinel, sizeof kBinaryDxfSentinel}));
}

bool DxfGroupWriter::holdsText(int code) {
    // Codes 10 to 230 and those from 1010 up hold numbers.
    return code <= 9 || (code >= 231 && code <= 1009);
}

void DxfGroupWriter::text(int code, std::string_view value) {
    writeCode(code);
    if (m_form.isBinary) return m_out.fields(platform::asBytes(value), '\0');

    // A line feed inside a value would end it.
    for (const char c : value) c == '\n' ? m_out.fields('^', 'J') : m_out.field(c);
    m_out.field('\n');
}

void DxfGroupWriter::number(int code, double value) {
    writeCode(code);
    if (holdsInt16(code)) {
        writeInteger<int16_t>(value);
    } else if (code == kExtendedInt32) {
        writeInteger<int32_t>(value);
    } else {
        writeReal(value);
    }
}

void DxfGroupWriter::writeCode(int code) {
    if (!m_form.isBinary) {
        const std::string digits = std::to_string(code);
        // Code 0 becomes "  0". min keeps the subtraction from wrapping for codes of four digits.
        return writeLine(std::string(kCodeWidth - std::min(kCodeWidth, digits.size()), ' ') +
                         digits);
    }
    if (m_form.hasWideCodes) return m_out.storedAs<uint16_t>(code);
    if (code < kFirstExtendedCode) return m_out.storedAs<uint8_t>(code);
    // Code 1071 takes three bytes: 255, then 1071 as a 16-bit number.
    m_out.fields(kWideCodeFollows, static_cast<uint16_t>(code));
}

void DxfGroupWriter::writeLine(std::string_view line) {
    m_out.fields(platform::asBytes(line), '\n');
}

void DxfGroupWriter::writeReal(double value) {
    if (m_form.isBinary) return m_out.field(value);

    const int decimals =
        value == std::trunc(value) ? 1 : std::clamp(m_form.precision, 0, kMaxPrecision);
    char digits[kMaxRealLength];
    const auto written =
        std::to_chars(digits, std::end(digits), value, std::chars_format::fixed, decimals);
    // to_chars adds no terminator, so the end comes from written.ptr.
    writeLine({digits, written.ptr});
}

template <class Integer>
void DxfGroupWriter::writeInteger(double value) {
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const auto integer = static_cast<Integer>(std::llround(value));
    m_form.isBinary ? m_out.field(integer) : writeLine(std::to_string(integer));
}

}  // namespace tarvos
