/*
 * Carries a multiline style's groups to and from either a DXF filer or a style file, so that the
 * code above it needs one reader and one writer for both. Whether the filer is null decides the
 * path in each method. Reading goes through read, which keeps the last group so that a file can
 * repeat it after pushBack, while a filer does its own repeating. For a file, seekStyle has to
 * find the heading line before groups are read.
 */
#include "database/entities/mline_style_groups.h"

#include <charconv>
#include <cstring>

#include "database/runtime/buffered_file.h"

namespace {

using Group = KxDbMlineStyleGroup;

constexpr char kStyleLine[] = "MLSTYLE";
constexpr int kMaxLineLength = 2048;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

bool isAngle(int code) {
    return code == Group::kStartAngle || code == Group::kEndAngle;
}

/// The number with which a text starts, or 0.
template <class Number>
Number leadingNumber(std::string_view text) {
    // std::from_chars does not accept a plus sign. It also leaves the number at 0 when no digits
    // follow or the value does not fit.
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string fixedText(double value) {
    constexpr int kPlaces = 16;
    char text[kMaxLineLength];
    // Fixed notation keeps exponents out of the file, since readFromFile refuses letters in
    // offsets and angles: 0.00001 is written as 0.0000100000000000.
    return {text,
            std::to_chars(text, std::end(text), value, std::chars_format::fixed, kPlaces).ptr};
}

}  // namespace

bool KxDbMlineStyleGroups::seekStyle() {
    for (std::string line; readLine(line);) {
        if (line.starts_with(kStyleLine)) return true;
    }
    return false;
}

Ozra::ErrorStatus KxDbMlineStyleGroups::read(Group& group) {
    Ozra::ErrorStatus status = Ozra::eOk;
    // One group can be repeated, the last one; a second pushBack before the next read changes
    // nothing for a file.
    if (!m_repeatLast) status = m_filer ? readFromFiler() : readFromFile();
    m_repeatLast = false;
    group = m_last;
    return status;
}

void KxDbMlineStyleGroups::pushBack() {
    if (m_filer) {
        m_filer->pushBackItem();
    } else {
        m_repeatLast = true;
    }
}

Ozra::ErrorStatus KxDbMlineStyleGroups::readFromFiler() {
    resbuf item;
    if (const auto status = m_filer->readResBuf(&item); status != Ozra::eOk) return status;

    // Just the field that suits the code's type is refreshed. The others still hold values of
    // earlier groups, so a caller must pick the field by the code.
    m_last.code = item.code;
    switch (kxdbGroupCodeToType(item.code)) {
        case KxDb::kDwgText:
            m_last.text = item.text();
            break;
        case KxDb::kDwgReal:
            m_last.real = item.value.real;
            break;
        case KxDb::kDwgInt16:
            m_last.integer = item.value.int16;
            break;
        default:
            break;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbMlineStyleGroups::readFromFile() {
    std::string line;
    if (!readLine(line)) return Ozra::eEndOfFile;
    m_last.code = leadingNumber<int>(line);
    // The closing 0 has no value line, so this must come before the second read. A code line
    // without a leading number also counts as 0 and ends the style.
    if (m_last.code == 0) return Ozra::eEndOfObject;
    if (!readLine(line)) return Ozra::eEndOfFile;

    m_last.text = line;
    m_last.integer = leadingNumber<int>(line);
    if (m_last.code == Group::kOffset || isAngle(m_last.code)) {
        if (line.find_first_not_of("0123456789 \t-.") != line.npos) return Ozra::eInvalidInput;
        // Angles leave here in radians, as from a filer: 90 in the file becomes 1.5708.
        m_last.real = leadingNumber<double>(line) * (isAngle(m_last.code) ? kRadiansPerDegree : 1);
    }
    return Ozra::eOk;
}

/// Without its leading blanks and its line end.
bool KxDbMlineStyleGroups::readLine(std::string& line) {
    char buffer[kMaxLineLength + 1];
    if (!afgets(buffer, sizeof buffer, m_file)) return false;

    const char* start = buffer + std::strspn(buffer, " \t");
    line.assign(start, std::strcspn(start, "\r\n"));
    return true;
}

void KxDbMlineStyleGroups::writeStart() {
    if (!m_filer) afprintf(m_file, "%s\n", kStyleLine);
}

void KxDbMlineStyleGroups::write(int code, const std::string& text) {
    if (m_filer) {
        m_filer->write(code, text);
    } else {
        // The blank before the value is dropped again by readLine.
        afprintf(m_file, "%d\n %s\n", code, text.c_str());
    }
}

void KxDbMlineStyleGroups::write(int code, int value) {
    if (m_filer) {
        m_filer->writeInt16(code, static_cast<int16_t>(value));
    } else {
        write(code, std::to_string(value));
    }
}

void KxDbMlineStyleGroups::write(int code, double value) {
    if (m_filer) {
        m_filer->writeDouble(code, value);
    } else {
        // Degrees are for the file alone; a filer is given the radians unchanged.
        write(code, fixedText(isAngle(code) ? value * kDegreesPerRadian : value));
    }
}

void KxDbMlineStyleGroups::writeEnd() {
    if (!m_filer) afputs("0\n", m_file);
}
