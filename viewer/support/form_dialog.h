#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

class QLabel;

/// A dialog with a body above a row of buttons.
class FormDialog : public QDialog {
public:
    static constexpr QDialogButtonBox::StandardButtons kOkCancel =
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel;

    /// With no parent, it lies over the active dialog or the main frame.
    explicit FormDialog(const QString& title, QWidget* parent = nullptr,
                        QDialogButtonBox::StandardButtons buttons = kOkCancel);

    /// True for OK.
    bool DoModal();

    /// Spare height goes to what is added with a stretch factor.
    QVBoxLayout& body() const { return *m_body; }
    QDialogButtonBox& buttons() const { return *m_buttons; }

    /// Plain text that wraps.
    QLabel* addParagraph(const QString& text);
    void addHelpButton(int helpContext);

private:
    QVBoxLayout* m_body;
    QDialogButtonBox* m_buttons;
};
