#pragma once

// Where lines between float points meet, and where a line passes a level, worked out from sums
// held without rounding: near zero, a place reached from ends far away in doubles keeps only the
// precision of those ends' size, while these keep the precision of the place's own.

/// A point of the projection: across the sweep and along it.
struct Projected_Point {
    float minor;
    float level;
};

/// The level where the line through a and b meets the line through c and d, within a few double
/// steps of its own size. NaN where the lines are parallel.
double exact_meeting_level(Projected_Point a, Projected_Point b, Projected_Point c,
                           Projected_Point d);

/// Where across the sweep the line through a and b meets the line through c and d, within a few
/// double steps of its own size. NaN where the lines are parallel.
double exact_meeting_minor(Projected_Point a, Projected_Point b, Projected_Point c,
                           Projected_Point d);

/// Where the line from `from` to `to` passes a level, within a few double steps of its own size.
/// NaN where the line lies along one level.
double exact_minor_at(Projected_Point from, Projected_Point to, double level);

/// Whether the lines through a and b, through c and d and through e and f pass through one place,
/// worked out without rounding. Lines all parallel, or two of them on one line, count as meeting
/// at one place too.
bool exact_lines_meet_at_one_place(Projected_Point a, Projected_Point b, Projected_Point c,
                                   Projected_Point d, Projected_Point e, Projected_Point f);
