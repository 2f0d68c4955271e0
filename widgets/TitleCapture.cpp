/*
 * Copies the front window's title into the field when the lookup returns a positive count;
 * otherwise the field keeps its text.
 */
#include "widgets/TitleCapture.h"

#include "platform/ForegroundTitle.h"

#include <QLineEdit>
#include <QWidget>

namespace tavrin {

void captureForegroundTitle(const WindowSystem& windows, const QWidget& own, QLineEdit& field)
{
    QString title;
    if (GetForegroundTitle(windows, WindowSystem::WindowId(own.winId()), title) > 0)
        field.setText(title);
}

} // namespace tavrin
