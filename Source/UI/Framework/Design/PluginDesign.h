#pragma once

#include "ControlEnableRule.h"
#include "ControlGroupSwitch.h"
#include "DesignElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

class Page;

/**
    Everything product-specific about the editor window: base size and resize
    limits, the design elements, the pages and sections, control rules and
    group switches, preset categories, header artwork and the refresh rate.

    A design is built on the message thread when the editor is created and
    lives exactly as long as the editor. The concrete design owns its pages,
    sections and logo; the editor deletes the rules and switches it got from
    getEnableRules and getGroupSwitches, then the design.

    Names used elsewhere for the same members: width/height are also called
    baseWidth/baseHeight, minimumScale/maximumScale minScale/maxScale,
    getAboutImage getAboutLogoImage, and hasPresetPacks showPackInfo.
*/
class PluginDesign
{
public:
    PluginDesign (int baseWidth, int baseHeight, float minScale, float maxScale);
    virtual ~PluginDesign();

    //==============================================================================
    virtual std::vector<ControlEnableRule*> getEnableRules();
    virtual std::vector<ControlGroupSwitch*> getGroupSwitches();
    /** "None" (exactly) gives 0xff1d1d1d; every other name 0xffeee2df. */
    virtual juce::Colour getBackgroundColour (const std::string& name);
    /** Editor updates per second (60). */
    virtual int getFrameRate();
    virtual std::vector<Page*> getPages() = 0;
    virtual DesignElementList getElements() = 0;
    virtual juce::Image getLogoImage();
    virtual juce::Image getAboutImage();
    /** The header logo (owned by the design), or null. */
    virtual juce::XmlElement* getLogoSvg();
    virtual std::vector<juce::String> getCategories();
    virtual bool hasPresetPacks();

    //==============================================================================
    /** What the header is built from. */
    struct HeaderParts
    {
        bool hasPresetPacks = false;
        std::vector<juce::String> categories;
        juce::Image aboutImage;
        juce::Image logoImage;
        juce::XmlElement* logoSvg = nullptr;
    };

    /** The first half of header creation (called once by the editor): stores
        getPages into pages and getElements into elements, then calls
        hasPresetPacks, getCategories, getAboutImage, getLogoImage and getLogoSvg in
        this order. The editor builds its PluginHeader from the parts and the
        product name and hands it to setHeader. */
    HeaderParts collectHeaderParts();

    /** Takes ownership of the header, deleting one stored before. */
    void setHeader (std::unique_ptr<juce::Component> newHeader);

    /** Editor timer interval in milliseconds (1000 / frame rate), or 0 for none (rate below 1). */
    static int timerIntervalFor (int frameRate) noexcept;

    //==============================================================================
    /** The pages from getPages (not owned: the concrete design owns them). */
    std::vector<Page*> pages;
    /** The elements from getElements; the editor reads and updates them here. */
    DesignElementList elements;
    /** The editor's header (a PluginHeader), held through its Component base; owned. */
    std::unique_ptr<juce::Component> header;
    const int width;
    const int height;
    const float minimumScale;
    const float maximumScale;

private:
    JUCE_DECLARE_NON_COPYABLE (PluginDesign)
};
