#include "database/tables/header/legacy_store.h"

#include <cstdint>
#include <cstdlib>

#include "database/core/editor_hub.h"

KxDbSysVarChange::KxDbSysVarChange(const KxDbSysVarDescriptor& variable) : m_name(variable.name) {
    kxedSysVarWillChange(m_name);
    kxdbRecordSysVarUndo(&variable, 0);
}

KxDbSysVarChange::~KxDbSysVarChange() {
    kxdbUpdateUnitSettings();
    kxedSysVarChanged(m_name, true);
}

void kxdbSetLegacyFlag(const char* name, int& variable, int value) {
    kxdbSetLegacyValue(name, variable, value != 0 ? 1 : 0);
}

void kxdbSetLegacyShort(const char* name, short& variable, int value) {
    const bool repair = kxdbLegacy().repairSwitch > 0 && (value < 0 || value > UINT16_MAX);
    kxdbSetLegacyValue(name, variable, static_cast<short>(repair ? std::llabs(value) : value));
}

void kxdbSetLegacyReal(const char* name, double& variable, double value) {
    kxdbSetLegacyValue(name, variable, value);
}

void kxdbSetLegacyText(const char* name, std::string& variable, const std::string& text) {
    kxdbSetLegacyValue(name, variable, text);
}
