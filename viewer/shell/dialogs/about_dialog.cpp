/*
 * Fills the About box from top to bottom with a heading and paragraphs of text.
 */
#include "viewer/shell/dialogs/about_dialog.h"

#include <QLabel>

#include "viewer/resources/icons.h"
#include "viewer/resources/text/shell.h"

namespace {

constexpr int kPictureSize = 48;
constexpr double kTitleScale = 1.5;

}  // namespace

// The returned layout has no parent, so the caller must add it to a dialog's layout, which then
// takes over the widgets. The title is scaled from the label's own font: 10 points become 15.
QLayout* QvMakeHeading(std::string_view iconName, const QString& title) {
    auto* picture = new QLabel;
    picture->setPixmap(res::icon(iconName).pixmap(kPictureSize));
    auto* label = new QLabel(title);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * kTitleScale);
    font.setBold(true);
    label->setFont(font);

    auto* heading = new QHBoxLayout;
    heading->addWidget(picture);
    heading->addWidget(label, 1);
    return heading;
}

CQvAboutDlg::CQvAboutDlg() : FormDialog("About Brisca", nullptr, QDialogButtonBox::Close) {
    body().addLayout(QvMakeHeading("brisca", text::kDrawingTypeName));
    addParagraph("Version " + res::productVersion());
    addParagraph(text::kAboutPurpose() + '\n' + text::kAboutFormats());
    addParagraph(text::kAboutToolkit(qVersion()) + ' ' + text::kAboutFonts());
    // Takes up spare height below the text.
    body().addStretch();
}
