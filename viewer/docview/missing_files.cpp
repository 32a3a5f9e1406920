/*
 * Answers the engine when a font or an external reference is not found, by telling it to skip the
 * file, to stop loading or to try again. A handler first looks for a reason not to ask: the
 * notification switch, an earlier "Skip All" or, for fonts, the default font. Otherwise it runs a
 * dialog, whose buttons record a Choice, and translates that into a FILE_MISSING code. Retrying
 * makes sense only after something has changed, so it follows a new path written into the engine's
 * buffer or the font map dialog.
 */
#include "viewer/docview/missing_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "viewengine/include/font_map.h"
#include "viewer/options/font_map_dialogs.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"

namespace {

enum class Choice { Stop, Skip, SkipAll, MapFont };

// Shared by fonts and references: "Skip All" in one dialog silences the other kind too, until
// QvResumeAsking is called.
bool isSkippingAll = false;

/// A dialog that is closed, or that nobody can answer, skips the file.
class MissingFileDialog : public FormDialog {
public:
    /// `asks` is the notification switch that the dialog's box turns off.
    Choice run(int& asks) {
        QvApp().m_pMissingFileDialog = this;
        DoModal();
        // The tick counts only with the two skipping answers; stopping or replacing leaves the
        // switch as it was. Closing the dialog keeps the initial Skip, so a ticked box counts then
        // as well.
        const bool readsBox = m_choice == Choice::Skip || m_choice == Choice::SkipAll;
        if (readsBox && m_turnOff->isChecked()) asks = 0;
        if (m_choice == Choice::SkipAll) isSkippingAll = true;
        return m_choice;
    }

protected:
    MissingFileDialog(const QString& title, const QString& heading, std::string_view name,
                      const QString& advice)
        : FormDialog(title, QvApp().m_pHandlerParent, QDialogButtonBox::NoButton) {
        addParagraph(heading);
        QLabel* file = addParagraph(QString::fromStdString(std::string(name)));
        QFont bold = file->font();
        bold.setBold(true);
        file->setFont(bold);
        addParagraph(advice);
        // The box already exists here, because member initialisers run before the constructor's
        // body. Adding it to the layout hands it to the dialog.
        body().addWidget(m_turnOff);

        QPushButton* skip = addChoice("&Skip", Choice::Skip);
        addChoice("Skip &All", Choice::SkipAll);
        addChoice("Stop &Loading", Choice::Stop);
        skip->setDefault(true);
        skip->setFocus();
    }

    QPushButton* addChoice(const QString& label, Choice choice) {
        QPushButton* button = buttons().addButton(label, QDialogButtonBox::ActionRole);
        connect(button, &QPushButton::clicked, [this, choice] {
            // The choice is set before accept, since run reads it as soon as DoModal returns. A
            // button with the action role does not close the dialog by itself.
            m_choice = choice;
            accept();
        });
        return button;
    }

private:
    QCheckBox* m_turnOff = new QCheckBox("&Do not ask about such files again");
    Choice m_choice = Choice::Skip;
};

class CMissingXrefDlg : public MissingFileDialog {
public:
    explicit CMissingXrefDlg(std::string_view name)
        : MissingFileDialog("Missing External Reference",
                            "The drawing refers to a file that was not found:", name,
                            "If you skip it, the drawing is shown without it.") {}
};

class CMissingShxDlg : public MissingFileDialog {
public:
    CMissingShxDlg(std::string_view name, bool isShapeFont)
        : MissingFileDialog("Missing Font",
                            isShapeFont ? text::kShapeFontMissing : text::kOtherFontMissing, name,
                            isShapeFont ? text::kShapeFontAdvice : text::kOtherFontAdvice) {
        addChoice("&Replace...", Choice::MapFont);
    }
};

}  // namespace

int xrefs_handler(char* name, char**) {
    int& asks = QvApp().m_notifyOptions.m_nAskMissingXrefs;
    if (isSkippingAll || !asks) return FILE_MISSING_SKIP;
    const Choice choice = CMissingXrefDlg(platform::fileNameOf(name)).run(asks);
    return choice == Choice::Stop ? FILE_MISSING_STOP : FILE_MISSING_SKIP;
}

int XrefLookupHandler(char* name, char** userPath) {
    std::string resolved = name;
    // The result must leave room for the closing zero, so it may have at most DWG_MAX_PATH - 1
    // characters. A longer one is treated as not found, and the user is asked.
    if (!brisio::resolveXref(resolved) || resolved.size() >= DWG_MAX_PATH) {
        return xrefs_handler(name, userPath);
    }
    // The engine's own buffer is overwritten, so it must hold DWG_MAX_PATH characters.
    // std::string::copy writes no closing zero but returns the count, which is where the zero
    // goes: 12 characters put it at name[12].
    name[resolved.copy(name, resolved.size())] = '\0';
    return FILE_MISSING_RETRY;
}

int ShxHandler(char* name, char**) {
    int& asks = QvApp().m_notifyOptions.m_nAskMissingFonts;
    // Compared without folder, extension or case, so "txt.shx" is skipped without a question.
    const bool isDefaultFont = platform::equalNoCase(platform::stemOf(name), "TXT");
    if (isSkippingAll || !asks || isDefaultFont) return FILE_MISSING_SKIP;
    const Choice choice = CMissingShxDlg(name, platform::endsWithNoCase(name, ".shx")).run(asks);
    if (choice == Choice::MapFont) return QvMapFontDialog(QApplication::activeWindow(), name);
    return choice == Choice::Stop ? FILE_MISSING_STOP : FILE_MISSING_SKIP;
}

int QvMapFontDialog(QWidget* owner, const std::string& missingName) {
    CFontMapEntryDlg dialog(owner, QString::fromStdString(missingName), {});
    if (!dialog.DoModal()) return FILE_MISSING_SKIP;
    // The options are marked as changed only if the entry was added, but the engine is told to
    // retry either way.
    if (dwgFontMapAdd(dialog.fontName().toUtf8(), dialog.replacement().toUtf8())) {
        QvApp().m_fontMapOptions.m_bChanged = 1;
    }
    return FILE_MISSING_RETRY;
}

void QvResumeAsking() {
    isSkippingAll = false;
}
