#pragma once

#include "viewer/docview/sheet_view.h"

/// What the sheet views of plots and slides do alike.
class CQvVectorFileVw : public CQvSheetVw {
protected:
    /// Clears the device, and draws the file or replays the display list.
    int drawFile(const DrawRequest& request, bool showsProgress);

private:
    int replay();
    int populate();
};
