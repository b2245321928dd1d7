#include "WebBrowserLauncher.h"
#include "SafeText.h"
#include "WebAddress.h"

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

#include <cstdlib>
#include <vector>

namespace
{
    struct OpenerCommand
    {
        juce::CriticalSection lock;
        juce::StringArray command;
    };

    OpenerCommand& getOpenerCommand()
    {
        static OpenerCommand opener;
        return opener;
    }

   #if JUCE_LINUX || JUCE_BSD
    /** The program's full path: as given when it holds a separator, else the first
        executable of that name on the search path; empty when there is none.
    */
    juce::String findProgram (const juce::String& program)
    {
        if (program.containsChar ('/'))
            return access (program.toRawUTF8(), X_OK) == 0 ? program : juce::String();

        // The environment is outside bytes too: a search path that is not valid text is not used.
        const juce::String defaultSearchPath ("/usr/local/bin:/usr/bin:/bin");
        const auto* rawSearchPath = ::getenv ("PATH");
        const auto searchPath = rawSearchPath == nullptr ? defaultSearchPath
                                                         : SafeText::fromCString (rawSearchPath).value_or (defaultSearchPath);

        for (auto& folder : juce::StringArray::fromTokens (searchPath, ":", {}))
        {
            if (folder.isEmpty() || ! folder.startsWithChar ('/'))
                continue;

            const auto candidate = folder + "/" + program;

            if (access (candidate.toRawUTF8(), X_OK) == 0 && ! juce::File (candidate).isDirectory())
                return candidate;
        }

        return {};
    }

    /** Starts the program with the arguments, without a shell; the program is
        detached (double fork), so nothing has to wait for it.
    */
    bool startDetached (const juce::StringArray& arguments)
    {
        // Everything the children need is prepared before fork: after it, only
        // async-signal-safe calls are made.
        const auto program = findProgram (arguments[0]);

        if (program.isEmpty())
            return false;

        std::vector<std::string> storage { program.toStdString() };

        for (int i = 1; i < arguments.size(); ++i)
            storage.push_back (arguments[i].toStdString());

        std::vector<char*> argv;

        for (auto& argument : storage)
            argv.push_back (argument.data());

        argv.push_back (nullptr);

        const auto child = fork();

        if (child < 0)
            return false;

        if (child == 0)
        {
            const auto grandChild = fork();

            if (grandChild == 0)
            {
                setsid();

                const auto devNull = open ("/dev/null", O_RDWR);

                if (devNull >= 0)
                {
                    dup2 (devNull, STDIN_FILENO);
                    dup2 (devNull, STDOUT_FILENO);
                    dup2 (devNull, STDERR_FILENO);
                }

               #if defined (__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
                closefrom (STDERR_FILENO + 1);
               #else
                const auto maxDescriptors = (int) sysconf (_SC_OPEN_MAX);

                for (int fd = STDERR_FILENO + 1; fd < (maxDescriptors > 0 ? maxDescriptors : 1024); ++fd)
                    close (fd);
               #endif

                execv (argv[0], argv.data());
                _exit (127);
            }

            _exit (grandChild < 0 ? 1 : 0);
        }

        int status = 0;

        while (waitpid (child, &status, 0) < 0 && errno == EINTR)
        {}

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
   #endif
}

bool WebBrowserLauncher::open (const juce::String& address)
{
    if (! WebAddress::isSafeToOpen (address))
        return false;

   #if JUCE_LINUX || JUCE_BSD
    juce::StringArray command;

    {
        auto& opener = getOpenerCommand();
        const juce::ScopedLock sl (opener.lock);
        command = opener.command;
    }

    if (command.isEmpty())
        command.add ("xdg-open");

    command.add (address);
    return startDetached (command);
   #else
    return juce::URL (address).launchInDefaultBrowser();
   #endif
}

void WebBrowserLauncher::setOpenerCommandForTesting (const juce::StringArray& command)
{
    auto& opener = getOpenerCommand();
    const juce::ScopedLock sl (opener.lock);
    opener.command = command;
}
