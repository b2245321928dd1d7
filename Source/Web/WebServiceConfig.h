#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The addresses of the maker's web service and of the pages the editor links to.

    They are build settings (see cmake/KalvorProduct.cmake). Tests point the
    code at a local server, or the links at pages of their own, through
    setAddressesForTesting(); nothing read from outside the program can change them.
*/
struct WebServiceAddresses
{
    juce::String versionAddress;      ///< answers with the latest version text
    juce::String messageAddress;      ///< answers with the message text
    juce::String queryParameterName;  ///< carries the product code in both requests
    juce::String packDownloadPrefix;  ///< put before a pack's package address
    juce::String websiteAddress;      ///< the product's web page
    juce::String updateAddressPrefix; ///< the update page; the product code is appended
};

//==============================================================================
class WebServiceConfig
{
public:
    /** The addresses in use: the test override when one is set, else the build settings. */
    static WebServiceAddresses getAddresses();

    /** The addresses the product was built with. */
    static WebServiceAddresses getBuildAddresses();

    /** Replaces the build addresses until clearTestOverride(); also lets the
        product accept plain-HTTP loopback links (a local test server).
    */
    static void setAddressesForTesting (const WebServiceAddresses& addresses);
    static void clearTestOverride();

    /** True while a test override is set. */
    static bool isTestOverrideActive();
};
