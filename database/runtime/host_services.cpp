#include "database/include/host_services.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/include/database.h"
#include "database/include/search_path.h"
#include "database/runtime/fatal_report.h"
#include "platform/system/paths.h"
#include "platform/system/temporary.h"

namespace {

using Services = KxDbHostApplicationServices;

/// No folder has this name, so the folder of an earlier drawing is no longer searched.
constexpr char kNoDrawingFolder[] = "...";

Services* g_installed = nullptr;

std::vector<const char*> extensionsFor(Services::FindFileHint hint) {
    switch (hint) {
        case Services::kFontFile:
            return {"shx", "ttf"};
        case Services::kCompiledShapeFile:
            return {"shx"};
        case Services::kTrueTypeFontFile:
            return {"ttf"};
        case Services::kEmbeddedImageFile:
            return {"gif", "jpg", "jpeg", "bmp", "tga", "tif", "flc", "fli", "pcx",
                    "dib", "rle", "gp4",  "mil", "rst", "cg4", "cal", "pct", "png"};
        case Services::kXRefDrawing:
            return {"dwg"};
        case Services::kPatternFile:
            return {"pat"};
        case Services::kApplicationModule:
            return {"krx", "dll", "tpx"};
        default:
            return {};
    }
}

std::string drawingFolder(const KxDbDatabase* database) {
    const char* path = nullptr;
    if (!database || database->getFilename(path) != Ozra::eOk || !path || !*path) {
        return kNoDrawingFolder;
    }
    return std::string(platform::folderOf(platform::absolutePath(path)));
}

/// Tries the name as it is, then without its folder, then with each extension of the hint.
bool findByAnyName(const char* name, Services::FindFileHint hint, std::string& path) {
    if (kxdbFindFile(name, path)) return true;
    if (kxdbFindFile(std::string(platform::fileNameOf(name)).c_str(), path)) return true;

    const std::string stem(platform::stemOf(name));
    for (const char* extension : extensionsFor(hint)) {
        if (kxdbFindFileDefaultExt(stem.c_str(), extension, path)) return true;
    }
    return false;
}

}  // namespace

KxDbHostApplicationServices::KxDbHostApplicationServices() = default;

KxDbHostApplicationServices::~KxDbHostApplicationServices() {
    if (g_installed == this) g_installed = nullptr;
}

Ozra::ErrorStatus KxDbHostApplicationServices::findFile(char* result, int capacity,
                                                        const char* name, KxDbDatabase* database,
                                                        FindFileHint hint) {
    kxdbSetDrawingSearchDir(drawingFolder(database).c_str());
    std::string path;
    if (!name || !findByAnyName(name, hint, path)) return Ozra::eFilerError;
    if (std::ssize(path) >= capacity) return Ozra::eBufferTooSmall;
    std::strcpy(result, path.c_str());
    return Ozra::eOk;
}

void KxDbHostApplicationServices::fatalError(const char* format, va_list arguments) {
    kxdbReportFatalError(format, arguments);
    std::exit(EXIT_FAILURE);
}

void KxDbHostApplicationServices::consoleMessage(const char*, va_list) {}

bool KxDbHostApplicationServices::doFullCRCCheck() {
    return false;
}

std::uint32_t KxDbHostApplicationServices::getTempPath(std::uint32_t capacity, char* buffer) {
    std::string path = platform::temporaryFolder();
    if (!path.empty() && !path.ends_with('/')) path += '/';
    if (path.size() < capacity) std::strcpy(buffer, path.c_str());
    return path.size();
}

void KxDbHostApplicationServices::drawOleOwnerDrawItem(const KxDbObjectId&, std::int32_t,
                                                       std::int32_t, std::int32_t, std::int32_t,
                                                       std::int32_t) {}

bool KxDbHostApplicationServices::getOleItemRect(const KxDbObjectId&, void*, double&, double&,
                                                 double&, double&) {
    return false;
}

bool KxDbHostApplicationServices::locateOrReplaceFile(char*, int, const char*, KxDbDatabase*,
                                                      FindFileHint) {
    return false;
}

void KxDbHostApplicationServices::dxfinMessage(const char*, va_list) {}

const char* KxDbHostApplicationServices::hostProductKey() {
    return nullptr;
}

KxDbHostApplicationServices* kxdbSetHostApplicationServices(KxDbHostApplicationServices* services) {
    g_installed = services;
    return services;
}

KxDbHostApplicationServices* kxdbHostApplicationServices() {
    static KxDbHostApplicationServices defaults;
    return g_installed ? g_installed : &defaults;
}
