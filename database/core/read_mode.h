#pragma once

// What the readers of drawing files and the objects that they read tell each other.

class KxDbDatabase;

/// True while a release-12 read of the drawing falls back on the file's second header: the read's
/// context, the one that the drawing is current in, holds the mark. Some damage to the drawing's
/// objects is tolerated then. False for no drawing, and for a drawing that no such read fills.
bool kxdbHeaderFallbackMark(const KxDbDatabase* drawing);

/// Set whenever an object reads the id of an extension dictionary from DXF.
inline bool kxdbDxfExtensionDictionaryRead = false;
