#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

/// Shows and edits the text of a note. The number -1 stands for a new note.
class CNoteTextDlg : public QDialog {
public:
    CNoteTextDlg(QWidget* parent, const QString& noteText, int number);

    void accept() override;

    QString m_strText;
    int m_nNumber;

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};

/// Appends "description|pattern|" for each "description=pattern" line, and then the filter of all
/// files. A line without a description ends the filter there, without it. 1 when there were lines.
int QvBuildLinkFilter(std::string& filter, const std::vector<std::string>& lines);
