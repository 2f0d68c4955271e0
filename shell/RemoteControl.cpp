#include "shell/RemoteControl.h"

#include "core/StringTable.h"
#include "shell/Application.h"
#include "shell/CommandLine.h"
#include "shell/CommandRunner.h"
#include "shell/WindowFactory.h"
#include "timing/MainWindowModel.h"
#include "timing/PromptModel.h"
#include "timing/TimingRun.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tavrin {

RemoteControl::RemoteControl(Application& program, InstanceLink& link,
                             std::function<void(QStringList*)> capture, std::chrono::milliseconds holdLimit,
                             QObject* parent)
    : QObject(parent), m_program(program), m_link(link), m_capture(std::move(capture)), m_holdLimit(holdLimit)
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &RemoteControl::sendReport);
    connect(&program.run(), &TimingRun::changed, this, &RemoteControl::runChanged);
    connect(&program.run(), &TimingRun::statusChanged, this, &RemoteControl::runChanged);
}

bool RemoteControl::passwordOn() const
{
    return m_program.options().flag(OptOpenPassword) || m_program.passwords().hasLoginMarker();
}

QString RemoteControl::refusal() const
{
    if (!m_ready)
        return LoadResText(Text::ControlStarting);
    if (passwordOn())
        return LoadResText(Text::ControlPasswordOn);
    if (waitingForUser())
        return LoadResText(Text::ControlWindowOpen);
    return {};
}

bool RemoteControl::waitingForUser() const
{
    return m_activating || m_program.windows().ModalOpen();
}

RunReport RemoteControl::status()
{
    const TimingRun& run = m_program.run();
    RunReport report;
    report.active = run.isActive();
    report.method = MainWindowModel::comboText(MainWindowModel::CboMethod, m_program.model().method());
    if (report.active) {
        report.remaining = run.remainingSeconds().value_or(-1);
        report.elapsed = run.elapsedSeconds();
    }
    report.tasks = PromptModel::orderedTaskNames(m_program.model().selection());
    return report;
}

QString RemoteControl::start(const QString& commandLine)
{
    if (QString refused = refusal(); !refused.isEmpty())
        return refused;
    const Command command = parseCommandLine(commandLine);
    if (command.kind == Command::Kind::None)
        return LoadResText(Text::ControlUnknownCommand).arg(commandLine.trimmed());
    if (command.kind == Command::Kind::Postpone) {
        const QString problem = checkCommandFields(command, commandLine);
        return problem.isEmpty() ? postpone(command.fields.value(0).toLongLong() * 60) : problem;
    }
    const bool starts = command.kind == Command::Kind::Start || command.kind == Command::Kind::StartMethod;
    if (starts && m_program.run().isActive())
        return LoadResText(Text::ControlRunActive);
    if (command.kind == Command::Kind::RunTaskNow) {
        // Through the prompt, which waits for the user: the caller has its answer first.
        QTimer::singleShot(0, this, [this, command, commandLine] {
            if (refusal().isEmpty())
                m_program.commands().applyCommand(command, commandLine);
        });
        return {};
    }
    // What would have been a message box comes back to the caller instead; a question is
    // answered No, so nothing is started that the user was to confirm.
    QStringList said;
    m_capture(&said);
    m_program.commands().applyCommand(command, commandLine);
    m_capture(nullptr);
    if (starts && !m_program.run().isActive() && said.isEmpty())
        said << LoadResText(Text::ControlNotStarted);
    if (starts && m_program.run().isActive())
        return {};
    return said.join(u'\n');
}

QString RemoteControl::cancel()
{
    if (QString refused = refusal(); !refused.isEmpty())
        return refused;
    if (!m_program.run().isActive())
        return LoadResText(Text::ControlNoRun);
    m_program.pressCancel();
    return {};
}

QString RemoteControl::runTaskNow(const QString& task)
{
    if (QString refused = refusal(); !refused.isEmpty())
        return refused;
    const Command command = parseCommandLine(task);
    if (command.kind != Command::Kind::RunTaskNow)
        return LoadResText(Text::ControlUnknownTask).arg(task.trimmed());
    return start(task);
}

