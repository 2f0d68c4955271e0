#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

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

} // namespace tavrin::test
