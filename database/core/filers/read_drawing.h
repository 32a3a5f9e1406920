#pragma once

class KxDbDatabase;
class KxDbDxfFiler;

/// The drawing that a DXF filer's read fills: the current drawing of the read's own context,
/// whichever context is in use. A filer that serves no read of a file answers the drawing that it
/// was given, else the current drawing, which is what code that hands an object groups of its own
/// expects.
KxDbDatabase* kxdbDrawingReadBy(const KxDbDxfFiler& filer);
