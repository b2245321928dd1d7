/*
 * Supplies the defaults every design inherits: no rules, switches, images or categories, a null
 * logo, 60 updates per second and no preset packs. collectHeaderParts and setHeader are the two
 * steps through which the editor builds the header and hands it back.
 */
#include "PluginDesign.h"

PluginDesign::PluginDesign (int baseWidth, int baseHeight, float minScale, float maxScale)
    : width (baseWidth), height (baseHeight), minimumScale (minScale), maximumScale (maxScale)
{
}

PluginDesign::~PluginDesign() = default;

std::vector<ControlEnableRule*> PluginDesign::getEnableRules()    { return {}; }
std::vector<ControlGroupSwitch*> PluginDesign::getGroupSwitches() { return {}; }

juce::Colour PluginDesign::getBackgroundColour (const std::string& name)
{
    // The comparison is exact and case-sensitive, so "none" gets the light colour.
    return name == "None" ? juce::Colour (0xff1d1d1d) : juce::Colour (0xffeee2df);
}

int PluginDesign::getFrameRate()                        { return 60; }
juce::Image PluginDesign::getLogoImage()                { return {}; }
juce::Image PluginDesign::getAboutImage()               { return {}; }
juce::XmlElement* PluginDesign::getLogoSvg()            { return nullptr; }
std::vector<juce::String> PluginDesign::getCategories() { return {}; }
bool PluginDesign::hasPresetPacks()                     { return false; }

PluginDesign::HeaderParts PluginDesign::collectHeaderParts()
{
    // Pages and elements are stored before the header getters run, so overrides of those getters
    // can already read them.
    pages = getPages();
    elements = getElements();

    HeaderParts parts;
    parts.hasPresetPacks = hasPresetPacks();
    parts.categories = getCategories();
    parts.aboutImage = getAboutImage();
    parts.logoImage = getLogoImage();
    parts.logoSvg = getLogoSvg();
    return parts;
}

void PluginDesign::setHeader (std::unique_ptr<juce::Component> newHeader)
{
    header = std::move (newHeader);
}

int PluginDesign::timerIntervalFor (int frameRate) noexcept
{
    // Integer division: 60 gives 16 ms and 30 gives 33 ms, and any rate above 1000 also gives 0.
    return frameRate < 1 ? 0 : 1000 / frameRate;
}
