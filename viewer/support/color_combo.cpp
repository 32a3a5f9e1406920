/*
 * Fills the combo box with framed colour patches, keeping each colour as its item's data, and
 * gives an order for comparing colours.
 */
#include "viewer/support/color_combo.h"

#include <QPainter>

namespace {

constexpr QSize kPatchSize(20, 20);
// The order is the numbering: in an empty list Red gets index 0 for colour 1, and Grey index 7 for
// colour 8.
constexpr std::pair<QRgb, const char*> kStandardColors[] = {
    {qRgb(255, 0, 0), "Red"},       {qRgb(255, 255, 0), "Yellow"}, {qRgb(0, 255, 0), "Green"},
    {qRgb(0, 255, 255), "Cyan"},    {qRgb(0, 0, 255), "Blue"},     {qRgb(255, 0, 255), "Magenta"},
    {qRgb(255, 255, 255), "White"}, {qRgb(128, 128, 128), "Grey"},
};

int brightness(QRgb color) {
    return qRed(color) + qGreen(color) + qBlue(color);
}

}  // namespace

void CQvColorCombo::AddColor(QRgb color, const QString& name) {
    QPixmap patch(kPatchSize);
    patch.fill(QColor(color));
    // drawRect draws its right and bottom edges one pixel beyond the rectangle, so without the
    // adjustment they would fall outside the patch.
    QPainter(&patch).drawRect(patch.rect().adjusted(0, 0, -1, -1));
    addItem(patch, name.isEmpty() ? QColor(color).name() : name, color);
}

void CQvColorCombo::AddStandardColors() {
    for (const auto& [color, name] : kStandardColors) AddColor(color, name);
}

int CQvColorCombo::CompareItem(QRgb a, QRgb b) {
    if (a == b) return 0;
    // Darker colours come first by the sum of their channels: red, 255, before yellow, 510.
    if (brightness(a) != brightness(b)) return brightness(a) < brightness(b) ? -1 : 1;
    return qBlue(a) > qBlue(b) || qGreen(a) < qGreen(b) || qRed(a) > qRed(b) ? -1 : 1;
}
