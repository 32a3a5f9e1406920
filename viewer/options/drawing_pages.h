#pragma once

#include "viewer/options/option_page.h"

class CDwgOptPage : public GroupPage<CDwgOptGroup> {
public:
    explicit CDwgOptPage(const CDwgOptGroup& group);

protected:
    /// Against the group as it was given, before its attribute mode was limited for showing. A
    /// value that the page stores in another form than it was given, such as a fill of 1 that a
    /// checked box stores as 2, counts as changed.
    bool changesPicture(const CDwgOptGroup& before) const override;

private:
    CDwgOptGroup m_given;
};

class C3DSolidOptPage : public GroupPage<C3DSolidOptGroup> {
public:
    explicit C3DSolidOptPage(const C3DSolidOptGroup& group);

protected:
    bool changesPicture(const C3DSolidOptGroup& before) const override { return m_group != before; }

private:
    int m_resolution;
};

class CUnitsOptPage : public GroupPage<CDwgOptGroup> {
public:
    explicit CUnitsOptPage(const CDwgOptGroup& group);

    /// Gives the page's values to another copy of the group.
    void copyTo(CDwgOptGroup& group) const;

private:
    void showUnits(int format, int decimalPlaces, int denominator);
    void updateControls();
    void store();

    int m_usesDrawingUnits;
    int m_format = 0;
    int m_decimalPlaces = 0;
    int m_denominator = 0;
    QCheckBox* m_drawingUnitsBox;
    QButtonGroup* m_formats;
    QLineEdit* m_decimals;
    QComboBox* m_fractions;
};

class CLoadOptPage : public GroupPage<CDwgOptGroup> {
public:
    explicit CLoadOptPage(const CDwgOptGroup& group);

    /// Gives the page's values to another copy of the group.
    void copyTo(CDwgOptGroup& group) const;
};

/// The page has no changed flag: what it changes shows through the view's display settings.
class CDLOptPage : public GroupPage<CDLOptGroup> {
public:
    explicit CDLOptPage(const CDLOptGroup& group);
};
