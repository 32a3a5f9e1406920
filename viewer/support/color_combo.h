#pragma once

#include <QComboBox>

/// A list of colours, shown as patches.
class CQvColorCombo : public QComboBox {
public:
    /// Adds a colour at the end, under its name or else its value.
    void AddColor(QRgb color, const QString& name = {});
    /// Adds the colour numbers 1 to 8, so that an index is a number less one.
    void AddStandardColors();

    /// Negative, zero or positive as `a` sorts before, with or after `b`.
    static int CompareItem(QRgb a, QRgb b);
};
