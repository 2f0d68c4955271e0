#pragma once

#include "platform/Windows.h"

#include <QString>

namespace tavrin {

/// The title of the window in front, unless it is \a own (the asking window itself) or has
/// no title: then 0 and \a title is left alone. Otherwise \a title takes the title (at most
/// 254 characters) and the result is its length.
inline int GetForegroundTitle(const WindowSystem& windows, WindowSystem::WindowId own, QString& title)
{
    const WindowSystem::WindowId front = windows.foregroundWindow();
    if (front == 0 || front == own)
        return 0;
    const QString text = windows.windowTitle(front).left(254);
    if (text.isEmpty())
        return 0;
    title = text;
    return int(text.size());
}

} // namespace tavrin
