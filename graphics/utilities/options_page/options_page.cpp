/*
 * Lets the user edit a stack of renderers and then puts a new stack in place of the running one.
 * OnInitDialog() copies the running stack into the list and m_modules, which hold the same entries
 * row for row, top first and the device last. Adding and removing touch only this copy.
 * OnKillActive() builds a new stack from it, and OnOK() swaps that in through the caller's own
 * handles, so OnKillActive() has to run first.
 */
#include "graphics/utilities/options_page/options_page.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "graphics/utilities/velkit/stack.h"
#include "platform/desktop/boxes.h"
#include "platform/system/paths.h"

CRendererOptionsPage::CRendererOptionsPage(VL_Renderer& top, VL_Renderer& target, VL_Device& device,
                                           VL_Font_Engine& font_engine)
    : m_list(new QListWidget),
      m_add(new QPushButton("Add...")),
      m_remove(new QPushButton("Remove")),
      m_target_name(new QLineEdit),
      m_top(top),
      m_target(target),
      m_device(device),
      m_font_engine(font_engine) {
    setWindowTitle("Renderer Options");
    lay_out();
    connect(m_add, &QPushButton::clicked, this, [this] { add_renderer(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove_or_replace(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { label_remove_button(); });
    connect(m_list, &QListWidget::doubleClicked, this,
            [this] { set_target(m_list->currentRow()); });
    OnInitDialog();
}

CRendererOptionsPage::~CRendererOptionsPage() {
    // The base class deletes the list after this class's members are gone, and a row change
    // signalled then would still call label_remove_button().
    m_list->disconnect(this);
    discard_new_stack();
}

void CRendererOptionsPage::lay_out() {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();

    auto* label = new QLabel("Current &Target:");
    label->setBuddy(m_target_name);
    m_target_name->setReadOnly(true);

    auto* group = new QGroupBox("Renderer Stack");
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_list, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(label, 1, 0);
    grid->addWidget(m_target_name, 2, 0);
    (new QVBoxLayout(this))->addWidget(group);
}

void CRendererOptionsPage::OnInitDialog() {
    m_list->clear();
    m_modules.clear();
    m_changed = false;

    int target_row = 0;
    for (VL_Renderer_Data* renderer = m_top.data; renderer; renderer = renderer->below.data) {
        insert_entry(last_row() + 1, dynamic_cast<VL_Module*>(renderer->module.data));
        // Stays at row 0 if the target is not found in the stack.
        if (renderer == m_target.data) target_row = last_row();
    }
    set_target(target_row);
}

void CRendererOptionsPage::OnKillActive() {
    if (!m_changed) return;
    discard_new_stack();
    // Goes from the bottom up, as each renderer is created on the one below it: for rows A, B, C,
    // first C on nothing, then B on C, then A on B.
    for (int row = last_row(); row >= 0; --row) {
        m_new_top = VD_Create_Renderer(m_modules[row].data, m_new_top);
    }
    m_new_target = m_new_top;
    // One step down for each row above the target, stopping at the bottom of the stack.
    for (int row = 0; row < m_target_row && m_new_target && m_new_target->below; ++row) {
        m_new_target = VL_Renderer(m_new_target->below);
    }
}

void CRendererOptionsPage::OnOK() {
    if (!m_changed || !m_new_top) return;
    // Both ids have to be read before the old device is released; the new stack is connected to
    // the same window and context.
    const long window = m_device ? m_device->current_device_options.window_id() : 0;
    const long context = m_device ? m_device->current_device_options.context_id() : 0;

    // The font engine, the target and the device let go of the old stack before it is destroyed.
    if (m_font_engine) m_font_engine->set_renderer({});
    m_target.release();
    m_device.release();
    VelithDestroyStack(m_top);

    // The exchange empties the m_new_ handles, so that discard_new_stack() cannot later destroy
    // the stack now in use.
    m_top = std::exchange(m_new_top, {});
    m_target = std::exchange(m_new_target, {});
    m_device = dynamic_cast<VL_Device_Data*>(m_top->bottom);
    VelithConnect(m_target, reinterpret_cast<canvas::Surface*>(window),
                  reinterpret_cast<canvas::Surface*>(context));
    VelithEstablish(m_target);
    if (m_font_engine) m_font_engine->set_renderer(m_target);
    m_changed = false;
}

CRendererOptionsPage::Module CRendererOptionsPage::browse_for(VL_Module_Type kind) {
    QFileDialog dialog(this, {}, QString::fromStdString(platform::programFolder()),
                       "Loadable Drivers (*.vpk);;All Files (*)");
    dialog.setDefaultSuffix("vpk");
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (desktop::runDialog(dialog) != QDialog::Accepted) return {};

    const Module module = new VL_Module(qUtf8Printable(dialog.selectedFiles().value(0)));
    // The kind is tested as a bit mask. A module of another kind gives the same empty result as a
    // cancelled dialog, and callers then change nothing.
    return module->type & kind ? module : Module();
}

void CRendererOptionsPage::insert_entry(int row, const Module& module) {
    m_modules.insert(m_modules.begin() + row, module);
    m_list->insertItem(row, module ? module->name.text() : "");
}

void CRendererOptionsPage::delete_entry(int row) {
    m_modules.erase(m_modules.begin() + row);
    // takeItem() hands the item over to the caller, who has to delete it.
    delete m_list->takeItem(row);
}

void CRendererOptionsPage::add_renderer() {
    const int row = m_list->currentRow();
    const Module module = row < 0 ? Module() : browse_for(VL_Renderer_Module);
    if (!module) return;

    insert_entry(row, module);
    // The new entry goes in above the selected row, so a target at or below that row moves down
    // with its renderer: target 2 becomes 3 after an insertion at row 1.
    if (m_target_row >= row) ++m_target_row;
    m_changed = true;
    m_list->setCurrentRow(row);
    m_list->setFocus();
}

void CRendererOptionsPage::remove_or_replace() {
    const int row = m_list->currentRow();
    if (row < 0) return;
    // The last row is the device, which can only be replaced. The new one goes in below before the
    // old is deleted, and cancelling leaves the list as it was.
    if (row == last_row()) {
        const Module device = browse_for(VL_Device_Module);
        if (!device) return;
        insert_entry(row + 1, device);
    }
    delete_entry(row);
    m_changed = true;
    set_target(m_target_row);
    m_list->setFocus();
}

void CRendererOptionsPage::set_target(int row) {
    // Keeps the target inside the list after a removal: row 3 becomes 2 when rows 0 to 2 are left.
    // An empty list gives -1 and a blank name.
    m_target_row = std::min(row, last_row());
    m_list->setCurrentRow(m_target_row);
    m_target_name->setText(m_target_row < 0 ? QString() : m_list->item(m_target_row)->text());
    label_remove_button();
}

void CRendererOptionsPage::label_remove_button() {
    m_remove->setText(m_list->currentRow() == last_row() ? "Replace..." : "Remove");
}

void CRendererOptionsPage::discard_new_stack() {
    // The target points into the new stack, so it is released first.
    m_new_target.release();
    VelithDestroyStack(m_new_top);
}

// The page keeps references to all four handles, so they must outlive it. The caller owns the page
// and ends it with VelithDestroyOptionsPage().
CRendererOptionsPage* VelithCreateOptionsPage(VL_Renderer& top, VL_Renderer& target,
                                              VL_Device& device, VL_Font_Engine& font_engine) {
    return new CRendererOptionsPage(top, target, device, font_engine);
}

void VelithDestroyOptionsPage(CRendererOptionsPage* page) {
    delete page;
}