QString RemoteControl::postpone(qint64 seconds)
{
    if (QString refused = refusal(); !refused.isEmpty())
        return refused;
    return m_program.run().postpone(seconds);
}

void RemoteControl::setReady()
{
    m_ready = true;
    // Made while the login was asked: the password just given covers them.
    for (Held& held : std::exchange(m_held, {})) {
        queueActivation({held.commandLine, false});
        held.answer({});
    }
}

void RemoteControl::activate(const QString& commandLine, Answer answer)
{
    if (m_ready) {
        answer(takeActivation(commandLine));
        return;
    }
    // Still starting, perhaps at the login: the start waits for it rather than being lost.
    const quint64 id = ++m_heldCount;
    m_held.push_back({id, commandLine, std::move(answer)});
    QTimer::singleShot(m_holdLimit, this, [this, id] { giveUpHeld(id); });
}

void RemoteControl::giveUpHeld(quint64 id)
{
    const auto held = std::find_if(m_held.begin(), m_held.end(), [id](const Held& h) { return h.id == id; });
    if (held == m_held.end())
        return;
    const Answer answer = std::move(held->answer);
    m_held.erase(held);
    answer(LoadResText(Text::ControlStartTimedOut));
}

QString RemoteControl::takeActivation(const QString& commandLine)
{
    if (waitingForUser()) {
        if (!commandLine.trimmed().isEmpty())
            return LoadResText(Text::ControlWindowOpen);
        // The start is the user looking for the program: the window that waits is what to show.
        m_program.windows().raiseModalWindow();
        return {};
    }
    queueActivation({commandLine, true});
    return {};
}

void RemoteControl::queueActivation(const Activation& activation)
{
    m_activations.push_back(activation);
    if (m_activating)
        return; // the running turn takes it
    m_activating = true;
    // The caller has its answer before anything here waits for the user.
    QTimer::singleShot(0, this, &RemoteControl::runActivations);
}

void RemoteControl::runActivations()
{
    // The second start is the user's own: with the open-program password on, the password is
    // asked here, as that start would have asked it, before anything is done.
    while (!m_activations.empty()) {
        const Activation next = m_activations.front();
        m_activations.pop_front();
        if (m_program.isUnloaded() || (next.askPassword && passwordOn() && askPassword && !askPassword()))
            continue;
        if (next.commandLine.trimmed().isEmpty()) {
            if (showMainWindow)
                showMainWindow();
        } else if (applyCommandLine) {
            applyCommandLine(next.commandLine);
        }
    }
    m_activating = false;
}

void RemoteControl::runChanged()
{
    const RunReport now = status();
    if (!now.active) {
        if (!m_sent.active)
            return;
        m_pending.stop();
        sendReport();
        return;
    }
    if (m_pending.isActive() || followsFromSent(now))
        return;
    if (!m_sinceSent.isValid() || m_sinceSent.elapsed() >= 1000)
        sendReport();
    else
        m_pending.start(int(1000 - m_sinceSent.elapsed()));
}

bool RemoteControl::followsFromSent(const RunReport& now) const
{
    if (now.active != m_sent.active || now.method != m_sent.method || now.tasks != m_sent.tasks)
        return false;
    const qint64 passed = (m_program.clock().uptimeMs() - m_sentAtMs + 500) / 1000;
    // A second's leeway: the run's tick and the listener's clock need not turn together.
    const auto near = [](qint64 a, qint64 b) { return std::abs(a - b) <= 1; };
    const bool remainingFollows =
        (now.remaining < 0) == (m_sent.remaining < 0) &&
        (now.remaining < 0 || near(now.remaining, std::max<qint64>(0, m_sent.remaining - passed)));
    return remainingFollows && near(now.elapsed, m_sent.elapsed + passed);
}

void RemoteControl::sendReport()
{
    m_sent = status();
    m_sentAtMs = m_program.clock().uptimeMs();
    m_sinceSent.start();
    m_link.reportChanged(m_sent);
}

} // namespace tavrin
