#pragma once

// The DXF reader's dealings with the legacy engine, through which every entity is appended.

#include "database/fileio/dxf/header_reader.h"

/// Makes the drawing the current one afresh in the read's context, so that the engine sees its
/// tables and variables.
void kxdbDxfAttachEngine(KxDbLegacyContext& context, KxDbImpDatabase& database);
/// Leaves no drawing current in the read's context.
void kxdbDxfDetachEngine(KxDbLegacyContext& context);
/// Has the read's context take in the layers and the fonts of its current drawing.
void kxdbDxfReloadEngineCaches(KxDbLegacyContext& context);

/// Makes the layer, the text style and the linetype that the header names current, and adds those
/// that are missing.
KxDxfHeaderStatus kxdbDxfLegacySettle(KxDbDxfReadState& state);

/// If the name is one of the old spellings of BYLAYER or BYBLOCK, takes it as the file's own.
bool kxdbDxfSetByNames(KxDbDxfReadState& state, const std::string& name);
/// The special index of BYLAYER or BYBLOCK, or -1 for any other linetype name.
int32_t kxdbDxfSpecialLinetypeIndex(KxDbDxfReadState& state, const std::string& name);

bool kxdbDxfUcsIsOrthonormal(const KxGeVector3d& xAxis, const KxGeVector3d& yAxis);
