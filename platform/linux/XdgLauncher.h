#pragma once

#include "platform/Launcher.h"

namespace tavrin {

/// Opens files with xdg-open in the file's folder, in a session of its own, and listens
/// for its exit status for a few seconds.
class XdgLauncher final : public Launcher {
public:
    void openFile(const QString& path, const QString& folder, std::function<void(OpenResult)> done) override;
    void openLink(const QString& link, const QString& folder, std::function<void(OpenResult)> done) override;

    /// The opener's program ("xdg-open"); tests put a stand-in here.
    QString opener = QStringLiteral("xdg-open");
    /// How long an opener may run before it counts as having handed the file on.
    int answerWithinMs = 5000;

private:
    /// Starts the opener on \a target, which it must not take for an option.
    void start(const QString& target, const QString& folder, std::function<void(OpenResult)> done);
};

} // namespace tavrin
