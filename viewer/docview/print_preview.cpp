#include "viewer/docview/print_preview.h"

#include <QPrintPreviewWidget>

CQvPrintPreviewView::CQvPrintPreviewView(QPrinter* printer, QWidget* parent)
    : QPrintPreviewDialog(printer, parent) {}

void CQvPrintPreviewView::OnUpdate(UpdateHint hint) {
    if (hint == kHintEndTool) return;
    for (QPrintPreviewWidget* pages : findChildren<QPrintPreviewWidget*>()) pages->updatePreview();
}
