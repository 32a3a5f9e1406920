#pragma once

// The convert command writes a copy of an open drawing as DWG or DXF. It works on a copy loaded
// anew from the document's file, so the open document does not change; a comparison, which has no
// file, is written from its drawing in memory.

#include <QStringList>
#include <string>
#include <vector>

#include "viewer/support/form_dialog.h"

class CQvDoc;
class CQvSheet;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

enum ConvertFormat { kConvertToDwg = 0, kConvertToDxf = 1 };

inline constexpr int kLargestDxfDecimals = 10;

struct ConvertSettings {
    int format = kConvertToDwg;  ///< a ConvertFormat
    int decimals = 6;            ///< of a text DXF file
    bool isBinary = false;
};

enum ConvertStatus { kConvertWritten = 0, kConvertNoDrawing = 1, kConvertWriteFailed = 2 };

/// Writes the sheet's drawing to `path`. Answers a ConvertStatus.
int QvConvertSheet(const CQvSheet& sheet, const std::string& path, const ConvertSettings& settings);

/// The convert command of the application: asks which open drawing to write, in which format and
/// where, writes it, and says how that went.
void QvFileConvert();

/// The documents that can be converted, in their template's order.
std::vector<CQvDoc*> QvConvertList();

/// The name that the save dialog proposes for a converted sheet.
std::string QvProposedConversionName(const CQvSheet& sheet, int format);

class CConvertDlg : public FormDialog {
public:
    CConvertDlg(const QStringList& drawings, QWidget* parent = nullptr);

    void accept() override;

    ConvertSettings m_settings;
    int m_nDocument = 0;
    int m_nOwnWriter = 0;  ///< always 0: the drawing database writes DXF

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enableDxfControls(bool isDxf);

    QButtonGroup* m_format;
    QLabel* m_decimalsLabel;
    QLineEdit* m_decimals;
    QCheckBox* m_binary;
    QComboBox* m_document;
};
