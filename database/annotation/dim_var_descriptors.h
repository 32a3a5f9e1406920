#pragma once

#include <string>
#include <variant>

#include "database/core/legacy/legacy_state.h"

/// What a dimension variable stands for.
enum class KxDbDimVarKind {
    kFactor,
    kDistance,
    kSwitch,
    kTolerance,
    kLimits,
    kArrowBlock,
    kChoice,
    kSuffix,
    kZeroSuppression,
    kDragUpdate,
    kAssociative,
    kColor,
    kStyle,
    kFormat,
    kTextStyle,
};

/// A dimension variable as the legacy engine knows it.
struct KxDbDimVarDescriptor {
    std::string name;
    KxDbDimVarKind kind = KxDbDimVarKind::kFactor;
    /// Its DXF group in the form of kxdbDimVarInternalCode; 0 for one that no style holds.
    int internalCode = 0;
    /// Its place; null for DIMTXSTY and for the variables that no style holds.
    const KxDbDimVarField* field = nullptr;
    /// The message of kDimVarMessages that says what it does.
    int descriptionMessage = 0;
};

inline constexpr int kDimVarCount = 58;
inline constexpr int kDimVarMessages = 119;

/// The variables in the order of their names. Null for an index outside them.
const KxDbDimVarDescriptor* kxdbDimVarDescriptor(int index);

/// Takes the variables' names from the message file. Answers 0, or -1 if it has too few or many.
int kxdbLoadDimVarTable();

/// The engine tells a byte from a 16-bit value by its code: 70-79 are 80-89 to it, and 170-175 are
/// 180-185. These convert from and to the DXF group.
int kxdbDimVarInternalCode(int group);
int kxdbDimVarGroup(int internalCode);

/// A variable's value. A colour and a text style are given by their index.
using KxDbDimVarValue = std::variant<std::monostate, int, double, std::string>;

KxDbDimVarValue kxdbDimVarValue(const KxDbLegacyDimVars& variables,
                                const KxDbDimVarDescriptor& descriptor);

/// Copies the value that a variable has in the legacy engine's context.
void kxdbCopyDimVarValue(KxDbLegacyContext& context, KxDbDimVarValue& value, int index);

/// Sets the variable of an internal code. An unknown code, or a value of the wrong type, is
/// ignored; a text is cut to what the variable holds.
void kxdbSetDimVarValue(KxDbLegacyDimVars& variables, int internalCode,
                        const KxDbDimVarValue& value);

/// Gives the dimension variables of the legacy engine's context their defaults.
void kxdbInitDimVars(KxDbLegacyContext& context);

/// Makes the dimension style "STANDARD" in the context's current drawing.
void kxdbAddStandardDimStyleOrAbort(KxDbLegacyContext& context);
