#pragma once

// The text of every length, coordinate and area that the drawing view shows.

/// The linear units of a drawing, as its header's LUNITS holds them.
enum UnitsKind {
    kUnitsNone = 0,
    kUnitsScientific = 1,
    kUnitsDecimal = 2,
    kUnitsEngineering = 3,    ///< inches, shown as feet and decimal inches
    kUnitsArchitectural = 4,  ///< inches, shown as feet and fractional inches
    kUnitsFractional = 5,
    kUnitsOfNoDrawing = 6  ///< a document without a drawing: plain decimal places
};

/// The size of every buffer that receives a formatted value, with its terminator.
inline constexpr int kFormattedLengthSize = 40;

/// The units that a view formats in: the user's choice for the view, else the drawing's.
struct QvUnitSettings {
    int overrideKind = kUnitsNone;  ///< a UnitsKind; kUnitsNone follows the document
    int overrideDenominator = 4;    ///< of kUnitsArchitectural and kUnitsFractional
    int overridePrecision = 4;      ///< decimal places of the other kinds
    int documentKind = kUnitsOfNoDrawing;
    /// The decimal places, or for architectural and fractional units the denominator.
    int documentValue = 0;
};

// Each formatter writes at most kFormattedLengthSize characters, with the terminator, into
// `buffer`, and answers the number of characters. `precision` is the number of decimal places, or
// for architectural and fractional units the denominator of the fractions. With `isArea` the value
// is an area in square units of the drawing. A value whose text would not fit is written in the
// scientific form, with as many decimals as fit.

int QvFormatScientific(char* buffer, int precision, double value, int isArea);
int QvFormatDecimal(char* buffer, int precision, double value, int isArea);
int QvFormatEngineering(char* buffer, int precision, double value, int isArea);
int QvFormatArchitectural(char* buffer, int denominator, double value, int isArea);
int QvFormatFractional(char* buffer, int denominator, double value, int isArea);

/// The formatter of the units in force. Answers 1.
int QvFormatLength(const QvUnitSettings& units, char* buffer, double value, int isArea);
