#pragma once

// Edit fields with a "..." button that browses for a folder or a file.

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class QLayout;

class BrowseEdit : public QLineEdit {
public:
    /// Makes the button, and answers a row of the field and the button for the dialog's layout.
    QLayout* attach();

    /// Asks the user, and puts the choice into the field.
    virtual void browse() = 0;

    QString title;  ///< of the dialog

protected:
    void changeEvent(QEvent* event) override;

private:
    QPointer<QToolButton> m_button;
};

class BrowseButton : public QToolButton {
public:
    explicit BrowseButton(BrowseEdit& owner);
};

/// The toolkit's own file dialog, showing folders only.
class DirectoryPickerDialog : public QFileDialog {
public:
    DirectoryPickerDialog(const QString& title, QWidget* parent, const QString& initialDirectory);

    /// Ends in '/'.
    QString chosenDirectory() const;
};

class DirectoryBrowseEdit : public BrowseEdit {
public:
    enum Style { kDirectoryPicker = 1, kFolderBrowser = 2, kStyleBits = 3 };

    DirectoryBrowseEdit();

    /// Takes the style's two bits in place of the old ones, and answers the style.
    int setBrowseStyle(int style) {
        m_style = (m_style & ~kStyleBits) | (style & kStyleBits);
        return m_style;
    }
    int browseStyle() const { return m_style; }

    void browse() override;

private:
    void browseWithDesktop();

    int m_style = kDirectoryPicker;
};

class FileBrowseEdit : public BrowseEdit {
public:
    enum Flag : unsigned {
        kHideReadOnly = 0x4,
        kKeepCurrentDirectory = 0x8,
        kFileMustExist = 0x1000,
    };

    FileBrowseEdit();

    /// Answers the new flags.
    unsigned changeFlags(unsigned remove, unsigned add) {
        return m_flags = (m_flags & ~remove) | add;
    }

    void browse() override;

    QString filter = "All files (*.*)|*.*||";
    QString initialFileName;
    QString defaultExtension;

private:
    unsigned m_flags = kHideReadOnly | kKeepCurrentDirectory;
};
