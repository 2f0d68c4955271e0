#pragma once

#include "platform/Sound.h"

#include <QString>

#include <memory>

namespace tavrin {

/// Sound through the GStreamer module next to the executable (installed: in lib/tavrin under
/// the same prefix), loaded on the first sound (or
/// the first prepare()): a run that plays nothing never maps GStreamer and its libraries.
class LoadedSound final : public SoundOutput {
public:
    /// \a folder holds the module; empty for the executable's own folder.
    explicit LoadedSound(QString folder = QString());
    ~LoadedSound() override;
    LoadedSound(const LoadedSound&) = delete;
    LoadedSound& operator=(const LoadedSound&) = delete;

    std::optional<SoundError> play(const QString& alias, const QString& path) override;
    void close(const QString& alias) override;
    State state(const QString& alias) const override;
    void tone(int hz, int ms) override;
    void prepare() override;

    /// The module's file name, as the build writes it.
    static QString moduleFileName();

private:
    /// The loaded output, or null when the module is missing or broken (said once in the log).
    SoundOutput* output();

    QString m_folder;
    bool m_tried = false;
    QString m_loadError;
    std::unique_ptr<SoundOutput> m_output;
};

} // namespace tavrin
