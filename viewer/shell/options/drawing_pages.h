/*
 * Declares the option pages for drawings, solids, units, loading and the CDLOptGroup settings,
 * each a GroupPage over the group type that it edits. Three of them work on CDwgOptGroup, and two
 * of these have copyTo, which carries their values into another copy of that group.
 */
#pragma once

#include "viewer/shell/options/option_page.h"

class CDwgOptPage : public GroupPage<CDwgOptGroup> {
public:
    explicit CDwgOptPage(const CDwgOptGroup& group);

protected:
    bool changesPicture(const CDwgOptGroup& before) const override;
};

class C3DSolidOptPage : public GroupPage<C3DSolidOptGroup> {
public:
    explicit C3DSolidOptPage(const C3DSolidOptGroup& group);

protected:
    // Any difference that the group's own comparison sees counts as a change of the picture.
    bool changesPicture(const C3DSolidOptGroup& before) const override { return m_group != before; }

private:
    // Has no default here, so the constructor has to set it before anything reads it.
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

    // Unlike the three numbers below, this and the control pointers start without a value and rely
    // on the constructor.
    int m_usesDrawingUnits;
    int m_format = 0;
    int m_decimalPlaces = 0;
    int m_denominator = 0;
    QCheckBox* m_drawingUnitsBox;
    QButtonGroup* m_formats;
    QSpinBox* m_decimals;
    QComboBox* m_fractions;
};

class CLoadOptPage : public GroupPage<CDwgOptGroup> {
public:
    explicit CLoadOptPage(const CDwgOptGroup& group);

    /// Gives the page's values to another copy of the group.
    void copyTo(CDwgOptGroup& group) const;
};

class CDLOptPage : public GroupPage<CDLOptGroup> {
public:
    explicit CDLOptPage(const CDLOptGroup& group);

protected:
    bool changesPicture(const CDLOptGroup& before) const override { return m_group != before; }
};
