#pragma once

#include "platform/InstanceLink.h"

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavrin {

/// The object behind the control interface's generated adaptor: answers each call from the
/// program's requests, only to callers of the user's own account.
class DBusControlObject final : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit DBusControlObject(ControlRequests& requests, QObject* parent = nullptr);

    bool Status(QString& method, qlonglong& remaining, qlonglong& elapsed, QStringList& tasks);
    void Start(const QString& commandLine);
    void Cancel();
    void RunTaskNow(const QString& task);
    void Postpone(uint seconds);
    void Activate(const QString& commandLine);

    void report(const RunReport& report);

signals:
    void StatusChanged(bool active, const QString& method, qlonglong remaining, qlonglong elapsed,
                       const QStringList& tasks);

private:
    /// False, with an error sent back, for a caller of another account.
    bool fromOwnAccount();
    /// Sends \a refusal back as the call's error; nothing when it is empty.
    void answer(const QString& refusal);

    ControlRequests& m_requests;
};

/// The session bus: the program's well-known name makes one instance per session, and its
/// object carries the control interface.
class DBusInstanceLink final : public InstanceLink {
public:
    DBusInstanceLink();
    ~DBusInstanceLink() override;

    static const QString ServiceName;
    static const QString ObjectPath;
    static const QString Interface;

    Claim claim() override;
    ActionResult handOver(const QString& commandLine) override;
    void serve(ControlRequests& requests) override;
    void reportChanged(const RunReport& report) override;

private:
    std::unique_ptr<DBusControlObject> m_object;
};

} // namespace tavrin
