/*
 * Builds a context menu from its resource, lets the caller adjust it, tidies the separators and
 * shows it at a screen position.
 */
#include "viewer/support/popup_menu.h"

#include "platform/desktop/boxes.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

bool CQvPopupMenu::TrackAt(const QPoint& screenPoint, res::ContextMenu which,
                           const Adjust& adjust) {
    CMainFrameServices& frame = QvMainFrame();
    auto menu = std::make_unique<QMenu>(&frame);
    frame.fillMenu(*menu, res::contextMenu(which));
    frame.updateCommands();
    frame.enableSubmenus(*menu);
    // On a refusal the menu is destroyed unseen.
    if (adjust && !adjust(*menu)) return false;
    // Comes after the adjustment, which may remove items and leave separators side by side.
    QvRemoveRedundantSeparators(*menu);

    if (desktop::isUnattended()) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // popup() returns at once, so the menu must outlive this call; it deletes itself on
        // closing.
        menu.release()->popup(screenPoint);
        return true;
    }
    frame.SetStateFlag(1);
    menu->exec(screenPoint);
    frame.SetStateFlag(0);
    return true;
}

bool CQvPopupMenu::TrackFromMsg(const QWidget& window, const QPoint& point, res::ContextMenu which,
                                const Adjust& adjust) {
    return TrackAt(window.mapToGlobal(point), which, adjust);
}

bool QvRemoveRedundantSeparators(QMenu& menu) {
    // Starting as true makes a leading separator redundant. With "|" as separator, "| A | | B |"
    // loses the first and the third in the loop and the last one after it, leaving "A | B".
    bool followsSeparator = true;
    for (QAction* item : menu.actions()) {
        if (item->isSeparator() && followsSeparator) menu.removeAction(item);
        followsSeparator = item->isSeparator();
    }
    if (followsSeparator && !menu.actions().isEmpty()) menu.removeAction(menu.actions().last());
    return true;
}
