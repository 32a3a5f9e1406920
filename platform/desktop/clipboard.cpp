/*
 * Fills the application's clipboard through Qt, which must already have its QGuiApplication.
 */
#include "platform/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/canvas/qt/conversions.h"

namespace desktop {

void copyText(std::string_view text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void copyBitmap(const canvas::Image& image) {
    // The deep copy keeps later drawing on `image` out of the clipboard.
    QGuiApplication::clipboard()->setImage(canvas::sharedQImage(image).copy());
}

void copyVectorPicture(std::string_view svgDocument) {
    auto content = std::make_unique<QMimeData>();
    content->setData(kVectorPictureType, {svgDocument.data(), qsizetype(svgDocument.size())});
    // The clipboard takes ownership, hence the release.
    QGuiApplication::clipboard()->setMimeData(content.release());
}

}  // namespace desktop
