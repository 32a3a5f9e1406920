#pragma once

#include <functional>

#include "viewer/options/option_page.h"

class QComboBox;

/// Fills a list with the layers of the redline that a view shows, and tells whether it could.
/// Empty where no redline is shown.
using RedlineLayerLister = std::function<bool(QComboBox&)>;

class CRedOptPage : public GroupPage<CRedOptGroup> {
public:
    /// The lister, which may be empty, offers the layers of a view's redline.
    CRedOptPage(const CRedOptGroup& group, const RedlineLayerLister& listLayers);
    bool OnKillActive() override;

protected:
    bool changesPicture(const CRedOptGroup& before) const override;

private:
    void addLayer(const RedlineLayerLister& listLayers);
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
