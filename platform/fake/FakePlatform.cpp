/*
 * Logs each machine action in calls and fails it with whatever text refuse() stored for it.
 */
#include "platform/fake/FakePlatform.h"

namespace tavrin {

ActionResult FakeMachine::record(const QString& action)
{
    calls << action;
    if (const auto it = m_refused.constFind(action); it != m_refused.cend())
        return ActionResult::failure(*it);
    return ActionResult::success();
}

} // namespace tavrin
