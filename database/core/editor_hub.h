#pragma once

// How the header's setters tell the editor's reactors of a change.

void kxedSysVarWillChange(const char* name);
void kxedSysVarChanged(const char* name, bool success);

/// Where a host with an undo stream would record the variable's old value.
inline int kxdbRecordSysVarUndo(const void* /*variable*/, int /*flag*/) {
    return 0;
}
