#include "viewer/support/number_field.h"

#include <QLineEdit>
#include <cmath>

std::optional<double> QvNumberIn(const QLineEdit& field) {
    bool isNumber = false;
    const double value = field.text().trimmed().replace(',', '.').toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) return std::nullopt;
    return value;
}
