#pragma once

// The sign of a difference of two products of differences of floats, worked out without
// rounding: which way one edge turns from another at a corner they share.

/// A difference of two floats, `to` - `from`.
struct Float_Difference {
    float to;
    float from;
};

/// The sign (-1, 0 or 1) of a * b - c * d, exact for every finite float. Products of differences
/// rounded to doubles lose a difference of corners near zero a hair apart where the other corners
/// lie units away: both products round to one value.
int exact_sign_of(Float_Difference a, Float_Difference b, Float_Difference c, Float_Difference d);

/// a * b - c * d worked out exactly and then rounded to a double, for every finite float.
double exact_value_of(Float_Difference a, Float_Difference b, Float_Difference c,
                      Float_Difference d);
