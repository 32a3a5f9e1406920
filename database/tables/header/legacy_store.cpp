/*
 * Changes the engine's copy of a header variable as one announced step: KxDbSysVarChange tells the
 * editor and records undo while the old value is in place, and its destructor passes on the units
 * before reporting the change.
 */
#include "database/tables/header/legacy_store.h"

#include <cstdint>
#include <cstdlib>

#include "database/core/editor_hub.h"

KxDbSysVarChange::KxDbSysVarChange(KxDbLegacyContext& context, const KxDbSysVarDescriptor& variable)
    : m_context(context), m_name(variable.name) {
    kxedSysVarWillChange(m_name);
    kxdbRecordSysVarUndo(&variable, 0);
}

KxDbSysVarChange::~KxDbSysVarChange() {
    kxdbUpdateUnitSettings(m_context);
    kxedSysVarChanged(m_name, true);
}

void kxdbSetLegacyFlag(KxDbLegacyContext& context, const char* name, int& variable, int value) {
    kxdbSetLegacyValue(context, name, variable, value != 0 ? 1 : 0);
}

void kxdbSetLegacyShort(KxDbLegacyContext& context, const char* name, short& variable, int value) {
    // With the switch on, -3 becomes 3, while 40000 fits UINT16_MAX and wraps to -25536. llabs
    // widens first, so the lowest int has a magnitude too.
    const bool repair =
        kxdbLegacyStateOf(context).repairSwitch > 0 && (value < 0 || value > UINT16_MAX);
    const auto stored = static_cast<short>(repair ? std::llabs(value) : value);
    kxdbSetLegacyValue(context, name, variable, stored);
}

void kxdbSetLegacyReal(KxDbLegacyContext& context, const char* name, double& variable,
                       double value) {
    kxdbSetLegacyValue(context, name, variable, value);
}

void kxdbSetLegacyText(KxDbLegacyContext& context, const char* name, std::string& variable,
                       const std::string& text) {
    kxdbSetLegacyValue(context, name, variable, text);
}
