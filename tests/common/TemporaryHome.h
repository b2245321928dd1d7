#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

/**
    Points HOME at a fresh temporary folder for the life of the object, so that
    Documents (the user's presets and packs), the settings file and the shared
    data folder of a test run all lie inside it, and removes the folder again.
    A test main makes one before anything reads HOME and keeps it until JUCE has
    shut down.
*/
class TemporaryHome
{
public:
    /** Makes "<prefix>-XXXXXX" (e.g. "/tmp/kalvor-tests"); check isValid(). */
    explicit TemporaryHome (const std::string& prefix)
        : path (prefix + "-XXXXXX")
    {
        if (::mkdtemp (path.data()) == nullptr)
        {
            path.clear();
            return;
        }

        ::setenv ("HOME", path.c_str(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DOCUMENTS_DIR");
    }

    ~TemporaryHome()
    {
        if (isValid())
            juce::File (path).deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    bool isValid() const             { return ! path.empty(); }
    juce::File getFolder() const     { return juce::File (path); }

    /** Tests only ever talk to their own servers on 127.0.0.1: never through a proxy. */
    static void bypassProxies()
    {
        ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    }

private:
    std::string path;
};
