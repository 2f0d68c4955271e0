#include "platform/linux/LinuxHotkeys.h"

#include "platform/linux/WaylandSession.h"
#include "platform/linux/X11Connection.h"

namespace tavrin {

LinuxHotkeys::LinuxHotkeys() = default;
LinuxHotkeys::~LinuxHotkeys() = default;

GlobalHotkeys& LinuxHotkeys::backend() const
{
    // Chosen on first use, once the application (and with it the display) exists.
    if (!m_backend) {
        // An X client in a Wayland session (XWayland) only sees keys while one of its own
        // windows has the focus: there the portal is the way, when it answers.
        const bool wayland = isWaylandSession();
        std::unique_ptr<PortalHotkeys> portal;
        if (!x11::display() || wayland) {
            portal = std::make_unique<PortalHotkeys>();
            if (!portal->canRegister() && x11::display())
                portal.reset();
        }
        if (portal)
            m_backend = std::move(portal);
        else
            m_backend = std::make_unique<X11Hotkeys>();
        m_backend->setHandler([this](int id) { const_cast<LinuxHotkeys*>(this)->pressed(id); });
    }
    return *m_backend;
}

} // namespace tavrin
