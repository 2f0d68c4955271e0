#pragma once

#include "platform/Windows.h"

namespace tavrin {

/// Ends processes with SIGKILL, which they cannot catch.
class LinuxProcessControl final : public ProcessControl {
public:
    bool terminate(qint64 pid) override;
};

} // namespace tavrin
