#pragma once

// The plotters and pens for which HPGL files are shown.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kPlotPaperNames[] = {"A",  "B",  "C",  "D",  "E",
                                                  "A4", "A3", "A2", "A1", "A0"};
inline constexpr int kDefaultPlotDevice = 30;

struct QvPlotDevice {
    std::string description;
    int paper = 0;                         ///< an index of kPlotPaperNames
    std::array<std::int32_t, 4> limits{};  ///< x0, y0, x1, y1 in plotter units
};

struct QvHpglPen {
    int color = 0;
    int width = 0;
    int flag = 0;

    bool operator==(const QvHpglPen&) const = default;
};

struct HpglPlotSettings {
    std::uint16_t unitsPerInchX = 1021;
    std::uint16_t unitsPerInchY = 1021;
    std::int16_t penCount = 256;
    std::string escapeSequence = "\x1B.(;";
    std::string initialisation = "IN;SC;PU;SP1;LT;VS36;PA0,0;";
    std::string end = "PU;PA0,0;SP;";
    std::string rotation = "RO90;";
    std::string penSelect = "SP%d;";
    std::string lineType = "LT%d;";
    std::string velocity = "VS%d;";
    std::string inputWindow = "IW%d,%d,%d,%d;";
    std::string penUp = "PU;";
    std::string penDown = "PD;";
    std::string plotAbsolute = "PA%d,%d;";
    std::string plotRelative = "PR%d,%d;";
    std::string circle = "CI%d;";
};

/// Empty before `QvHpglInit` and after `QvHpglTerm`.
const std::vector<QvPlotDevice>& QvPlotDevices();

/// Reads "plotdev.eng" and fills the application's HPGL options. Answers an engine status.
int QvHpglInit();
void QvHpglTerm();
