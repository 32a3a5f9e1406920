/*
 * Builds the text of plotter commands from printf-like formats held in a plotter's description.
 * plotterCommand scans the format itself and hands snprintf one integer conversion at a time, so a
 * format cannot make it read an argument that was not given. penSettingCommand adds the form for a
 * default, and devHPGLStandardPlotter supplies a ready description.
 */
#include "viewengine/render/devices/hpgl_commands.h"

#include <cstdio>

#include "viewengine/include/hpgl_device.h"

namespace {

constexpr std::string_view kFlagsAndWidth = "-+ #.0123456789";
constexpr std::string_view kSizes = "hl";
// These all take an int-sized argument, the only kind of value there is; %s or %n is therefore
// copied as text.
constexpr std::string_view kIntegerConversions = "diouxXc";
/// A percent sign, and up to three characters of flags and width.
constexpr size_t kMaxPrefixLength = 4;
// Three characters of width ask for at most 999 characters, so a field fits with its terminating
// zero.
constexpr size_t kMaxFieldSize = 1024;

void appendInteger(std::string& text, std::string_view prefix, char conversion, int value) {
    if (prefix.size() == 1 && conversion == 'd') {
        text += std::to_string(value);
        return;
    }
    char field[kMaxFieldSize];
    const std::string format = std::string(prefix) + conversion;
    const int length = std::snprintf(field, sizeof field, format.c_str(), value);
    if (length > 0) text.append(field, length);
}

}  // namespace

std::string tarvos::plotterCommand(std::string_view format, std::initializer_list<int> values) {
    std::string text;
    const int* next = values.begin();
    for (size_t percent; (percent = format.find('%')) != format.npos;) {
        text += format.substr(0, percent);
        format.remove_prefix(percent);
        const size_t prefix = format.find_first_not_of(kFlagsAndWidth, 1);
        // For %-5ld the prefix is %-5 and last points at the d. The l is dropped when the field is
        // formatted, because the value is an int.
        const size_t last = format.find_first_not_of(kSizes, prefix);
        const bool takesInteger = last != format.npos && prefix <= kMaxPrefixLength &&
                                  kIntegerConversions.find(format[last]) != format.npos;
        if (takesInteger && next != values.end()) {
            appendInteger(text, format.substr(0, prefix), format[last], *next++);
            format.remove_prefix(last + 1);
        } else {
            // Apart from %%, only the percent sign is consumed here; what follows it goes through
            // the next round as ordinary text.
            text += '%';
            format.remove_prefix(format.starts_with("%%") ? 2 : 1);
        }
    }
    return text.append(format);
}

std::string tarvos::penSettingCommand(std::string_view format, int value) {
    if (value != 0) return plotterCommand(format, {value});
    // VS%d; with 0 gives VS;, as the format is cut at its percent sign.
    return std::string(format.substr(0, format.find('%'))) + ';';
}

const HpglPlotterDesc* devHPGLStandardPlotter() {
    // 1016 units per inch are 40 per millimetre. The object is static, so the pointer stays valid
    // for the whole run.
    static constexpr HpglPlotterDesc kPlotter{.unitsPerInchX = 1016,
                                              .unitsPerInchY = 1016,
                                              .penCount = 8,
                                              .firstInit = "IN;",
                                              .secondInit = "",
                                              .reset = "PU;",
                                              .selectPen = "SP%d;",
                                              .firstPenSetting = "FS%d;",
                                              .secondPenSetting = "VS%d;",
                                              .clip = "IW%d,%d,%d,%d;",
                                              .penUp = "PU;",
                                              .penDown = "PD;",
                                              .position = "PA%d,%d;",
                                              .unused = "",
                                              .circle = "CI%d;"};
    return &kPlotter;
}
