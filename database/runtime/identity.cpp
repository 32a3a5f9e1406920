#include "database/include/library.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "platform/system/message.h"

namespace {

constexpr char kBuildDate[] = "Dec 11 1997";
constexpr char kBuildTime[] = "05:12:36";

constexpr int kVersionFormatText = 18602;
constexpr int kFirstModelingLevelText = 18603;
constexpr int kNoticeText = 18606;

}  // namespace

const char* kxdbGetVersion() {
    return "2.0";
}

const char* kxdbGetBuild() {
    return "E.0.27e";
}

const char* kxdbGetProdname() {
    return "Tethra";
}

int kxdbIsFullAcis() {
    return kLightModeling;
}

void kxdbVersionDialog() {
    const std::string version = kxdbFormat(
        kxdbString(kVersionFormatText), kxdbGetProdname(), kxdbGetVersion(), kxdbGetBuild(),
        kxdbString(kFirstModelingLevelText + kxdbIsFullAcis()), kBuildDate, kBuildTime);
    platform::showMessage(platform::Severity::Information, "Tethra (R)",
                          version + "\n\n" + kxdbString(kNoticeText));
}

const char* kxdbTethraRegistryKey() {
    static constexpr const char* kKeyByModelingLevel[] = {
        R"(Software\Korvane\Tethra\R14.0\noACIS)",
        R"(Software\Korvane\Tethra\R14.0\lightACIS)",
        R"(Software\Korvane\Tethra\R14.0\fullACIS)",
    };
    return kKeyByModelingLevel[kxdbIsFullAcis()];
}
