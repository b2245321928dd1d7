/*
 * Base behaviour of every control container. It builds an upper-cased title label and routes
 * right-button presses from the container and all its children into one control-editor request to
 * the delegate. takeRightClick drops the second copy of a press on the container's own area.
 * Layout puts the title strip on top and the content view inside the margins below it. paint draws
 * optional separator ticks at mid-height and a cached icon path across the title strip.
 */
#include "UIContainer.h"

#include "DesignFonts.h"
#include "DesignScale.h"
#include "DisplayName.h"
#include "Parameter.h"

#include <cmath>

UIContainer::UIContainer (const std::string& containerName)
    : titleLabel (std::make_unique<juce::Label>()),
      name (toUpperCaseText (containerName))
{
    titleLabel->setText (juce::String (name), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    // Starts with the active colour. setInactive later only marks the colour dirty, and the
    // editor's tick applies it.
    titleLabel->setColour (juce::Label::textColourId, titleColourFor (false));
    // The title never takes clicks: a press on it belongs to the container.
    titleLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*titleLabel);

    // Presses on any child (slider, button, view) reach mouseDown as well.
    addMouseListener (this, true);
}

UIContainer::UIContainer (ParameterBase* containerParameter, const std::string& containerName)
    : UIContainer (containerName)
{
    parameter = containerParameter;
}

UIContainer::~UIContainer()
{
    // Undoes the recursive mouse-listener registration made in the constructor.
    removeMouseListener (this);
}

//==============================================================================
void UIContainer::setParameter (ParameterBase* newParameter)
{
    parameter = newParameter;
}

void UIContainer::setAccentColour (juce::Colour colour)
{
    accentColour = colour;

    if (auto* view = getContentView())
        view->colour = colour;
}

void UIContainer::setInactive (bool shouldBeInactive)
{
    inactive = shouldBeInactive;
    titleColourDirty = true;

    if (auto* view = getContentView())
        view->inactive = shouldBeInactive;
}

void UIContainer::refresh()
{
    repaint();
}

//==============================================================================
bool UIContainer::takeRightClick (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return false;

    // A press on the container's own area arrives once directly and once through
    // the container's own listener registration, as the very same event.
    const PressMemory press { e.originalComponent, e.eventTime.toMilliseconds(),
                              e.getScreenPosition().toFloat(), true };

    // The time is taken in milliseconds, and the component and screen position must also match, so
    // only the duplicate delivery of one event is refused.
    if (lastRightPress.valid && lastRightPress.component == press.component
        && lastRightPress.time == press.time && lastRightPress.position == press.position)
        return false;

    lastRightPress = press;
    return true;
}

void UIContainer::mouseDown (const juce::MouseEvent& e)
{
    // takeRightClick is evaluated last, so a press is remembered only when it could actually open
    // the editor.
    if (delegate == nullptr || (controlEditorOnOwnAreaOnly && e.originalComponent != this) || ! takeRightClick (e))
        return;

    if (auto entries = getControlEditorEntries (e); ! entries.empty())
        openControlEditor (std::move (entries));
}

std::vector<ControlEditorEntry> UIContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    if (parameter == nullptr)
        return {};

    // A container with an empty name falls back to the identifier's display name.
    const auto label = name.empty() ? toDisplayName (parameter->identifier) : name;
    return { ControlEditorEntry (juce::String (label), asParameter (parameter)) };
}

std::vector<ControlEditorEntry> UIContainer::entriesFor (std::initializer_list<Parameter*> parameters)
{
    std::vector<ControlEditorEntry> entries;

    for (auto* p : parameters)
        if (p != nullptr)
            entries.emplace_back (juce::String (toDisplayName (p->identifier)), p);

    return entries;
}

void UIContainer::mouseUp (const juce::MouseEvent&)
{
    // The next press is a new one, even at the same time and place.
    lastRightPress.valid = false;
}

void UIContainer::openControlEditor (std::vector<ControlEditorEntry> entries)
{
    if (delegate != nullptr)
        delegate->openControlEditor (std::move (entries));
}

//==============================================================================
float UIContainer::getMarginStep()
{
    return DesignScale::getMarginUnit();
}

float UIContainer::getTitleHeight() const
{
    // For example, a 20-pixel design font gives a title strip of 24 pixels.
    return titleShown ? 1.2f * getDesignFont().getHeight() : 0.0f;
}

float UIContainer::getLeftMargin() const    { return leftMargin ? getMarginStep() : 0.0f; }
float UIContainer::getRightMargin() const   { return rightMargin ? getMarginStep() : 0.0f; }
// Top and bottom margins are twice the side step: with a step of 4, the sides are 4 and top and
// bottom are 8.
float UIContainer::getTopMargin() const     { return topMargin ? 2.0f * getMarginStep() : 0.0f; }
float UIContainer::getBottomMargin() const  { return bottomMargin ? 2.0f * getMarginStep() : 0.0f; }

