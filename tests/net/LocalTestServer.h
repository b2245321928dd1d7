#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Runs tests/net/test_server.py on 127.0.0.1 for the lifetime of the object. */
class LocalTestServer
{
public:
    /** Serves files from the folder (for the /file routes). */
    explicit LocalTestServer (const juce::File& fileRoot);
    ~LocalTestServer();

    bool isRunning() const noexcept     { return port > 0; }

    /** "http://127.0.0.1:<port>" followed by the path. */
    juce::String address (const juce::String& path) const;

    /** An address on a port where nothing listens. */
    juce::String refusedAddress (const juce::String& path) const;

    /** "/text/<reply>": an address that answers with the reply (every byte but
        letters and digits percent-encoded). */
    juce::String textAddress (const juce::String& reply) const;

    /** The request paths the server saw, in order. */
    juce::StringArray requests() const;

    /** Waits (bounded) until the server has logged at least n requests. */
    bool waitForRequests (int n) const;

    static juce::File getTestSourceFolder();

    /** Runs make_archives.py into the folder; true when it succeeded. */
    static bool makeArchives (const juce::File& folder);

private:
    juce::TemporaryFile logFile, portFile;
    juce::ChildProcess process;
    int port = 0, refusedPort = 0;
};

//==============================================================================
/** One server and one folder of test archives for the whole test run. */
struct NetTestEnvironment
{
    static LocalTestServer& server();

    /** The archives of make_archives.py; the server's /file routes serve them. */
    static juce::File archives();

    /** A new empty folder below the run's temporary folder. */
    static juce::File makeTemporaryFolder();

    /** Stops the server and removes the folders (done once after the last test). */
    static void shutDown();
};

//==============================================================================
/** Polls the condition every 10 ms until it holds or a generous bound passes. */
bool waitUntil (const std::function<bool()>& condition, int maxMs = 20000);
