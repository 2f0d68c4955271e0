#pragma once

#include "timesync/ClassDuiShi.h"

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace tavrin::test {

/// A Time Protocol server on the loopback interface that answers every connection with
/// fixed bytes and closes it, or keeps it open without a word when told to stay silent.
class LoopbackTimeServer final : public QTcpServer {
public:
    explicit LoopbackTimeServer(QByteArray answer, bool silent = false)
        : m_answer(std::move(answer)), m_silent(silent)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* peer = nextPendingConnection()) {
                ++connections;
                if (m_silent)
                    continue;
                peer->write(m_answer);
                peer->disconnectFromHost();
                connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }

    int connections = 0;

private:
    QByteArray m_answer;
    bool m_silent;
};

/// The Time Protocol answer for \a utc.
inline QByteArray answerAt(const QDateTime& utc)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(utc.toSecsSinceEpoch() + 2208988800LL), bytes.data());
    return bytes;
}

/// A time the clock may be set to: a month after the program was built, to the second.
inline QDateTime plausibleTime()
{
    return ClassDuiShi::earliestClock().addDays(30).addSecs(45296);
}

} // namespace tavrin::test
