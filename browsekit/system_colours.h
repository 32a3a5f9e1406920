#pragma once

#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>

/// The desktop's colours and border widths, for controls that paint themselves.
struct SystemColours {
    SystemColours() { refresh(); }

    void refresh() {
        const QPalette palette = QGuiApplication::palette();
        buttonFace = palette.color(QPalette::Button);
        buttonShadow = palette.color(QPalette::Dark);
        buttonHighlight = palette.color(QPalette::Light);
        windowFrame = palette.color(QPalette::WindowText);
        light = palette.color(QPalette::Midlight);
        darkShadow = palette.color(QPalette::Shadow);
        windowText = palette.color(QPalette::Text);
        window = palette.color(QPalette::Base);
        highlight = palette.color(QPalette::Highlight);
        highlightText = palette.color(QPalette::HighlightedText);
    }

    QSize border{2, 2};
    QColor buttonFace;
    QColor buttonShadow;
    QColor buttonHighlight;
    QColor windowFrame;
    QColor light;
    QColor darkShadow;
    QColor windowText;
    QColor window;
    QColor highlight;
    QColor highlightText;
    QCursor arrow{Qt::ArrowCursor};
    /// The desktop draws controls in its newer style, with borders two pixels wide.
    bool isNewShell = true;
};