// Uses the stored titleHeight, not getTitleHeight, so it follows hideTitle at once. Width 100,
// height 200, title 24, step 4 gives (4, 32, 92, 160).
juce::Rectangle<float> UIContainer::getContentBounds() const
{
    const auto left = getLeftMargin();
    const auto top = titleHeight + getTopMargin();
    return { left, top,
             (float) getWidth() - (left + getRightMargin()),
             (float) getHeight() - titleHeight - (getTopMargin() + getBottomMargin()) };
}

void UIContainer::setTitle (const std::string& newName)
{
    name = toUpperCaseText (newName);
    titleLabel->setText (juce::String (name), juce::dontSendNotification);
}

void UIContainer::hideTitle()
{
    titleShown = false;
    // Set here directly, because layOutTitle returns early while the title is hidden and would not
    // zero it.
    titleHeight = 0.0f;
    titleLabel->setVisible (false);
    resized();
}

void UIContainer::showTitle()
{
    titleShown = true;
    // The default is only a placeholder; resized calls layOutTitle, which recomputes the height
    // from the design font.
    titleHeight = defaultTitleHeight;
    titleLabel->setVisible (true);
    resized();
}

juce::Colour UIContainer::titleColourFor (bool isInactive) noexcept
{
    // The inactive colour is white with alpha 0x66; the active colour is opaque white.
    return isInactive ? juce::Colour (0x66ffffff) : juce::Colour (0xffffffff);
}

bool UIContainer::updateTitleColour()
{
    if (! titleColourDirty)
        return false;

    titleLabel->setColour (juce::Label::textColourId, titleColourFor (inactive));
    repaint();
    titleColourDirty = false;
    return true;
}

juce::RangedAudioParameter* UIContainer::findHostParameter (juce::AudioProcessorValueTreeState& state,
                                                            const ParameterBase* p)
{
    if (p == nullptr)
        return nullptr;

    // Looked up by the identifier string alone; a missing identifier yields null from the state.
    return state.getParameter (juce::String (p->identifier));
}

Parameter* UIContainer::asParameter (ParameterBase* p) noexcept
{
    return dynamic_cast<Parameter*> (p);
}

//==============================================================================
void UIContainer::resized()
{
    // Clearing the cached icon path makes paint rebuild it for the new width and title height.
    iconPath.clear();
    layOutTitle();

    if (auto* view = getContentView())
        view->setBounds (getContentBounds().toType<int>());
}

void UIContainer::layOutTitle()
{
    if (! titleShown)
        return;

    titleHeight = getTitleHeight();
    titleLabel->setBounds (0, 0, getWidth(), (int) titleHeight);

    // The font is 80% of the strip, so a 24-pixel strip gives 19.2. The clamp keeps it positive
    // while the title height is 0.
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, 0.8f * titleHeight);

    // The font is replaced only when its height or typeface differs, so repeated layouts do not
    // reset it.
    if (std::abs (titleLabel->getFont().getHeight() - fontHeight) > 1.0e-4f
        || titleLabel->getFont().getTypefacePtr() != DesignFonts::getInstance()->getTypeface (DesignFonts::Face::light))
        titleLabel->setFont (DesignFonts::makeFont (DesignFonts::Face::light, fontHeight));
}

void UIContainer::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // A vector shorter than two entries draws no ticks at all.
    if (separators.size() >= 2 && (separators[0] || separators[1]))
    {
        // Middle of the area below the title: with h 200 and title 24, y = 24 + 88 = 112.
        const auto y = titleHeight + (h - titleHeight) * 0.5f;
        // Ticks reach 0.8 margin steps inward, from the left edge, the right edge, or both.
        const auto t = 0.8f * getMarginStep();
        juce::Path ticks;

        if (separators[0])
        {
            ticks.startNewSubPath (0.0f, y);
            ticks.lineTo (t, y);
        }

        if (separators[1])
        {
            ticks.startNewSubPath (w, y);
            ticks.lineTo (w - t, y);
        }

        const auto thickness = 1.5f * getLineThickness();
        g.setColour (accentColour);
        g.strokePath (ticks, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (icon != nullptr)
    {
        // The path is built once per layout and reused by later paints.
        if (iconPath.isEmpty())
            iconPath = icon->createPath (0.0f, 0.0f, w, titleHeight);

        // Stroking is skipped when nothing of the container needs painting.
        if (! g.getClipBounds().isEmpty() && ! iconPath.isEmpty())
        {
            const auto thickness = getLineThickness();
            g.setColour (juce::Colour (0xffffffff));
            g.strokePath (iconPath, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }
}
