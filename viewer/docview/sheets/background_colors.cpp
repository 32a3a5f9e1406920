#include "viewer/docview/sheets/background_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

#include "viewer/docview/device_colors.h"
#include "viewer/services/option_groups.h"

namespace {

constexpr std::uint32_t kGreyEntry = 0xC0C0C0;
constexpr double kCloseDistance = 40.0;

std::uint32_t systemWindowColor() {
    return QvDeviceColorOf(QGuiApplication::palette().color(QPalette::Base).rgb());
}

}  // namespace

std::uint32_t QvBackgroundColor(int mode) {
    switch (mode) {
        case kBackgroundWhite:
            return kWhiteEntry;
        case kBackgroundGrey:
            return kGreyEntry;
        case kBackgroundSystem:
            return systemWindowColor();
        default:
            return kBlackEntry;
    }
}

void QvSetBackgroundEntries(DevRecord* device, int mode) {
    if (mode < kBackgroundBlack || mode > kBackgroundSystem) return;
    const std::uint32_t background = QvBackgroundColor(mode);
    if (background == kBlackEntry) devSetPalette(device, kForegroundEntry, kWhiteEntry);
    if (background == kWhiteEntry) devSetPalette(device, kForegroundEntry, kBlackEntry);
    devSetPalette(device, kBackgroundEntry, background);
}

bool QvAreColorsClose(std::uint32_t first, std::uint32_t second) {
    const auto difference = [&](int shift) {
        return double(first >> shift & 0xFF) - double(second >> shift & 0xFF);
    };
    return std::hypot(difference(0), difference(8), difference(16)) <= kCloseDistance;
}
