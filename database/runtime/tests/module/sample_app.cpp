#include "database/runtime/tests/module/sample_app.h"

#include "database/include/library.h"
#include "database/include/rx_class.h"

namespace {

class SampleObject : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(SampleObject);
};

KXRX_DEFINE_CLASS(SampleObject, KxRxObject, .create = kxrxNew<SampleObject>);

KxRxService* g_service = nullptr;

}  // namespace

std::uint32_t kxrxGetApiVersion() {
    return KxRx::apiVersion(SAMPLE_MODELING_LEVEL);
}

void _SetkxrxPtp(void*) {}

KxRx::AppRetCode kxrxEntryPoint(KxRx::AppMsgCode message, void* argument) {
    auto& log = *static_cast<SampleAppLog*>(kxrxSysRegistry()->at(SampleAppLog::kKey));
    log.messages.push_back(message);
    if (message == KxRx::kInitAppMsg) {
        log.appId = argument;
        SampleObject::rxInit();
        g_service = kxrxRegisterService("SampleService");
        if (log.refuseInit) return KxRx::kRetError;
    } else if (message == KxRx::kUnloadAppMsg) {
        deleteKxRxClass(SampleObject::desc());
        delete g_service;
    }
    return KxRx::kRetOK;
}
