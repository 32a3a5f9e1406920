#pragma once

// The dialogs of the compare command: the choice of the two drawings and the options, the
// categories of the result, and the counts after the run.

#include <QStringList>
#include <array>
#include <memory>

#include "viewer/markup/compare/compare_job.h"
#include "viewer/support/form_dialog.h"

class CCompareOptGroup;
class CQvColorCombo;
class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;

class CCompareDlg;

/// One row for each category: a switch, the layer name and its colour.
class CCompareSetDlg : public FormDialog {
public:
    /// From a compare dialog (mode 1), or on its own (mode 0), when the names cannot be edited.
    explicit CCompareSetDlg(const CCompareDlg* source, QWidget* parent = nullptr);

    /// Takes the rows from the compare dialog's job, as they are now.
    void takeFrom(const QvCompareJob& job);
    void accept() override;

    struct Row {
        QString name;
        int colourPosition = 0;  ///< the colour index less one
        bool isOn = false;
    };
    std::array<Row, kCategoryCount> m_rows;  ///< by CompareCategoryIndex
    int m_nMode = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Controls {
        QCheckBox* onOff = nullptr;
        QLineEdit* name = nullptr;
        CQvColorCombo* colour = nullptr;
    };
    void switchRow(CompareCategoryIndex category, bool isOn);

    std::array<Controls, kCategoryCount> m_controls;
};

class CCompareDlg : public FormDialog {
public:
    /// Starts from the compare options, and gives them back when it goes.
    CCompareDlg(CCompareOptGroup& options, const QStringList& drawings, QWidget* parent = nullptr);
    ~CCompareDlg() override;

    void accept() override;
    /// Runs the settings dialog, and takes its rows on OK.
    void OnSettings();

    QvCompareJob m_job;
    int m_nFirst = 0;
    int m_nSecond = 1;
    bool m_bGeometryOnly = true;
    bool m_bUseIndexFiles = false;
    bool m_bSaveIndexFiles = false;
    /// The job's spare flag, which nothing reads: the dialog offers no box for it.
    bool m_bSpare = false;
    bool m_bLimit = true;
    int m_nLimit = 1000;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CCompareOptGroup& m_options;
    std::unique_ptr<CCompareSetDlg> m_settings;
    QComboBox* m_first;
    QComboBox* m_second;
    QCheckBox* m_geometryOnly;
    QCheckBox* m_useIndexFiles;
    QCheckBox* m_saveIndexFiles;
    QCheckBox* m_limitSwitch;
    QLineEdit* m_limit;
};

/// The counts of a run.
class CCompareResultDlg : public FormDialog {
public:
    explicit CCompareResultDlg(const QvCompareJob& job, QWidget* parent = nullptr);

    QvCompareJob m_job;

private:
    /// Which colour and layer of the result holds which kind of object.
    void addLegend();
    static QLabel* swatchOf(int colour);
};
