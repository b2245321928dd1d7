#include "LocalTestServer.h"

#include <gtest/gtest.h>

LocalTestServer::LocalTestServer (const juce::File& fileRoot)
{
    // Starting from an empty log means requests() lists only this server's traffic.
    logFile.getFile().replaceWithText ({});

    // -I and -S run Python isolated from environment variables and the user's site packages.
    const juce::StringArray command { KALVOR_PYTHON, "-I", "-S",
                                      getTestSourceFolder().getChildFile ("test_server.py").getFullPathName(),
                                      fileRoot.getFullPathName(),
                                      logFile.getFile().getFullPathName(),
                                      portFile.getFile().getFullPathName() };

    if (! process.start (command, 0))
        return;

    // Polls until the script has written both port numbers, space or newline separated; the first
    // is the listening port, the second the refused one.
    waitUntil ([this]
    {
        const auto tokens = juce::StringArray::fromTokens (portFile.getFile().loadFileAsString(), " \n", {});

        if (tokens.size() < 2)
            return false;

        port = tokens[0].getIntValue();
        refusedPort = tokens[1].getIntValue();
        return true;
    });
}

LocalTestServer::~LocalTestServer()
{
    process.kill();
    process.waitForProcessToFinish (5000);
}

juce::String LocalTestServer::address (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

juce::String LocalTestServer::refusedAddress (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (refusedPort) + path;
}

juce::String LocalTestServer::textAddress (const juce::String& reply) const
{
    juce::String encoded;

    // Percent-encodes every byte except ASCII letters and digits, so "1.3.0" becomes "1%2E3%2E0".
    for (auto* p = reply.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = (unsigned char) *p;

        if (juce::CharacterFunctions::isLetterOrDigit ((char) byte) && byte < 0x80)
            encoded << (char) byte;
        else
            encoded << "%" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }

    return address ("/text/" + encoded);
}

juce::StringArray LocalTestServer::requests() const
{
    juce::StringArray lines;
    lines.addLines (logFile.getFile().loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

bool LocalTestServer::waitForRequests (int n) const
{
    return waitUntil ([this, n] { return requests().size() >= n; });
}

juce::File LocalTestServer::getTestSourceFolder()
{
    return juce::File (KALVOR_NET_TEST_DIR);
}

bool LocalTestServer::makeArchives (const juce::File& folder)
{
    juce::ChildProcess maker;

    if (! maker.start (juce::StringArray { KALVOR_PYTHON, "-I", "-S",
                                           getTestSourceFolder().getChildFile ("make_archives.py").getFullPathName(),
                                           folder.getFullPathName() }, 0))
        return false;

    // A timeout after 60 s or a non-zero exit code both count as failure.
    return maker.waitForProcessToFinish (60000) && maker.getExitCode() == 0;
}

bool waitUntil (const std::function<bool()>& condition, int maxMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;

    // Checks the condition first and then every 10 ms, returning true as soon as it holds and
    // false once maxMs has passed.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}

//==============================================================================
namespace
{
    struct SharedState
    {
        SharedState()
        {
            // The server starts even when building the archives failed; `ok` records that result.
            ok = LocalTestServer::makeArchives (root.getFile().getChildFile ("archives"));
            server = std::make_unique<LocalTestServer> (root.getFile().getChildFile ("archives"));
        }

        ~SharedState()
        {
            // Stops the server before its folder is deleted, so the process is gone before its
            // files are removed.
            server.reset();
            root.getFile().deleteRecursively();
        }

        juce::TemporaryFile root;
        bool ok = false;
        std::unique_ptr<LocalTestServer> server;
        int folderCount = 0;
    };

    std::unique_ptr<SharedState>& getSharedState()
    {
        static std::unique_ptr<SharedState> state;

        // Built on first call; after shutDown resets it, a later call would build a new one.
        if (state == nullptr)
            state = std::make_unique<SharedState>();

        return state;
    }
}

LocalTestServer& NetTestEnvironment::server()
{
    return *getSharedState()->server;
}

juce::File NetTestEnvironment::archives()
{
    return getSharedState()->root.getFile().getChildFile ("archives");
}

juce::File NetTestEnvironment::makeTemporaryFolder()
{
    auto& state = getSharedState();
    // Folders are numbered run1, run2 and so on under the shared root.
    auto folder = state->root.getFile().getChildFile ("run" + juce::String (++state->folderCount));
    folder.createDirectory();
    return folder;
}

void NetTestEnvironment::shutDown()
{
    getSharedState().reset();
}

//==============================================================================
namespace
{
    /** Stops the server and removes the archives once every test has run, while JUCE still runs. */
    struct NetTestTearDown : public ::testing::Environment
    {
        void TearDown() override   { NetTestEnvironment::shutDown(); }
    };

    // GoogleTest owns the environment from here on.
    [[maybe_unused]] ::testing::Environment* const netTestTearDown
        = ::testing::AddGlobalTestEnvironment (new NetTestTearDown());
}
