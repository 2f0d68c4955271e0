#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace tavrin {

/// The hints of one window's controls. Every window creates one at its load, gives its
/// controls their hints through it and drops it with the window.
class ToolTip final {
public:
    ToolTip() = default;
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;
    ~ToolTip();

    /// Starts the hints of \a parent's controls anew: hints given before are taken back.
    /// \a balloon asks for the rounded look where the desktop draws one; Qt's hints are
    /// always drawn the desktop's way.
    void Create(QWidget* parent, bool balloon);
    /// Gives \a control the hint \a text (replacing one it had); an empty text shows none.
    /// \a centred asks for the hint below the control's centre; Qt places hints at the pointer.
    void Add(QWidget* control, const QString& text, bool centred = false);
    /// Changes the hint of a control that has one.
    void SetText(QWidget* control, const QString& text);
    /// Takes back every hint given through this instance.
    void Destroy();

    /// The window whose hints these are; null before Create.
    QWidget* parent() const { return m_parent; }
    /// Whether hints are to be drawn as balloons.
    bool balloon() const { return m_balloon; }

private:
    QPointer<QWidget> m_parent;
    QList<QPointer<QWidget>> m_controls;
    bool m_balloon = false;
};

} // namespace tavrin
