#pragma once

// Dialogs that ask for numbers. The caller sets the public members, and reads them after OK.

#include <array>

#include "viewengine/include/linear_algebra.h"
#include "viewer/support/form_dialog.h"

class QLineEdit;
class QSpinBox;

class CPageDlg : public FormDialog {
public:
    explicit CPageDlg(QWidget* parent = nullptr);

    void SetMin(int page) { m_minimum = page; }
    void SetMax(int page) { m_maximum = page; }
    /// Ignored outside the range.
    void SetCurrent(int page);

    void accept() override;

    int m_nPage = 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_minimum = 1;
    int m_maximum = 1;
    int m_current = 1;
    QLabel* m_position;
    QSpinBox* m_field;
};

class CValueDlg : public FormDialog {
public:
    explicit CValueDlg(QWidget* parent = nullptr, const QString& title = "Distance",
                       const QString& label = "&True distance:");

    void accept() override;

    double m_dValue = 0.0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_field;
};

class CViewPointDlg : public FormDialog {
public:
    explicit CViewPointDlg(QWidget* parent = nullptr);

    void accept() override;

    Vec3 m_direction{};  ///< comes back in single precision
    int m_nAngle = 0;    ///< the twist, from -360 to 360 degrees

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLineEdit*, 3> m_fields;
    QSpinBox* m_angleField;
};
