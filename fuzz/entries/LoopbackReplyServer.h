#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

/**
    A server on 127.0.0.1 that answers every connection with the same raw bytes: it
    reads the request up to its blank line, writes the reply as it is, ends its side of
    the connection and waits for the client to close. Lets a test or a fuzzer hand any
    bytes to the fetch code as a reply.
*/
class LoopbackReplyServer
{
public:
    LoopbackReplyServer();
    ~LoopbackReplyServer();

    LoopbackReplyServer (const LoopbackReplyServer&) = delete;
    LoopbackReplyServer& operator= (const LoopbackReplyServer&) = delete;

    /** The port it listens on; 0 when it could not start. */
    int getPort() const noexcept    { return port; }

    /** The bytes every later connection is answered with. */
    void setReply (std::string bytes);

private:
    void serve();
    void answer (int connection);

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::mutex replyLock;
    std::string reply;
    std::thread thread;
};
