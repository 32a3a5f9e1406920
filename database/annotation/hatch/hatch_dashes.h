#pragma once

#include <functional>

#include "database/annotation/hatch/hatch_loops.h"

class KxDbImpHatch;

/// Takes the hatch lines one by one, in the order in which they are generated.
using KxDbHatchLineSink = std::function<void(const KxGePoint2d& start, const KxGePoint2d& end)>;

/// Where the dashes of one hatch line start, and which way they run.
struct KxDbHatchDashFrame {
    KxGeVector2d direction;  ///< of unit length
    KxGePoint2d origin;
};

/// Adds the drawn pieces of the stretch of a hatch line to the hatch's lines. Without dashes the
/// stretch is one piece. eInvalidInput, and nothing added, for a stretch of no length and for
/// dashes whose period is 0 or too small to be told from the stretch.
Ozra::ErrorStatus kxdbHatchApplyDashes(KxDbImpHatch& hatch, const KxGePoint2d& start,
                                       const KxGePoint2d& end, const KxGeDoubleArray& dashes,
                                       const KxDbHatchDashFrame& frame);
/// The same, handing the pieces to the sink.
Ozra::ErrorStatus kxdbHatchApplyDashes(const KxDbHatchLineSink& sink, const KxGePoint2d& start,
                                       const KxGePoint2d& end, const KxGeDoubleArray& dashes,
                                       const KxDbHatchDashFrame& frame);
