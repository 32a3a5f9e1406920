#pragma once

#include "viewer/options/option_page.h"

class CQvView;

class CRedOptPage : public GroupPage<CRedOptGroup> {
public:
    /// The view, which may be null, offers the layers of its redline.
    CRedOptPage(const CRedOptGroup& group, CQvView* view);
    bool OnKillActive() override;

protected:
    bool changesPicture(const CRedOptGroup& before) const override;

private:
    void addLayer(CQvView* view);
    QLineEdit* addSize(const QString& label, double& value);

    std::vector<QLineEdit*> m_sizes;
};

class CNoteOptPage : public GroupPage<CNoteOptGroup> {
public:
    explicit CNoteOptPage(const CNoteOptGroup& group);

protected:
    bool changesPicture(const CNoteOptGroup& before) const override;
};

class CLinkOptPage : public GroupPage<CLinkOptGroup> {
public:
    explicit CLinkOptPage(const CLinkOptGroup& group);

protected:
    bool changesPicture(const CLinkOptGroup& before) const override;
};
