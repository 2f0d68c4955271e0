#include "widgets/ToolTip.h"

#include <QCursor>
#include <QToolTip>
#include <QWidget>

namespace tavrin {

namespace {

void setHint(QWidget* control, const QString& text)
{
    if (control->toolTip() == text)
        return;
    control->setToolTip(text);
    // A hint already on screen keeps its old text until the pointer rests again; the
    // entry-under-pointer hint of the lists changes while the pointer moves.
    if (QToolTip::isVisible() && control->underMouse())
        QToolTip::showText(QCursor::pos(), text, control);
}

} // namespace

ToolTip::~ToolTip()
{
    Destroy();
}

void ToolTip::Create(QWidget* parent, bool balloon)
{
    Destroy();
    m_parent = parent;
    m_balloon = balloon;
}

void ToolTip::Add(QWidget* control, const QString& text, bool centred)
{
    Q_UNUSED(centred)
    if (!control)
        return;
    if (!m_controls.contains(control))
        m_controls << control;
    setHint(control, text);
}

void ToolTip::SetText(QWidget* control, const QString& text)
{
    if (control && m_controls.contains(control))
        setHint(control, text);
}

void ToolTip::Destroy()
{
    for (const QPointer<QWidget>& control : std::as_const(m_controls)) {
        if (control)
            control->setToolTip(QString());
    }
    m_controls.clear();
}

} // namespace tavrin
