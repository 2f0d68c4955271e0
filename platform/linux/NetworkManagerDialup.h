#pragma once

#include "platform/Dialup.h"

namespace tavrin {

/// Hangs up dial-up style connections through NetworkManager on the system bus.
class NetworkManagerDialup final : public Dialup {
public:
    int hangUpAll() override;
};

} // namespace tavrin
