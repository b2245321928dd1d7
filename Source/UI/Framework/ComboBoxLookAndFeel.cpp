/*
 * Combo box look-and-feel that forwards popup menu drawing to JUCE's LookAndFeel_V4 and sets the
 * popup and box fonts from the plain design font. Its drawComboBox and positionComboBoxText do
 * nothing, so the box paints nothing and does not move its label.
 */
#include "ComboBoxLookAndFeel.h"

#include "DesignScale.h"

ComboBoxLookAndFeel::ComboBoxLookAndFeel() = default;
ComboBoxLookAndFeel::~ComboBoxLookAndFeel() = default;

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int w, int h)
{
    juce::LookAndFeel_V4::drawPopupMenuBackground (g, w, h);
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool sep, bool act,
                                             bool hi, bool tick, bool sub, const juce::String& text,
                                             const juce::String& key, const juce::Drawable* icon, const juce::Colour* tc)
{
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, sep, act, hi, tick, sub, text, key, icon, tc);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& name)
{
    juce::LookAndFeel_V4::drawPopupMenuSectionHeader (g, area, name);
}

// The largePopupFont flag picks the popup item height: 46 when set, 22 otherwise.
juce::Font ComboBoxLookAndFeel::getPopupMenuFont() { return getPlainDesignFont().withHeight (largePopupFont ? 46.0f : 22.0f); }

// Empty body: the combo box itself paints nothing through this look-and-feel.
void ComboBoxLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}
juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&) { return getPlainDesignFont().withHeight (20.0f); }
// Empty body: the label keeps whatever bounds it already has.
void ComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&) {}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Calls the LookAndFeel_V2 version by its qualified name, so any override in the classes
    // between V2 and this one is bypassed.
    return juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label);
}
