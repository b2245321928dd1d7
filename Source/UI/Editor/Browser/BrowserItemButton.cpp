/*
 * Draws a browser row's icon from the bound item: a preset gets a star, a folder gets an icon by
 * its kind, and whatever path was built is stroked at the end in the chosen colour.
 */
#include "BrowserItemButton.h"

#include "BinaryData.h"
#include "DesignScale.h"
#include "PackInfo.h"
#include "Preset.h"
#include "PresetDirectory.h"
#include "PresetPackPath.h"
#include "StarPath.h"

BrowserItemButton::BrowserItemButton() = default;
BrowserItemButton::~BrowserItemButton() = default;

juce::Image BrowserItemButton::getUserPresetsImage()
{
    return juce::ImageCache::getFromMemory (BinaryData::UserPresets_png, BinaryData::UserPresets_pngSize);
}

void BrowserItemButton::paint (juce::Graphics& g)
{
    if (item == nullptr)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    auto colour = juce::Colour (0xffffffff);
    juce::Path path;

    if (item->objectType == PresetObject::presetObject)
    {
        // Only a preset's star lightens on hover or press; folder icons stay white.
        if (isOver() || isDown())
            colour = juce::Colour (hoverColour);

        path = StarPath().createPath (0.0f, 0.0f, w, h);
        g.setColour (colour);

        // The star is filled only for a favourite; every preset star is still outlined by the
        // stroke at the end.
        if (auto* preset = dynamic_cast<Preset*> (item); preset != nullptr && preset->favourite)
            g.fillPath (path);
    }
    else if (auto* directory = dynamic_cast<PresetDirectory*> (item))
    {
        g.setColour (colour);

        switch (directory->getKind())
        {
            case PackInfo::userType:
                g.drawImage (getUserPresetsImage(), juce::Rectangle<float> (0.0f, 0.0f, w, h));
                break;

            case PackInfo::favouritesType:
                path = StarPath().createPath (0.0f, 0.0f, w, h);
                g.fillPath (path);
                break;

            case PackInfo::packType:
                // The pack icon is only outlined, never filled.
                path = PresetPackPath().createPath (0.0f, 0.0f, w, h);
                break;

            // Kinds not listed leave the path empty, so nothing is drawn.
            default:
                break;
        }
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (getLineThickness(), juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
