#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The web addresses the editor links to: the product's web site (the header's
    web-site button and the about panel's link) and the update page (the update
    indicator; the product code is appended to it).

    They are the web service's build settings (KALVOR_WEBSITE_ADDRESS,
    KALVOR_UPDATE_ADDRESS; WebServiceConfig, where tests override them). The
    defaults lie in the reserved ".invalid" domain, which the web browser
    launcher refuses, so a build without real addresses opens nothing. Every
    address is opened through WebBrowserLauncher only.
*/
struct ProductWebLinks
{
    juce::String websiteAddress;
    juce::String updateAddressPrefix;

    /** The addresses in use (WebServiceConfig::getAddresses()). */
    static ProductWebLinks get();

    /** The link text of the about panel and the name of the header's web-site button. */
    static constexpr const char* websiteName = "kalvor.com";

    /** The text of the header's update indicator. */
    static constexpr const char* updateText = "UPDATE AVAILABLE";

    /** Put before the version number on the about panel. */
    static constexpr const char* versionPrefix = "Version ";
};
