// The colours of the palette indexes, and the tests on database records.

#include <cmath>
#include <cstring>

#include "database/include/block_table.h"
#include "drawcontext/include/utilities.h"

namespace {

struct Components {
    double red = 0;
    double green = 0;
    double blue = 0;
};

constexpr unsigned long kBlack = 0x000000;
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kDarkGrey = 0x808080;
constexpr unsigned long kLightGrey = 0xC0C0C0;

constexpr int kWhiteIndex = 7;
constexpr int kDarkGreyIndex = 8;
constexpr int kLightGreyIndex = 9;
constexpr int kFirstWheelIndex = 10;
constexpr int kFirstGreyRampIndex = 250;
constexpr int kLastIndex = 255;
constexpr int kShadesPerHue = 10;

constexpr Components kPrimaries[] = {
    {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
};

// Index 250 gives 0.2, a grey of 51 per component; 252 gives 0.52, which is 132; 255 gives 1.0,
// full white.
constexpr double kGreyRampStart = 0.2;
constexpr double kGreyRampStep = 0.16;
constexpr double kHueStep = 0.25;
constexpr double kPaleSaturation = 0.5;
constexpr double kIntensities[] = {1.0, 0.8, 0.6, 0.5, 0.3};

// Fractions are cut off, not rounded: 0.5 of a full component is 127.5 and gives 127.
unsigned long byteOf(double intensity, double component) {
    if (component <= 0) return 0;
    return static_cast<unsigned long>(std::trunc(intensity * component * 255));
}

// Red takes the lowest byte and blue the third, so pure red is 0x0000FF.
unsigned long pack(const Components& colour, double intensity) {
    return byteOf(intensity, colour.red) | byteOf(intensity, colour.green) << 8 |
           byteOf(intensity, colour.blue) << 16;
}

/// The hue sectors with value 1.
Components hueComponents(int sector, double fraction, double saturation) {
    const double s = saturation;
    const double f = fraction;
    // In each sector one component stays at 1 and one at 1 - s, while the third moves between them
    // with the fraction, so neighbouring sectors join without a jump.
    switch (sector) {
        case 0:
            return {1, 1 - (1 - f) * s, 1 - s};
        case 1:
            return {1 - f * s, 1, 1 - s};
        case 2:
            return {1 - s, 1, 1 - (1 - f) * s};
        case 3:
            return {1 - s, 1 - f * s, 1};
        case 4:
            return {1 - (1 - f) * s, 1 - s, 1};
        default:
            return {1, 1 - s, 1 - f * s};
    }
}

// For index 21 the hue is 1 and the shade 1: position 0.25 lies in sector 0, the odd shade halves
// the saturation and the intensity is 1.0. The components 1, 0.625 and 0.5 become 255, 159 and
// 127. Indexes 10 to 249 give hues 0 to 23, hence sectors 0 to 5.
unsigned long wheelColour(int index) {
    const int hue = (index - kFirstWheelIndex) / kShadesPerHue;
    const int shade = index % kShadesPerHue;
    const double position = kHueStep * hue;
    const int sector = static_cast<int>(std::trunc(position));
    const double fraction = position - sector;
    const double saturation = shade % 2 == 1 ? kPaleSaturation : 1.0;
    const double intensity = kIntensities[shade / 2];
    return pack(hueComponents(sector, fraction, saturation), intensity);
}

}  // namespace

unsigned long KxGix::kxdbGetRGB(int index) {
    // Index 0, negative indexes and those above 255 all give black, which also keeps the table
    // lookups below in range.
    if (index <= 0 || index > kLastIndex) return kBlack;
    if (index < kWhiteIndex) return pack(kPrimaries[index - 1], 1);
    if (index == kWhiteIndex) return kWhite;
    if (index == kDarkGreyIndex) return kDarkGrey;
    if (index == kLightGreyIndex) return kLightGrey;
    if (index < kFirstGreyRampIndex) return wheelColour(index);
    const double intensity = kGreyRampStart + kGreyRampStep * (index - kFirstGreyRampIndex);
    return pack({1, 1, 1}, intensity);
}

int KxGixDbUtilities::isPaperspaceSheet(KxDbBlockTableRecord* record) {
    const char* name = nullptr;
    record->getName(name);
    // The whole name must match, case included; a name left null counts as no match.
    return name && std::strcmp(name, "*PAPER_SPACE") == 0 ? 1 : 0;
}
