/*
 * Adds a Help button to the button box of Qt's own file dialog and ties it to a help topic;
 * without a button box, nothing is added.
 */
#include "viewer/support/file_dialog_help.h"

#include <QDialogButtonBox>
#include <QFileDialog>

#include "viewer/services/application_services.h"

void QvFileDlgHelpHook(QFileDialog& dialog, int helpContext) {
    // The desktop's own dialog takes no further button.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (!buttons) return;
    buttons->addButton(QDialogButtonBox::Help);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested,
                     [helpContext] { QvApp().WinHelp(helpContext); });
}
