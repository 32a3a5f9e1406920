#pragma once

#include <memory>

class QPrinter;

namespace desktop {

/// Whether a print with no dialog has somewhere to go.
bool hasDefaultPrinter();

/// A printer with its default settings: the PDF file that BRISCA_PRINTER names, if it names one,
/// or else the system's default printer. Never null: with neither, a print dialog must give it a
/// place to print to. Draw on it through a `canvas::PainterSurface`.
std::unique_ptr<QPrinter> makeDefaultPrinter();

}  // namespace desktop
