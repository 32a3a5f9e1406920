#include "database/runtime/modules/module_record.h"

namespace {

constexpr int kNameWord = 1;

}  // namespace

KXRX_DEFINE_CLASS(KxRxGenHand, KxRxObject);

bool KxRxGenHand::isEqualTo(const KxRxObject* other) const {
    const auto* record = dynamic_cast<const KxRxGenHand*>(other);
    return record && record->m_handle == m_handle;
}

void KxRxGenHand::setName(const char* name) {
    m_name = name;
    m_appInfo[kNameWord] = 0;
}

KxRxGenHand::AppInfo* KxRxGenHand::appInfo() {
    if (!m_appInfo[kNameWord]) m_appInfo[kNameWord] = reinterpret_cast<std::uintptr_t>(nameText());
    return &m_appInfo;
}

const char* KxRxGenHand::registryPathText() const {
    return m_registryPath.empty() ? nullptr : m_registryPath.c_str();
}
