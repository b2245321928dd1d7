/*
 * Tests for PluginDesign, the base that a plugin subclasses to describe its pages, elements and
 * header assets. One subclass logs each virtual call, to check the order in which
 * collectHeaderParts asks for them. Another subclass overrides only the required methods, so the
 * default of each optional virtual is tested. The header ownership test checks that setHeader
 * deletes the header it replaces.
 */
#include "PluginDesign.h"

#include <gtest/gtest.h>

namespace
{
    // A design that records the order in which the header parts are asked for.
    class RecordingDesign : public PluginDesign
    {
    public:
        RecordingDesign() : PluginDesign (1120, 500, 0.7f, 1.5f) {}

        // Each override appends its tag to calls, so the test can compare the full call order with
        // one vector.
        std::vector<Page*> getPages() override                   { calls.push_back ("pages"); return {}; }
        DesignElementList getElements() override
        {
            calls.push_back ("elements");
            // Key 3 appears twice, so the test can check which of the two entries is kept.
            return makeDesignElementList ({ { 3, DesignElement ("first", 2) }, { 1, DesignElement ("one", 0) },
                                            { 3, DesignElement ("second", 4) } });
        }
        bool hasPresetPacks() override                           { calls.push_back ("packs"); return true; }
        std::vector<juce::String> getCategories() override       { calls.push_back ("categories"); return { "Mix" }; }
        juce::Image getAboutImage() override                     { calls.push_back ("about"); return {}; }
        juce::Image getLogoImage() override                      { calls.push_back ("logo"); return {}; }
        juce::XmlElement* getLogoSvg() override                  { calls.push_back ("svg"); return nullptr; }

        std::vector<std::string> calls;
    };

    class PlainDesign : public PluginDesign
    {
    public:
        PlainDesign() : PluginDesign (1120, 500, 0.7f, 1.5f) {}
        std::vector<Page*> getPages() override       { return {}; }
        DesignElementList getElements() override     { return {}; }
    };
}

// Only the exact string "None" picks the dark background. Case variants, a trailing space and the
// empty string all get the other colour.
TEST (PluginDesign, BackgroundColourOnlyForExactlyNone)
{
    PlainDesign design;
    EXPECT_EQ (design.getBackgroundColour ("None"), juce::Colour (0xff1d1d1d));

    for (const auto* name : { "none", "NONE", "None ", "" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (design.getBackgroundColour (name), juce::Colour (0xffeee2df));
    }
}

TEST (PluginDesign, DefaultsAndTimerInterval)
{
    PlainDesign design;
    EXPECT_EQ (design.getFrameRate(), 60);
    // At 60 fps the interval is 16 ms, not 17, and a zero or negative rate gives 0.
    EXPECT_EQ (PluginDesign::timerIntervalFor (60), 16);
    EXPECT_EQ (PluginDesign::timerIntervalFor (0), 0);
    EXPECT_EQ (PluginDesign::timerIntervalFor (-3), 0);
    EXPECT_TRUE (design.getEnableRules().empty());
    EXPECT_TRUE (design.getGroupSwitches().empty());
    EXPECT_TRUE (design.getCategories().empty());
    EXPECT_FALSE (design.hasPresetPacks());
    EXPECT_EQ (design.getLogoSvg(), nullptr);
    EXPECT_EQ (design.header, nullptr);

    const DesignElement element;
    EXPECT_EQ (element.containerType, -1);
    // A default element has two separator flags, both off.
    EXPECT_EQ (element.separators, (std::vector<bool> { false, false }));
    EXPECT_EQ (element.colour, juce::Colour (0xff000000));
    EXPECT_EQ (element.container, nullptr);
}

TEST (PluginDesign, HeaderPartsAreCollectedInOrderAndKeepTheFirstOfARepeatedKey)
{
    RecordingDesign design;
    const auto parts = design.collectHeaderParts();

    // collectHeaderParts must query the design in exactly this order.
    EXPECT_EQ (design.calls, (std::vector<std::string> { "pages", "elements", "packs", "categories", "about", "logo", "svg" }));
    EXPECT_TRUE (parts.hasPresetPacks);
    EXPECT_EQ (parts.categories, (std::vector<juce::String> { "Mix" }));
    // The repeated key 3 collapses into one entry, leaving keys 1 and 3.
    ASSERT_EQ (design.elements.size(), 2u);
    // The first entry for a repeated key wins, so "first" with container type 2 is kept and
    // "second" is dropped.
    EXPECT_EQ (design.elements.at (3).name, "first");
    EXPECT_EQ (design.elements.at (3).containerType, 2);

    // A header handed over later replaces (and deletes) the one before.
    juce::Component::SafePointer<juce::Component> firstHeader;
    {
        auto header = std::make_unique<juce::Component>();
        // The SafePointer becomes null once the component it points to is deleted, which shows the
        // second setHeader freed the first header.
        firstHeader = header.get();
        design.setHeader (std::move (header));
    }
    design.setHeader (std::make_unique<juce::Component>());
    EXPECT_EQ (firstHeader.getComponent(), nullptr);
}
