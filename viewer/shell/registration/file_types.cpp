/*
 * Keeps the record of which extensions open with the viewer. An extension's key names a class, and
 * the class's shell key names its default verb; the viewer owns an extension when that verb is its
 * own. Registering and associating both need the program's path from the viewer's own class and do
 * nothing without it. The viewer's own types are claimed by RegisterFileTypes, the optional ones
 * by QvAssociate, and QvPublishFileTypes then passes the result to the desktop.
 */
#include "viewer/shell/registration/file_types.h"

#include "platform/system/key_store.h"
#include "platform/system/paths.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/registry.h"

namespace {

const std::string kViewerClass = "Brisca";
const std::string kViewerVerb = "Brisca";
const std::string kDatabaseKey = R"(SOFTWARE\Korvane\Tethra\R14.0\lightACIS)";
constexpr char kDocumentClassId[] = "{3F6A1C52-9D47-4B8E-A1D3-5C20E7B94F16}";
constexpr char kOpenRequest[] = "[FILEOPEN %1]";
constexpr char kPrintRequest[] = "[FILEPRINT %1]";
constexpr char kInitStatus[] = "InitStatus";
constexpr char kRedlineExtension[] = ".red";
/// The file whose icons the registered types show.
constexpr char kIconFile[] = "briscareg.exe";

/// The icons of the file types, by their place in the icon file.
enum FileTypeIcon : int {
    kPlotIcon = 0,  ///< plots and slides
    kImageIcon = 1,
    kTextIcon = 2,
    kDrawingIcon = 3,
    kInterchangeIcon = 4,
    kWebDrawingIcon = 5,
    kRedlineIcon = 6,
};

std::optional<std::string> classValue(const std::string& key) {
    return QvRegQueryString(RegistryRoot::Classes, key);
}

void setClassValue(const std::string& key, std::string_view text) {
    QvRegSetString(RegistryRoot::Classes, key, {}, text);
}

// The command is taken as a bare path: callers put the quotes round it and derive the icon folder
// from it.
std::optional<std::string> viewerProgram() {
    return classValue(kViewerClass + R"(\Shell\Open\Command)");
}

// For "Brisca.dwg" and "open" the command goes to Brisca.dwg\shell\open\command, and the request
// to the ddeexec key beside it.
void registerVerb(const std::string& progId, const std::string& verb, const std::string& command,
                  std::string_view request) {
    const std::string key = progId + R"(\shell\)" + verb;
    setClassValue(key + R"(\command)", command);
    setClassValue(key + R"(\ddeexec)", request);
    setClassValue(key + R"(\ddeexec\application)", "Brisca");
    setClassValue(key + R"(\ddeexec\topic)", "Control");
}

// Adds a verb of the viewer's own instead of changing the owner's, then names it as the default.
// IsAssociated looks for exactly this name.
void makeViewerTheDefault(const std::string& progId, const std::string& program) {
    registerVerb(progId, kViewerVerb, '"' + program + '"', kOpenRequest);
    setClassValue(progId + R"(\shell)", kViewerVerb);
}

void registerClass(const FileType& type, const std::string& program, const char* iconFile) {
    setClassValue(type.progId, type.description);
    // Gives the icon file in the program's folder, a comma and the place, so a drawing's text ends
    // in "briscareg.exe,3".
    setClassValue(type.progId + R"(\DefaultIcon)",
                  platform::joinPath(platform::folderOf(program), iconFile) + ',' +
                      std::to_string(type.iconIndex));
    makeViewerTheDefault(type.progId, program);
    registerVerb(type.progId, "open", '"' + program + '"', kOpenRequest);
    registerVerb(type.progId, "print", '"' + program + '"', kPrintRequest);
}

void claimExtension(const FileType& type, bool isFirstRun) {
    const bool hasOwner = classValue(type.extension).has_value();
    // A later run leaves a .dwg that another program owns, but takes .red back each time. The
    // first run takes every extension it is given.
    if (hasOwner && !isFirstRun && type.extension != kRedlineExtension) return;
    setClassValue(type.extension, type.progId);
    if (isFirstRun) QvRegDeleteValue(RegistryRoot::Classes, type.extension, "Content Type");
}

void registerRasterLoader() {
    constexpr RegistryRoot root = RegistryRoot::LocalMachine;
    const std::string module = kDatabaseKey + R"(\KorvaneApps\PXM)";
    const std::string application = kDatabaseKey + R"(\Applications\PXM)";
    // The database's loader takes ".dll" for whatever its modules are called here.
    QvRegSetString(root, module + R"(\Loader)", "MODULE",
                   platform::joinPath(platform::programFolder(), "pxml20.dll"));
    QvRegSetString(root, module + R"(\Name)", "PXM", "PXM");
    // Written to the store directly, which reaches the same key as the line below, since fullKey
    // adds nothing to a machine key.
    platform::KeyStore::user().setNumber(application, "LOADCTRLS", 1);
    QvRegSetString(root, application, "REGPATH", R"(\\HKEY_LOCAL_MACHINE\)" + module);
}

}  // namespace

