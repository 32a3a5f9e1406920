#pragma once

// What the object and entity bases ask of proxies, and of the recorder of proxy graphics.

#include <cstdint>
#include <vector>

#include "database/include/object_id.h"

using KxDbProxyGraphics = std::vector<uint8_t>;

class KxDbDwgFiler;

namespace KxDb {
enum ProxyKind { kObjectProxy, kNoGraphicsProxy, kBoundingBoxProxy, kFullGraphicsProxy };
}

void kxdbRegisterProxyClasses();

/// Counts a proxy for the application of its class.
void kxdbNoteProxyClass(int32_t classNumber, const KxDbDatabase* database, KxDb::ProxyKind kind);
/// Answers how many the application has left; -1 if it had none, and 0 for an unlisted class.
int kxdbForgetProxyClass(int32_t classNumber, const KxDbDatabase* database, KxDb::ProxyKind kind);

/// Writes an object's record and reads it back as whatever its class number stands for by now.
/// The result is new, and in no database.
KxDbObject* kxdbRereadObject(KxDbObject& object);

/// The name under which a DXF file holds the proxy.
const char* kxdbProxyDxfName(const KxDbObject& proxy);

/// An object of the class that the proxy stands for, if that class is available now; else null.
/// It is new and belongs to the caller.
KxDbObject* kxdbReviveProxy(KxDbObject* proxy);

/// Whether a proxy keeps its object as DXF groups, rather than as the bits of a drawing file.
bool kxdbProxyHoldsGroups(const KxDbObject& proxy);

/// Enters the class that a proxy stands for into the class list of the drawing that it moves to.
/// The filer, one in memory, lends the room behind its position.
Ozra::ErrorStatus kxdbTranslateProxyClass(KxDbObject* proxy, KxDbDatabase* target,
                                          KxDbDwgFiler* filer);

/// Gives a proxy entity the picture that a file holds of it.
Ozra::ErrorStatus kxdbSetProxyGraphics(KxDbEntity* proxy, const KxDbProxyGraphics& graphics,
                                       KxDbDatabase* database);

/// The picture for a drawing file: the one that a proxy carries, or what any other entity draws.
Ozra::ErrorStatus kxdbRecordDwgGraphics(KxDbEntity* entity, KxDbProxyGraphics& graphics);

/// The picture for a DXF file, or only a labelled box if PROXYGRAPHICS is off. False for a proxy
/// of bit data, which files its graphics itself.
bool kxdbRecordDxfGraphics(KxDbEntity* entity, KxDbProxyGraphics& graphics);

/// Takes the transformation of the entity's "OZRA_PROXY_DATA" entry. A proxy keeps it for its
/// graphics; any other entity is transformed, and loses the entry.
Ozra::ErrorStatus kxdbApplyProxyTransform(KxDbEntity* entity);

/// Gives a new proxy an empty data record for the DXF groups of the class with that number.
void kxdbAttachProxyGroups(KxDbObject& proxy, int32_t classNumber);

/// Counts a proxy that a reader could not revive, by its kind, with kxdbNoteProxyClass.
void kxdbNoteProxy(const KxDbObject& proxy);
