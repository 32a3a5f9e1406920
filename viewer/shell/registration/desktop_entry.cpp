/*
 * Tells the desktop which files the viewer opens, by writing a desktop entry, a MIME package and
 * an icon below the shared data folder. QvPublishFileTypes collects the types that IsAssociated
 * confirms, so associations must be stored before it is called. The icon is written and the
 * desktop's databases refreshed only when the entry or the package has changed.
 */
#include <QBuffer>
#include <QRegularExpression>
#include <filesystem>

#include "platform/desktop/boxes.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "viewer/resources/icons.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/registration/file_types.h"

namespace {

// Has to agree with the 128x128 folder that the icon is written to.
constexpr int kIconSize = 128;

// The "%f" survives the filling in, since only a percent sign with a digit is a place marker. The
// last semicolon stands here because the join puts them only between types.
constexpr char kEntry[] = R"([Desktop Entry]
Type=Application
Name=Brisca
GenericName=Drawing Viewer
Comment=%1
Exec=%2 %f
Icon=brisca
Categories=Graphics;Engineering;Viewer;
MimeType=%3;
)";

constexpr char kMimePackage[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
%1</mime-info>
)";
constexpr char kMimeType[] =
    "  <mime-type type=\"%1\">\n"
    "    <comment>%3</comment>\n"
    "    <glob pattern=\"*%2\"/>\n"
    "  </mime-type>\n";

std::string sharedPath(std::string_view name) {
    return platform::joinPath(platform::sharedDataFolder(), name);
}

/// True when the file was written. The viewer works as well without it, so nothing is reported.
bool writeIfDifferent(std::string_view name, const std::string& content) {
    const std::string path = sharedPath(name);
    if (platform::readTextFile(path) == content) return false;
    // The result rests on the write that follows, so an error here is not looked at.
    std::error_code ignored;
    std::filesystem::create_directories(platform::folderOf(path), ignored);
    return !platform::replaceFile(path, content);
}

/// An entry escapes once for its quotes, and once more as it does every text.
QString quotedProgram() {
    // A dollar sign in the path first becomes \$ and then \\$. The backslashes must be doubled
    // after the quoting step, so that those it adds are doubled too. A percent sign is doubled
    // because a single one would start a field code such as %f.
    QString path = QString::fromStdString(platform::joinPath(platform::programFolder(), "brisca"));
    path.replace(QRegularExpression(R"((["`$\\]))"), R"(\\1)");
    return '"' + path.replace("\\", "\\\\").replace("\n", "\\n").replace("%", "%%") + '"';
}

std::string iconFile() {
    QBuffer file;
    res::icon("brisca").pixmap(QSize(kIconSize, kIconSize), 1.0).save(&file, "PNG");
    return file.data().toStdString();
}

}  // namespace

void QvPublishFileTypes() {
    QStringList mimeTypes;
    QString declarations;
    for (const std::span<const FileType> types : {QvOwnFileTypes(), QvOptionalFileTypes()}) {
        for (const FileType& type : types) {
            if (!IsAssociated(type.extension)) continue;
            mimeTypes << QString::fromStdString(type.mimeType);
            // Escaped because it becomes the text of an XML element.
            const QString description = QString::fromStdString(type.description).toHtmlEscaped();
            declarations +=
                QString(kMimeType).arg(mimeTypes.last(), type.extension.c_str(), description);
        }
    }
    // Several extensions can share a type: .plt and .hpg each keep a declaration with their own
    // pattern, but the entry lists their type once.
    mimeTypes.removeDuplicates();
    // All three texts are filled in by one call, so a "%1" inside the program's path is not taken
    // for a place marker.
    const QString entry =
        QString(kEntry).arg(text::kAboutPurpose(), quotedProgram(), mimeTypes.join(';'));

    bool hasChanged = writeIfDifferent("applications/brisca.desktop", entry.toStdString());
    // Written with |= so that the package is brought up to date even when the entry has already
    // changed.
    hasChanged |= writeIfDifferent("mime/packages/brisca.xml",
                                   QString(kMimePackage).arg(declarations).toStdString());
    if (!hasChanged) return;
    writeIfDifferent("icons/hicolor/128x128/apps/brisca.png", iconFile());
    // An unattended run still writes the files but starts no programs.
    if (!desktop::isUnattended()) QvRefreshDesktop();
}

void QvRefreshDesktop() {
    // Each tool gets the folder it indexes. Whether it could be started is ignored, as the files
    // are in place either way.
    std::ignore = platform::startProgram("update-mime-database", {sharedPath("mime")});
    std::ignore = platform::startProgram("update-desktop-database", {sharedPath("applications")});
}
