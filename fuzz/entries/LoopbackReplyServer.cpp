#include "LoopbackReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackReplyServer::LoopbackReplyServer()
{
    listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

    // On any failure port stays 0, which getPort reports as not started, and no thread is made, so
    // the destructor has nothing to join.
    if (listener < 0)
        return;

    const int yes = 1;
    ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // With port 0 the system chooses a free port, and getsockname then reads the chosen one back
    // into address.
    address.sin_port = 0;
    socklen_t length = sizeof (address);

    if (::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
         || ::listen (listener, 16) != 0
         || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        ::close (listener);
        listener = -1;
        return;
    }

    port = ntohs (address.sin_port);
    thread = std::thread ([this] { serve(); });
}

LoopbackReplyServer::~LoopbackReplyServer()
{
    // serve sees this within one 50 ms poll once answer returns, so the join can also wait out a
    // connection still being answered.
    stopping = true;

    if (thread.joinable())
        thread.join();

    if (listener >= 0)
        ::close (listener);
}

void LoopbackReplyServer::setReply (std::string bytes)
{
    const std::lock_guard<std::mutex> lock (replyLock);
    reply = std::move (bytes);
}

void LoopbackReplyServer::serve()
{
    while (! stopping)
    {
        // Woken every 50 ms to notice the end.
        pollfd waiting { listener, POLLIN, 0 };

        if (::poll (&waiting, 1, 50) <= 0)
            continue;

        const auto connection = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

        if (connection >= 0)
        {
            answer (connection);
            ::close (connection);
        }
    }
}

void LoopbackReplyServer::answer (int connection)
{
    // The request is read up to its blank line (or for at most a second).
    std::string request;
    char buffer[4096];

    // The loop also stops after 65536 bytes without a blank line, and the reply is then sent
    // anyway.
    while (request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536)
    {
        pollfd waiting { connection, POLLIN, 0 };

        if (::poll (&waiting, 1, 1000) <= 0)
            return;

        const auto numRead = ::recv (connection, buffer, sizeof (buffer), 0);

        if (numRead <= 0)
            return;

        request.append (buffer, (size_t) numRead);
    }

    std::string bytes;

    {
        const std::lock_guard<std::mutex> lock (replyLock);
        bytes = reply;
    }

    for (size_t sent = 0; sent < bytes.size();)
    {
        const auto numSent = ::send (connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);

        if (numSent <= 0)
            return;

        sent += (size_t) numSent;
    }

    // The client closes first, so the closed connection waits out its time on the client's
    // side, where a loopback port may be taken again at once.
    ::shutdown (connection, SHUT_WR);

    for (;;)
    {
        pollfd waiting { connection, POLLIN, 0 };

        if (::poll (&waiting, 1, 2000) <= 0 || ::recv (connection, buffer, sizeof (buffer), 0) <= 0)
            return;
    }
}
