#pragma once

#include <QString>

namespace tavrin {

/// What the system answered to a request: success, or the system's own error text.
struct ActionResult {
    bool ok = true;
    QString error;

    static ActionResult success() { return {}; }
    static ActionResult failure(QString text) { return {false, std::move(text)}; }
};

} // namespace tavrin
