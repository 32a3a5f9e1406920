#include <chrono>
#include <climits>
#include <ctime>
#include <string>

#include "database/include/fatal_error.h"
#include "database/include/host_services.h"
#include "database/include/library.h"
#include "database/include/resource_strings.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/editor_impl.h"
#include "database/runtime/file_path.h"
#include "database/runtime/folder_services.h"
#include "database/runtime/font_style_names.h"
#include "database/runtime/message_file.h"
#include "database/runtime/page_buffer.h"
#include "database/runtime/resource_library.h"
#include "database/runtime/search_path_impl.h"
#include "database/runtime/start_time.h"
#include "database/runtime/system_registry.h"
#include "platform/system/paths.h"
#include "platform/system/temporary.h"

namespace {

constexpr char kMessageFileName[] = "kxdb.xmx";

/// What lives from start-up to shut-down.
struct Library {
    std::string tempPath;
    bool fullCrcCheck = false;
    KxStartTime startTime;
    std::unique_ptr<KxRxSystemRegistry> registry;
    std::unique_ptr<KxEditorImp> editor;
};

// No static object owns it: a process that ends without a shut-down, as on the fatal path, must
// not take the classes away from under the destructors of other static objects.
Library* g_library = nullptr;

std::string g_messageFilePath;

void failWithMessageError(const char* report) {
    if (!xmfIsOpen()) {
        kxdb_fatal("%sCan't get messages from %s\n", report, g_messageFilePath.c_str());
    }
    kxdb_fatal("%s", report);
}

std::string withClosingSlash(const std::string& folder) {
    return folder.empty() || folder.ends_with('/') ? folder : folder + '/';
}

std::string chooseTempPath() {
    char answer[PATH_MAX] = "";
    kxdbHostApplicationServices()->getTempPath(sizeof answer, answer);
    const std::string hostPath = withClosingSlash(answer);
    const std::string systemPath = withClosingSlash(platform::temporaryFolder());
    for (const std::string& path : {hostPath, systemPath}) {
        if (kxdbWorkingDirs().setTempDir(path)) return path;
    }
    kxdb_fatal("Unable to locate the temporary file directory %s or %s\n.", hostPath.c_str(),
               systemPath.c_str());
}

KxStartTime readClock() {
    using namespace std::chrono;
    constexpr int kJulianDayOfEpoch = 2440588;

    const system_clock::time_point now = system_clock::now();
    const std::time_t time = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&time, &local);
    const auto sinceEpoch = floor<milliseconds>(now.time_since_epoch()) + seconds(local.tm_gmtoff);
    const days day = floor<days>(sinceEpoch);
    return {static_cast<std::uint32_t>(kJulianDayOfEpoch + day.count()),
            static_cast<std::uint32_t>((sinceEpoch - day).count())};
}

}  // namespace

void kxdbOpenMessageFile(const char* path) {
    g_messageFilePath = path;
    xmfOpen(g_messageFilePath.c_str(), failWithMessageError);
}

bool kxdbStartUp() {
    if (g_library) return true;
    g_library = new Library;

    kxdbWorkingDirs().setToCurrentDirectory();
    kxdbOpenMessageFile(platform::joinPath(platform::programFolder(), kMessageFileName).c_str());
    g_library->tempPath = chooseTempPath();
    g_library->fullCrcCheck = kxdbHostApplicationServices()->doFullCRCCheck();
    g_library->startTime = readClock();
    kxdbInitCodePage();
    afReadPageEnv();
    kxdbInitSearchPath();
    kxdbLoadFontStyleNames();

    g_library->registry = std::make_unique<KxRxSystemRegistry>();
    kxrxRegisterClasses<KxEditorReactor, KxEditor>();
    kxdbRegisterFolderClasses();
    kxrxBuildClassHierarchy();
    g_library->editor = std::make_unique<KxEditorImp>();
    kxdbStartFolderServices();
    return true;
}

void kxdbShutDown() {
    if (!g_library) return;

    kxdbStopModeler();
    kxrxUnloadAllApps(/*force=*/true);
    kxdbStopFolderServices();
    delete g_library;
    g_library = nullptr;
    kxdbSearchPath().clear();
    kxdbFreeFontStyleNames();
    xmfClose();
}

void kxdbCleanUp() {
    if (kxdbIsFullAcis() != kNoModeling) kxdbStopModeler();
}

const char* kxdbGetTempPath() {
    if (g_library) return g_library->tempPath.c_str();
    static const std::string systemPath = withClosingSlash(platform::temporaryFolder());
    return systemPath.c_str();
}

bool kxdbCrcCheckOption() {
    return g_library && g_library->fullCrcCheck;
}

const KxResourceLibrary* kxdbHResourceHandle() {
    return g_library ? &kxdbres : nullptr;
}

KxStartTime kxdbStartTime() {
    return g_library ? g_library->startTime : KxStartTime{};
}
