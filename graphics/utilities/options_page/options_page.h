#pragma once

#include <QWidget>
#include <vector>

#include "graphics/utilities/velkit/module.h"

class QLineEdit;
class QListWidget;
class QPushButton;

/// A page on which the user edits a renderer stack. Its dialog calls OnKillActive when the page is
/// left, and then OnOK if the user confirms; nothing reaches the caller's handles before that.
class CRendererOptionsPage : public QWidget {
public:
    /// The handles must outlive the page.
    CRendererOptionsPage(VL_Renderer& top, VL_Renderer& target, VL_Device& device,
                         VL_Font_Engine& font_engine);
    ~CRendererOptionsPage() override;

    /// Lists the caller's stack afresh.
    void OnInitDialog();
    /// Builds the stack that the list shows.
    void OnKillActive();
    /// Puts that stack in the place of the caller's, on the same window.
    void OnOK();

private:
    using Module = VL_Pointer<VL_Module>;

    void lay_out();
    Module browse_for(VL_Module_Type kind);
    void insert_entry(int row, const Module& module);
    void delete_entry(int row);
    void add_renderer();
    void remove_or_replace();
    void set_target(int row);
    void label_remove_button();
    void discard_new_stack();
    int last_row() const { return static_cast<int>(m_modules.size()) - 1; }

    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLineEdit* m_target_name;

    VL_Renderer& m_top;
    VL_Renderer& m_target;
    VL_Device& m_device;
    VL_Font_Engine& m_font_engine;

    std::vector<Module> m_modules;  ///< the top first, as in the list
    VL_Renderer m_new_top;
    VL_Renderer m_new_target;
    int m_target_row = 0;
    bool m_changed = false;
};

CRendererOptionsPage* VelithCreateOptionsPage(VL_Renderer& top, VL_Renderer& target,
                                              VL_Device& device, VL_Font_Engine& font_engine);
void VelithDestroyOptionsPage(CRendererOptionsPage* page);
