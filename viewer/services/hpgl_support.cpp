/*
 * Reads the list of plotters and gives the application's HPGL options a default pen table.
 * QvHpglInit resets those options, so stored ones must be loaded after it.
 */
#include "viewer/services/hpgl_support.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "viewengine/include/hpgl.h"
#include "viewer/services/application_services.h"

namespace {

constexpr std::size_t kMaxDeviceCount = 50;
constexpr int kFirstPenColors[] = {7, 1, 3, 2, 5, 6, 4};

std::vector<QvPlotDevice> plotDevices;

std::optional<QvPlotDevice> parseDevice(const std::string& line) {
    std::istringstream words(line);
    QvPlotDevice device;
    std::string paper;
    words >> device.description >> paper;
    for (std::int32_t& limit : device.limits) words >> limit;
    if (!words) return std::nullopt;

    // Blanks separate the fields, so a description writes its own as '|': "Flat|Bed B 0 0 100 200"
    // gives "Flat Bed" with paper 1. An unknown paper name leaves 0.
    std::ranges::replace(device.description, '|', ' ');
    const auto known = std::ranges::find(kPlotPaperNames, paper);
    if (known != std::end(kPlotPaperNames))
        device.paper = static_cast<int>(known - kPlotPaperNames);
    return device;
}

std::vector<QvHpglPen> defaultPens(int count) {
    std::vector<QvHpglPen> pens;
    for (int i = 0; i < count; ++i) {
        // Indexes 0 to 6 take their colour from the table; after that it is the index plus 1, so
        // index 7 gets colour 8.
        pens.push_back({i < std::ssize(kFirstPenColors) ? kFirstPenColors[i] : i + 1, 1, 0});
    }
    return pens;
}

}  // namespace

const std::vector<QvPlotDevice>& QvPlotDevices() {
    return plotDevices;
}

int QvHpglInit() {
    hpglInit();
    std::ifstream file(QvApp().m_szModuleDir + "plotdev.eng");
    if (!file) return DWG_ERR_OPEN;
    plotDevices.clear();
    for (std::string line; plotDevices.size() < kMaxDeviceCount && std::getline(file, line);) {
        // A line that does not parse is dropped. The end record must parse too, since the last
        // device kept is removed below.
        if (const auto device = parseDevice(line)) plotDevices.push_back(*device);
    }
    // The last record only marks the end.
    if (!plotDevices.empty()) plotDevices.pop_back();

    CHpglOptGroup& options = QvApp().m_hpglOptions;
    options = {};
    options.m_pPens =
        std::make_shared<std::vector<QvHpglPen>>(defaultPens(options.m_settings.penCount));
    return DWG_OK;
}

void QvHpglTerm() {
    plotDevices.clear();
    QvApp().m_hpglOptions.m_pPens.reset();
}
