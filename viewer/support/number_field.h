#pragma once

#include <optional>

class QLineEdit;

/// The number that an edit field holds, with a decimal point or a decimal comma whatever the
/// locale. Empty for text that is no finite number.
std::optional<double> QvNumberIn(const QLineEdit& field);
