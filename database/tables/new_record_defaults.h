#pragma once

class KxDbDatabase;
class KxDbObject;

/// Gives a table record that was just made, and is in no drawing yet, the defaults that it takes
/// at construction from the current drawing, now from the drawing that it is made for: a view's
/// plan of that drawing's limits, a dimension style's first text style. A reader calls it, so
/// that a record takes its own drawing's defaults whichever drawing is current. Other objects, a
/// record in a drawing already, and a null drawing are left as they are.
void kxdbTakeNewRecordDefaults(KxDbObject& record, KxDbDatabase* drawing);
