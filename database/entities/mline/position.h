#pragma once

#include "database/entities/mline/style_ref.h"
#include "database/entities/mline/vertex.h"

/// A place on an element of a multiline, or on its extension beyond an end.
struct KxDbMlinePosition {
    int32_t segment = 0;
    int32_t element = KxDbMlineStyleRef::kReferenceLine;
    /// From the element's point on the miter of the segment's vertex.
    double distance = 0;

    bool operator==(const KxDbMlinePosition& other) const {
        return element == other.element && segment == other.segment &&
               kxdbMlineIsZero(distance - other.distance);
    }
    /// The order along the multiline, whatever the elements are.
    bool operator<(const KxDbMlinePosition& other) const {
        return segment != other.segment ? segment < other.segment
                                        : other.distance - distance >= kMlineTolerance;
    }
    bool operator>(const KxDbMlinePosition& other) const { return other < *this; }
    bool operator<=(const KxDbMlinePosition& other) const { return !(other < *this); }
    bool operator>=(const KxDbMlinePosition& other) const { return !(*this < other); }
};
