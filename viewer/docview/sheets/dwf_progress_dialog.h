#pragma once

#include <QDialog>
#include <QElapsedTimer>

class CQvDwf;
class QLabel;
class QPushButton;

/// Counts the entities that a DWF sheet reads, and lets the user stop the reading, go on with it
/// later, or stop and close. It has no parent: the window that it disables while reading is its
/// owner.
class CQvDwfProgressDlg : public QDialog {
public:
    /// The controls, which keep the numbers of their dialog template.
    enum Control { kContinue = 28186, kStopAndClose = 28187, kStop = 28188, kCount = 28189 };

    CQvDwfProgressDlg(QString captionSuffix, int refreshMilliseconds);

    /// Shows the dialog for the sheet, and disables the owner until the reading stops.
    void Create(CQvDwf* sheet, QWidget* owner);
    /// Hides the dialog, and enables the owner again.
    void DestroyWindow();
    bool IsWindow() const { return m_isWindow; }

    /// Counts one entity and keeps the user interface alive: 1 to go on, 2 to stop.
    int Step();

    void OnContinue();
    void OnStopAndClose();
    void OnStop();

    QPushButton& button(Control control) const;
    int32_t count() const { return m_count; }
    bool isStopped() const { return m_stop != 0; }

private:
    void OnInitDialog();
    void showCount();
    void enableOwner(bool enabled);

    int m_stop = 0;
    QString m_captionSuffix;
    int32_t m_count = 0;
    int m_refreshInterval;
    QElapsedTimer m_lastRefresh;
    CQvDwf* m_ownerSheet = nullptr;
    QWidget* m_ownerWindow = nullptr;
    bool m_isWindow = false;
    bool m_isStepping = false;  ///< the user interface runs inside the reading of an entity
    QPushButton* m_continue;
    QPushButton* m_stopAndClose;
    QPushButton* m_stopButton;
    QLabel* m_countLabel;
};
