#pragma once

#include "platform/ProcessControl.h"

namespace tavrin {

/// Ends processes with SIGKILL, which they cannot catch. The process is pinned by a pidfd
/// before its owner and start time are checked, so the signal reaches the process that was
/// checked even if its identifier is reused at that moment.
class LinuxProcessControl final : public ProcessControl {
public:
    bool terminate(qint64 pid, quint64 startTime = 0) override;
    qint64 ownPid() const override;
    quint32 ownUid() const override;
};

} // namespace tavrin
