#include "FuzzSupport.h"
#include "FuzzEntries.h"

#include "PresetFolders.h"
#include "SafeFolder.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
    std::vector<std::shared_ptr<void>>& keptObjects()
    {
        static std::vector<std::shared_ptr<void>> objects;
        return objects;
    }
}

void FuzzSupport::keepUntilShutDown (std::shared_ptr<void> object)
{
    keptObjects().push_back (std::move (object));
}

void FuzzEntries::shutDown()
{
    keptObjects().clear();
}

juce::File FuzzSupport::scratchFolder()
{
    static const auto folder = []
    {
        const auto f = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                           .getChildFile ("fuzz-scratch-" + juce::String ((int) ::getpid()));
        f.createDirectory();
        return f;
    }();

    return folder;
}

bool FuzzSupport::writeRawFile (const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);

    if (! out)
        return false;

    out.write (static_cast<const char*> (data), (std::streamsize) size);
    return (bool) out;
}

bool FuzzSupport::resetFolder (const juce::File& folder)
{
    return SafeFolder::removeRecursively (folder) && folder.createDirectory().wasOk();
}

void FuzzEntries::initialiseProcess()
{
    // A private HOME: the user's presets, packs and settings of the runs lie in it. It is
    // left behind on purpose (a fuzzer ends the process at any moment) and lies in /tmp.
    static std::string home = "/tmp/kalvor-fuzz-XXXXXX";

    if (::mkdtemp (home.data()) == nullptr)
        std::abort();

    ::setenv ("HOME", home.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    // JUCE stays initialised for the life of the process and is never shut down: a fuzzer
    // ends the process through exit(), when JUCE's own statics may already be gone.
    juce::initialiseJuce_GUI();
    PresetFolders::setSharedDataBase (juce::File (home).getChildFile ("machine-data"));
}
