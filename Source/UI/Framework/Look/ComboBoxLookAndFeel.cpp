/*
 * Styles combo box popups: a dark background with a vertical tint of itemColour, items as tinted
 * blocks with white centred text, and plain section headers. The closed box itself draws nothing
 * and leaves its label where the owner placed it, so the owning container provides the frame and
 * the text.
 */
#include "ComboBoxLookAndFeel.h"

#include "DesignScale.h"

ComboBoxLookAndFeel::ComboBoxLookAndFeel() = default;
ComboBoxLookAndFeel::~ComboBoxLookAndFeel() = default;

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (0xff1d1d1d));
    // The tint fades from alpha 64 at the top to 13 at the bottom, over the solid dark fill.
    g.setGradientFill (juce::ColourGradient (itemColour.withAlpha ((juce::uint8) 64), 0.0f, 0.0f,
                                             itemColour.withAlpha ((juce::uint8) 13), 0.0f, (float) height, false));
    g.fillRect (0, 0, width, height);
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                             bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable* icon,
                                             const juce::Colour* textColour)
{
    // A colour supplied for the item overrides itemColour.
    auto colour = textColour != nullptr ? *textColour : itemColour;

    // Ticked items keep the full colour. Other items brighten when highlighted and are otherwise
    // scaled by 0.5.
    if (! isTicked)
        colour = isHighlighted ? colour.brighter (0.2f) : scaled (colour, 0.5f);

    g.setColour (colour.withAlpha ((juce::uint8) 178));
    g.fillRect (area);

    if (icon != nullptr)
    {
        // An item's icon replaces its text and is drawn within a rectangle at the origin that has
        // the area's width and height.
        icon->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight()),
                          juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& sectionName)
{
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (sectionName, area, juce::Justification::left, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    // Fixed pixel heights of 46 or 22, set by largePopupFont rather than by the item height.
    return getPlainDesignFont().withHeight (largePopupFont ? 46.0f : 22.0f);
}

void ComboBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
    // The owning container draws the frame and shows the selected text.
}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getPlainDesignFont().withHeight (20.0f);
}

void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&)
{
    // The label keeps the bounds its owner gives it.
}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Adds one column per 20 items; for example, 45 items give 45 / 20 + 1 = 3 columns, and 19
    // items give 1.
    return juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label)
               .withMinimumNumColumns (box.getNumItems() / 20 + 1);
}
