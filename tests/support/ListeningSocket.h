#pragma once
// A TCP port on 127.0.0.1 whose connections the kernel completes and nobody ever answers:
// the peer of the time-out tests.

#include <QtGlobal>

class ListeningSocket {
public:
    ListeningSocket();
    ~ListeningSocket();
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    quint16 Port() const { return FPort; }

    // A port on 127.0.0.1 that nobody listens on (bound once, then released): also the free port
    // a server of the tests is told to listen on.
    static quint16 ClosedPort();
    // Whether something on 127.0.0.1 accepts a connection on the port: a started server is up.
    static bool Accepts(quint16 port);

private:
    int FSocket = -1;
    quint16 FPort = 0;
};