std::span<const FileType> QvOwnFileTypes() {
    // Static, because the returned span only points at the array.
    static const FileType types[] = {
        {kDrawingIcon, ".dwg", "Brisca.dwg", "Tessary Drawing", "image/vnd.dwg"},
        {kInterchangeIcon, ".dxf", "Brisca.dxf", "Tessary Drawing Interchange", "image/vnd.dxf"},
        {kWebDrawingIcon, ".dwf", "Brisca.dwf", "Tessary Drawing Web Format", "model/vnd.dwf"},
        {kRedlineIcon, ".red", "Brisca.red", "Brisca Redline", "application/x-brisca-redline"},
    };
    return types;
}

// CPageRegistry keeps places in this array in its list items, so the order must not change while
// the program runs.
std::span<const FileType> QvOptionalFileTypes() {
    static const FileType types[] = {
        {kPlotIcon, ".plt", "Brisca.plt", "HPGL Plot", "application/vnd.hp-hpgl"},
        {kPlotIcon, ".hpg", "Brisca.hpg", "HPGL Plot", "application/vnd.hp-hpgl"},
        {kPlotIcon, ".hgl", "Brisca.hgl", "HPGL Plot", "application/vnd.hp-hpgl"},
        {kPlotIcon, ".hpgl", "Brisca.hpgl", "HPGL Plot", "application/vnd.hp-hpgl"},
        {kPlotIcon, ".sld", "Brisca.sld", "Slide", "application/x-brisca-slide"},
        {kImageIcon, ".bmp", "Brisca.bmp", "Bitmap Image", "image/bmp"},
        {kImageIcon, ".gif", "Brisca.gif", "GIF Image", "image/gif"},
        {kImageIcon, ".jpg", "Brisca.jpg", "JPEG Image", "image/jpeg"},
        {kImageIcon, ".png", "Brisca.png", "PNG Image", "image/png"},
        {kImageIcon, ".tif", "Brisca.tif", "TIFF Image", "image/tiff"},
        {kImageIcon, ".rlc", "Brisca.rlc", "Run-Length Coded Scan", "image/x-rlc"},
        {kImageIcon, ".cal", "Brisca.cal", "CALS Scan", "image/x-cals"},
        {kTextIcon, ".txt", "Brisca.txt", "Plain Text", "text/plain"},
    };
    return types;
}

bool RegisterTemplateVerbs() {
    const std::string program = platform::joinPath(platform::programFolder(), "brisca");
    registerVerb(kViewerClass, "open", program, "[FILEOPEN %1 ]");
    registerVerb(kViewerClass, "print", program, "[FILEPRINT %1 ]");
    setClassValue(kViewerClass, text::kDrawingTypeName.utf8);
    registerRasterLoader();
    return true;
}

