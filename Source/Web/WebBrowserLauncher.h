#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Opens web addresses in the user's web browser. Every address the product
    opens goes through here.

    The address is checked first (WebAddress::isSafeToOpen); on Linux the
    browser opener ("xdg-open") is started directly with the address as its
    only argument, never through a shell, and detached so that it leaves no
    zombie process behind. Elsewhere JUCE's own launcher is used, which hands
    the address to the system without a command line.
*/
class WebBrowserLauncher
{
public:
    /** Opens the address; false when it was refused or no opener could be started. */
    static bool open (const juce::String& address);

    /** Replaces the opener program and its leading arguments (the address is
        appended as the last argument). Empty restores the default.
    */
    static void setOpenerCommandForTesting (const juce::StringArray& command);
};
