#include "platform/desktop/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace desktop {
namespace {

/// Fine enough for a pen of a hundredth of an inch, and coarse enough that the pixels of a large
/// sheet stay within the range of the view engine's devices.
constexpr int kPrintResolution = 300;

QString chosenPdfFile() {
    const QString name = qEnvironmentVariable("BRISCA_PRINTER");
    return name.endsWith(".pdf", Qt::CaseInsensitive) ? name : QString();
}

}  // namespace

bool hasDefaultPrinter() {
    return !chosenPdfFile().isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
}

std::unique_ptr<QPrinter> makeDefaultPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (const QString file = chosenPdfFile(); !file.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    }
    printer->setResolution(kPrintResolution);
    printer->setCreator("Brisca");
    return printer;
}

}  // namespace desktop