bool RegisterFileTypes(bool isFirstRun) {
    const std::optional<std::string> program = viewerProgram();
    if (!program) return false;
    for (const FileType& type : QvOwnFileTypes()) {
        claimExtension(type, isFirstRun);
        // Done even when the extension stayed with another owner, so the class is ready should the
        // extension be given to it later.
        registerClass(type, *program, kIconFile);
        if (type.extension == kRedlineExtension) continue;
        setClassValue(type.progId + R"(\CLSID)", kDocumentClassId);
        setClassValue(type.progId + R"(\DocObject)", "0");
    }
    // Comes after the loop, since it reads back what the loop has stored.
    QvPublishFileTypes();
    return true;
}

void RegisterFirstRun() {
    for (const FileType& type : QvOptionalFileTypes()) {
        // Asks for the key, not its value: an extension that has a key without a default value is
        // left alone too.
        if (!QvRegHasKey(RegistryRoot::Classes, type.extension)) QvAssociate(type);
    }
}

void QvRegisterOnFirstRun() {
    // Only a stored "0" starts the registration; a missing value does not compare equal to it and
    // ends here.
    if (QvRegQueryString(RegistryRoot::Classes, kViewerClass, kInitStatus) != "0") return;
    // The optional types go first, because RegisterFileTypes publishes at its end and so includes
    // them. The status stays "0" until QvMarkFirstRunDone is called.
    RegisterFirstRun();
    RegisterFileTypes(true);
}

void QvMarkFirstRunDone() {
    QvRegSetString(RegistryRoot::Classes, kViewerClass, kInitStatus, "1");
}

// Follows .bmp to its class, say Brisca.bmp, and then to that class's default verb. A missing step
// gives an empty verb and so false.
bool IsAssociated(const std::string& extension) {
    const std::optional<std::string> progId = classValue(extension);
    const std::string verb = progId ? classValue(*progId + R"(\shell)").value_or("") : "";
    return verb.find(kViewerVerb) != std::string::npos;
}

void QvAssociate(const FileType& type) {
    const std::optional<std::string> program = viewerProgram();
    if (!program) return;
    const std::optional<std::string> owner = classValue(type.extension);
    // An extension without an owner gets the viewer's full class. One that has an owner keeps it,
    // with its icon and other verbs, and only the default verb changes.
    if (!owner) {
        setClassValue(type.extension, type.progId);
        return registerClass(type, *program, "brisres.dll");
    }
    // The extension may name a class that does not exist yet; the description is then its first
    // value.
    if (!QvRegHasKey(RegistryRoot::Classes, *owner)) setClassValue(*owner, type.description);
    makeViewerTheDefault(*owner, *program);
}

// Clears the default verb only. The class, its verbs and the extension's owner stay, so
// QvAssociate can simply name the verb again.
void QvDissociate(const FileType& type) {
    if (const auto owner = classValue(type.extension)) setClassValue(*owner + R"(\shell)", "");
}

std::string QvProgramOfExtension(const std::string& extension) {
    const std::optional<std::string> owner = classValue(extension);
    if (!owner) return {};
    std::string verb = classValue(*owner + R"(\shell)").value_or("");
    if (verb.empty()) verb = "Open";
    // Any other default verb gives an empty result.
    if (verb != "Open" && verb != kViewerVerb) return {};

    const std::string command =
        classValue(*owner + R"(\shell\)" + verb + R"(\command)").value_or("");
    // In "/opt/my cad/brisca" with its quotes, the closing one is at 19, so 18 characters are
    // taken from place 1. Without quotes the program ends at the first space, or at the end of the
    // command if there is none.
    const std::string program = command.starts_with('"')
                                    ? command.substr(1, command.find('"', 1) - 1)
                                    : command.substr(0, command.find(' '));
    return std::string(platform::stemOf(program));
}
