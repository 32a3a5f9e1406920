/*
 * Passes system variable notices to the current editor, and drops them where there is none.
 */
#include "database/core/editor_hub.h"

#include "database/include/editor.h"

void kxedSysVarWillChange(const char* name) {
    if (KxEditor* editor = kxedEditor()) editor->sysVarWillChange(name);
}

void kxedSysVarChanged(const char* name, bool success) {
    if (KxEditor* editor = kxedEditor()) editor->sysVarChanged(name, success);
}
