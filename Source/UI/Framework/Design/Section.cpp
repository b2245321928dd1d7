/*
 * Holds a section's columns and the containers the editor maps to keys in items. The title label
 * is filled once in the constructor. resized places the title switch, the lamp and the containers
 * from the layout helpers. applyColour (once) and setColour (later) tint containers by item key
 * and linked key. Every lookup goes through findItem, so a key with no placed container is passed
 * over, not dereferenced.
 */
#include "Section.h"

#include "DesignLayout.h"
#include "DesignScale.h"
#include "UIContainer.h"

#include <algorithm>
#include <cctype>

Section::Section (std::vector<SectionRow> columns, std::string sectionTitle, juce::Colour sectionColour, bool hideSectionTitle)
    : colour (sectionColour),
      title (std::move (sectionTitle)),
      rows (std::move (columns)),
      titleLabel (std::make_unique<juce::Label> (juce::String(), juce::String())),
      hideTitle (hideSectionTitle)
{
    updateTitle();
}

Section::~Section() = default;

void Section::updateTitle()
{
    // A hidden title leaves the label empty and never adds it as a child.
    if (hideTitle)
        return;

    // The title member itself is upper-cased in place, so title and the label hold the same
    // upper-case text afterwards.
    for (auto& c : title)
        c = (char) std::toupper ((unsigned char) c);

    titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, colour);
    addAndMakeVisible (*titleLabel);
}

std::vector<int> Section::getParameterIndices() const
{
    std::vector<int> indices;

    // Keys are collected as they come; an index that appears twice is kept twice.
    if (titleToggleIndex >= 0 && hasTitleToggle)
        indices.push_back (titleToggleIndex);

    if (ledIndex >= 0)
        indices.push_back (ledIndex);

    for (const auto& column : rows)
    {
        for (const auto& item : column.items)
        {
            indices.push_back (item.parameterIndex);
            indices.insert (indices.end(), item.linkedParameterIndices.begin(), item.linkedParameterIndices.end());
        }
    }

    return indices;
}

UIContainer* Section::findItem (int parameterIndex) const
{
    const auto found = items.find (parameterIndex);
    return found != items.end() ? found->second : nullptr;
}

void Section::colourContainer (UIContainer* container, juce::Colour c)
{
    if (container != nullptr)
        container->setAccentColour (c);
}

void Section::applyColour()
{
    for (const auto& column : rows)
    {
        for (const auto& item : column.items)
        {
            // The title switch and lamp are coloured inside the item loop, so a section without
            // items leaves them uncoloured.
            colourContainer (titleToggle, colour);
            colourContainer (led, colour);
            colourContainer (findItem (item.parameterIndex), colour);

            for (const auto linked : item.linkedParameterIndices)
            {
                auto* container = findItem (linked);

                // Linked containers share the item's bounds, so all of them start hidden; the
                // group switch later shows one.
                if (container != nullptr)
                    container->setVisible (false);

                colourContainer (container, colour);
            }
        }
    }
}

void Section::setColour (juce::Colour newColour, const std::vector<int>& excludedIndices)
{
    colour = newColour;
    titleLabel->setColour (juce::Label::textColourId, colour);

    for (const auto& column : rows)
    {
        for (const auto& item : column.items)
        {
            // An excluded key also skips its linked containers, and the title switch and lamp only
            // get the new colour through an item that is not excluded.
            if (std::find (excludedIndices.begin(), excludedIndices.end(), item.parameterIndex) != excludedIndices.end())
                continue;

            colourContainer (titleToggle, colour);
            colourContainer (led, colour);
            colourContainer (findItem (item.parameterIndex), colour);

            for (const auto linked : item.linkedParameterIndices)
                colourContainer (findItem (linked), colour);
        }
    }

    repaint();
}

void Section::paint (juce::Graphics& g)
{
    if (! drawBackground)
        return;

    // The gradient runs from alpha 54 at the top to alpha 3 two pixels above the bottom, inside a
    // one-pixel margin. std::max keeps sizes at zero for tiny sections; a height of 1 gives an
    // empty fill.
    const auto bottom = (float) std::max (0, getHeight() - 2);
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 54), 0.0f, 1.0f,
                                             colour.withAlpha ((juce::uint8) 3), 0.0f, bottom, false));
    g.fillRect (1, 1, std::max (0, getWidth() - 2), std::max (0, getHeight() - 2));
}

void Section::resized()
{
    contentArea = DesignLayout::getSectionContentArea (getLocalBounds());

    if (hideTitle)
    {
        titleHeight = 0.0f;
    }
    else
    {
        const auto height = DesignLayout::getSectionTitleFontHeight();

        // The font is only replaced when its height differs, so resizing at an unchanged title
        // height keeps the current font.
        if (titleLabel->getFont().getHeight() != height)
            titleLabel->setFont (getDesignFont().withHeight (height));

        // Example: a 10-pixel title font gives an 11-pixel title band, which is also the side of
        // the square title switch and lamp.
        titleHeight = 1.1f * height;
        titleLabel->setBounds (contentArea.getX(), contentArea.getY(), contentArea.getWidth(), (int) titleHeight);
    }

    const auto t = (int) titleHeight;

    if (titleToggle != nullptr)
        titleToggle->setBounds (0, contentArea.getY(), t, t);

    // The lamp starts titleHeight from the right edge; with a hidden title both squares are 0 by
    // 0.
    if (led != nullptr)
        led->setBounds ((int) ((float) getWidth() - titleHeight), contentArea.getY(), t, t);

    for (const auto& [index, bounds] : DesignLayout::layoutSection (rows, contentArea, titleHeight))
        if (auto* container = findItem (index))
            container->setBounds (bounds);
}
