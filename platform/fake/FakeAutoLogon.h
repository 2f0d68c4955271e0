#pragma once

#include "platform/AutoLogon.h"

#include <QStringList>

namespace tavrin {

/// An automatic log-on that records each change asked of it, as "on NAME" or "off NAME".
class FakeAutoLogon final : public AutoLogon {
public:
    bool supported() const override { return available; }
    QString ownUser() const override { return user; }
    bool isOn(const QString& name) const override { return !onFor.isEmpty() && onFor == name; }
    ActionResult set(bool on, const QString& name) override
    {
        calls << QStringLiteral("%1 %2").arg(on ? QStringLiteral("on") : QStringLiteral("off"), name);
        if (!refusal.isEmpty())
            return ActionResult::failure(refusal);
        if (on)
            onFor = name;
        else if (onFor == name)
            onFor.clear();
        return ActionResult::success();
    }

    bool available = true;
    QString user = QStringLiteral("tester");
    QString onFor;
    /// Every change fails with this text when it is not empty.
    QString refusal;
    QStringList calls;
};

} // namespace tavrin
