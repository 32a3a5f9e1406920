#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "viewengine/bridge/converters/converter.h"

/// Lays the rows of a tolerance frame out as multiline texts, whose renderer draws the cells.
class DwgToleranceConverter : public DwgEntConverter {
public:
    DwgToleranceConverter(ViewRecord* view, KxDbEntity* entity);
    int draw() override;

    /// A row in the codes of the text renderer: "%%t" opens it, and "%%v" closes each cell.
    static std::string framedRow(std::string_view row);

private:
    void takeStyle();
    std::optional<std::string> rowAt(int index) const;
    /// Between the row's text and the frame above or below it.
    double halfGapOf(std::string_view row) const;

    // Places are in the frame's own plane, whose origin is the left middle of the first row.

    void drawText(std::string text, double x, double y) const;
    void drawRow(std::string_view row, double x, double y) const;
    /// Draws two rows that share their leading symbol, and answers the height of their lower edge.
    double drawPair(std::string_view first, std::string_view second) const;
    void drawSymbolBox(double width, double middle) const;
};
