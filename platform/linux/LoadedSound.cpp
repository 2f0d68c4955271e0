/*
 * Loads the GStreamer sound module when a sound is first needed and forwards the sound calls to
 * the output it creates. output() tries the load only once and keeps either the output or the
 * loader's error. play() turns a missing module into a device error. tone() and prepare() trigger
 * the load, while close() and state() never load it and behave as if nothing were open.
 */
#include "platform/linux/LoadedSound.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace tavrin {

namespace {

using MakeSound = SoundOutput* (*)();

} // namespace

LoadedSound::LoadedSound(QString folder) : m_folder(std::move(folder)) {}

// The module stays mapped to the end: its code runs on GStreamer's threads until then.
LoadedSound::~LoadedSound() = default;

QString LoadedSound::moduleFileName()
{
    return QStringLiteral("tavrin-gstsound.so");
}

SoundOutput* LoadedSound::output()
{
    if (m_tried)
        return m_output.get();
    m_tried = true;
    // A folder passed in is used as it is. Only without one is the installed location tried, and
    // only when the module is not beside the executable.
    QString path =
        (m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder) + u'/' + moduleFileName();
    // Installed, the module lies in the program's own folder under lib/ rather than beside it.
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/" TAVRIN_MODULE_FROM_BINDIR "/") + moduleFileName();
    if (m_folder.isEmpty() && !QFileInfo::exists(path) && QFileInfo::exists(installed))
        path = installed;
    // Destroying this QLibrary at the end of the function does not unload the module, so the
    // output made from it stays usable.
    QLibrary module(path);
    const auto make = reinterpret_cast<MakeSound>(module.resolve("tavrinMakeSound"));
    if (!make) {
        m_loadError = module.errorString();
        qCWarning(lcSound) << "no sound: the GStreamer module did not load:" << m_loadError;
        return nullptr;
    }
    m_output.reset(make());
    // Failures that the module reports later are passed on through this object's own failure
    // handler.
    m_output->setFailureHandler(
        [this](const QString& alias, const SoundError& error) { reportFailure(alias, error); });
    return m_output.get();
}

std::optional<SoundError> LoadedSound::play(const QString& alias, const QString& path)
{
    if (SoundOutput* sound = output())
        return sound->play(alias, path);
    return SoundError{SoundError::Kind::Device, m_loadError};
}

void LoadedSound::close(const QString& alias)
{
    if (m_output)
        m_output->close(alias);
}

SoundOutput::State LoadedSound::state(const QString& alias) const
{
    return m_output ? m_output->state(alias) : State::Closed;
}

void LoadedSound::tone(int hz, int ms)
{
    // Tones with zero or negative values are dropped before they could load the module.
    if (hz <= 0 || ms <= 0)
        return;
    if (SoundOutput* sound = output())
        sound->tone(hz, ms);
}

void LoadedSound::prepare()
{
    if (SoundOutput* sound = output())
        sound->prepare();
}

} // namespace tavrin
