#pragma once

// The events of the editor, each as X(name, (parameters), arguments...).

#include <cstdint>

#include "geometry/foundation/error_status.h"

class KxDbDatabase;
class KxDbIdMapping;
class KxDbObjectId;
class KxGeMatrix3d;
class KxGePoint3d;

/// A pointer, an id or a number, passed on as it is.
using KxEditorArg = std::uintptr_t;

// clang-format off

/// Commands, and the evaluation of a Scrivel expression. Only a host sends these.
#define KX_EDITOR_COMMAND_EVENTS(X) \
    X(commandWillStart, (const char* command), command) \
    X(commandEnded, (const char* command), command) \
    X(commandCancelled, (const char* command), command) \
    X(commandFailed, (const char* command), command) \
    X(scrivelEnded, ())

/// A database's life, its files and its header variables. saveComplete follows a failure too.
#define KX_EDITOR_DATABASE_EVENTS(X) \
    X(databaseConstructed, (KxDbDatabase* database), database) \
    X(databaseToBeDestroyed, (KxDbDatabase* database), database) \
    X(drawingRead, (KxDbDatabase* database, const char* path), database, path) \
    X(saveComplete, (KxDbDatabase* database, const char* path), database, path) \
    X(dxfInBegin, (KxDbDatabase* database), database) \
    X(dxfInAborted, (KxDbDatabase* database), database) \
    X(dxfInEnded, (KxDbDatabase* database), database) \
    X(dxfOutBegin, (KxDbDatabase* database), database) \
    X(dxfOutAborted, (KxDbDatabase* database), database) \
    X(dxfOutEnded, (KxDbDatabase* database), database) \
    X(sysVarWillChange, (const char* name), name) \
    X(sysVarChanged, (const char* name, bool success), name, success)

/// Inserting a drawing, as a block or transformed. insertCloned comes before ids are translated.
#define KX_EDITOR_INSERT_EVENTS(X) \
    X(insertBlockBegin, (KxDbDatabase* to, const char* blockName, KxDbDatabase* from), \
      to, blockName, from) \
    X(insertBegin, (KxDbDatabase* to, const KxGeMatrix3d& xform, KxDbDatabase* from), \
      to, xform, from) \
    X(insertCloned, (KxDbDatabase* to, KxDbIdMapping& mapping, KxDbDatabase* from), \
      to, mapping, from) \
    X(insertAborted, (KxDbDatabase* to), to) \
    X(insertDone, (KxDbDatabase* to), to)

/// Writing out a drawing: wblockStep first, then the begin of some entities (1), of a block (2) or
/// of the whole drawing (3). wblockCloned comes before ids are translated.
#define KX_EDITOR_WBLOCK_EVENTS(X) \
    X(wblockStep, (KxDbDatabase* from), from) \
    X(wblockBegin1, (KxDbDatabase* to, KxDbDatabase* from, const KxGePoint3d& basePoint), \
      to, from, basePoint) \
    X(wblockBegin2, (KxDbDatabase* to, KxDbDatabase* from, const KxDbObjectId& block), \
      to, from, block) \
    X(wblockBegin3, (KxDbDatabase* to, KxDbDatabase* from), to, from) \
    X(wblockCloned, (KxDbDatabase* to, KxDbIdMapping& mapping, KxDbDatabase* from), \
      to, mapping, from) \
    X(wblockEnded, (KxDbDatabase* to), to)

/// Any deep clone. A reactor that sets a failure in deepCloneTranslation aborts it.
#define KX_EDITOR_CLONE_EVENTS(X) \
    X(deepCloneBegin, (KxDbDatabase* to, KxDbIdMapping& mapping), to, mapping) \
    X(deepCloneTranslation, (KxDbIdMapping& mapping, Ozra::ErrorStatus* status), mapping, status) \
    X(deepCloneAborted, (KxDbIdMapping& mapping), mapping) \
    X(deepCloneEnded, (KxDbIdMapping& mapping), mapping)

/// Events whose meaning only a host defines.
#define KX_EDITOR_HOST_EVENTS(X) \
    X(editorEvent09, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent14, (KxEditorArg first), first) \
    X(editorEvent16, ()) \
    X(editorEvent17, (KxEditorArg first), first) \
    X(editorEvent24, (KxEditorArg first), first) \
    X(editorEvent28, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent40, (KxEditorArg first), first) \
    X(editorEvent48, (KxEditorArg first, KxEditorArg second, KxEditorArg third), \
      first, second, third) \
    X(editorEvent49, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent50, (KxEditorArg first), first) \
    X(editorEvent51, (KxEditorArg first), first) \
    X(editorEvent52, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent53, (KxEditorArg first, KxEditorArg second, KxEditorArg third), \
      first, second, third) \
    X(editorEvent54, (KxEditorArg first, KxEditorArg second, KxEditorArg third), \
      first, second, third) \
    X(editorEvent55, (KxEditorArg first), first) \
    X(editorEvent56, (KxEditorArg first), first) \
    X(editorEvent57, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent58, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent59, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent60, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent61, (KxEditorArg first, KxEditorArg second, KxEditorArg third), \
      first, second, third) \
    X(editorEvent62, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent63, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent64, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent65, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent66, (KxEditorArg first), first) \
    X(editorEvent67, (KxEditorArg first), first) \
    X(editorEvent68, (KxEditorArg first), first) \
    X(editorEvent69, (KxEditorArg first), first) \
    X(editorEvent70, (KxEditorArg first, KxEditorArg second), first, second) \
    X(editorEvent71, ())

#define KX_EDITOR_EVENTS(X) \
    KX_EDITOR_COMMAND_EVENTS(X) \
    KX_EDITOR_DATABASE_EVENTS(X) \
    KX_EDITOR_INSERT_EVENTS(X) \
    KX_EDITOR_WBLOCK_EVENTS(X) \
    KX_EDITOR_CLONE_EVENTS(X) \
    KX_EDITOR_HOST_EVENTS(X)

// clang-format on
