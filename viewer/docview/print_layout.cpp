#include "viewer/docview/print_layout.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <locale>
#include <sstream>

#include "viewer/services/option_groups.h"

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kRasterLeftAdjustment = 0.25;
constexpr double kRasterTopAdjustment = 0.0625;
constexpr char kDateFormat[] = "%B %d, %Y";
constexpr char kTimeFormat[] = "%I:%M%p";

bool equalsAt(const std::string& text, std::size_t at, const std::string& placeholder) {
    if (at + placeholder.size() > text.size()) return false;
    for (std::size_t index = 0; index < placeholder.size(); ++index) {
        const auto character = static_cast<unsigned char>(text[at + index]);
        if (std::toupper(character) != static_cast<unsigned char>(placeholder[index])) {
            return false;
        }
    }
    return true;
}

/// Replaces every occurrence of an upper-case placeholder, whatever its case in the text.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (!equalsAt(text, at, placeholder)) {
            ++at;
            continue;
        }
        text.replace(at, placeholder.size(), value);
        at += value.size();
    }
}

/// In English whatever the user's locale, as the stamp has always been.
std::string formatted(std::time_t time, const char* format) {
    std::tm parts{};
    localtime_r(&time, &parts);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&parts, format);
    return out.str();
}

std::string scaleText(const CPrintOptGroup& options) {
    if (options.m_nArea != kPrintToScale || options.m_fScaleDenominator == 0) return {};
    const char* unit = options.m_nMillimetres ? "mm" : "in.";
    const double ratio = double(options.m_fScaleNumerator) / options.m_fScaleDenominator;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "1" << unit << "=" << std::fixed << std::setprecision(3) << ratio << unit;
    return out.str();
}

}  // namespace

Rect2 QvPrintPort(const CPrintOptGroup& options, const PrintPage& page, bool isRasterPrinter) {
    const double toInches = options.m_nMillimetres ? kInchesPerMillimetre : 1.0;
    const double leftAdjustment = isRasterPrinter ? -kRasterLeftAdjustment : 0.0;
    const double topAdjustment = isRasterPrinter ? -kRasterTopAdjustment : 0.0;
    const double left = (options.m_fLeftMargin + leftAdjustment) * toInches;
    const double top = (options.m_fTopMargin + topAdjustment) * toInches;
    const Rect2& area = page.drawingRect;
    Rect2 port;
    port.x0 = left * page.dotsPerInchX + area.x0;
    port.y0 = top * page.dotsPerInchY + area.y0;
    port.x1 = std::min(area.x1, port.x0 + options.m_fWidth * toInches * page.dotsPerInchX);
    port.y1 = std::min(area.y1, port.y0 + options.m_fHeight * toInches * page.dotsPerInchY);
    return port;
}

double QvPrintScaleFactor(const CPrintOptGroup& options) {
    if (options.m_fScaleDenominator == 0) return 0;
    const double factor = double(options.m_fScaleNumerator) / options.m_fScaleDenominator;
    return options.m_nMillimetres ? factor * kMillimetresPerInch : factor;
}

Rect2 QvScaleWindow(Vec2 centre, const Rect2& port, const PrintPage& page, double factor) {
    const double halfWidth = (port.x1 - port.x0 + 1) / page.dotsPerInchX * factor / 2;
    const double halfHeight = (port.y1 - port.y0 + 1) / page.dotsPerInchY * factor / 2;
    return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth,
            centre.y + halfHeight};
}

std::string QvExpandPrintStamp(std::string stamp, const std::string& title,
                               const CPrintOptGroup& options, std::time_t now) {
    replaceAll(stamp, "%DATE%", formatted(now, kDateFormat));
    replaceAll(stamp, "%TIME%", formatted(now, kTimeFormat));
    replaceAll(stamp, "%FILE%", title);
    replaceAll(stamp, "%SCALE%", scaleText(options));
    return stamp;
}
