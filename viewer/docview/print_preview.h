#pragma once

#include <QPrintPreviewDialog>

#include "viewer/framework/document.h"

/// The print preview of a main view, which stays open over it. It shows the pages anew when the
/// document tells of a change, but not when a tool merely ends.
class CQvPrintPreviewView : public QPrintPreviewDialog {
public:
    CQvPrintPreviewView(QPrinter* printer, QWidget* parent);

    void OnUpdate(UpdateHint hint);
};
