#pragma once

#include "floating/FloatingGeometry.h"

#include <QRect>
#include <QString>

namespace tavrin {

class SettingsFile;

/// The looks of the floating window, in the order of their menu items; StyleNone when no item
/// is checked.
enum FloatingStyle : int {
    StyleTrafficLight = 0,
    StyleTime = 1,
    StyleTimeTransparent = 2,
    StylePicture = 3,
    StyleTimeAndPicture = 4,
    StyleNone = 5,
};

/// What the floating window keeps in its settings section: its place and size in twips, the
/// check marks of its menu items, its colours (0x00BBGGRR) and its picture.
struct FloatingOptions {
    QRect twips{0, 0, FloatingTwips::DefaultSide, FloatingTwips::DefaultSide};
    bool shown = true;
    bool onTop = true;
    bool autoHide = false;
    bool flash = false;
    int edge = EdgeTop;
    bool hideOnPointer = false;
    bool noFrame = false;
    quint32 frameColour = 0;
    quint32 backgroundColour = 0;
    quint32 textColour = 0;
    QString FloatingPicturePath;
    int style = StyleTrafficLight;

    /// The first start's options; both background colours are \a windowColour, the main
    /// window's.
    static FloatingOptions defaults(quint32 windowColour);
    /// Reads the section; a missing key keeps its default, an edge or style out of range
    /// checks no item.
    static FloatingOptions load(const SettingsFile& settings, quint32 windowColour);
    /// Writes every key of the section.
    void save(SettingsFile& settings) const;

    bool operator==(const FloatingOptions&) const = default;
};

} // namespace tavrin
