/*
 * Builds a panel of a wavetable window, a vertical slider for the first parameter, a horizontal
 * slider for the second and a 3D/2D toggle, and keeps them in step. The static helpers take every
 * child as an argument, so they work on any container with the same parts; the member methods pass
 * this object's own children. attachToState must run before the window has its parameters and
 * value pointers, and refresh is then polled each tick. Colour and inactive changes are copied to
 * every child and to the look-and-feel.
 */
#include "WavetableViewContainer.h"

#include "Parameter.h"

WavetableViewContainer::WavetableViewContainer (Parameter* first, Parameter* second, std::string containerName)
    : UIContainer (first, containerName),
      toggle3D (std::make_unique<juce::ToggleButton>()),
      window (std::make_unique<WavetableWindow>()),
      verticalSlider (std::make_unique<SliderContainer> (first, containerName, std::vector<std::string>())),
      horizontalSlider (std::make_unique<SliderContainer> (second, containerName, std::vector<std::string>())),
      firstParameter (first),
      secondParameter (second)
{
    hasOutput = true;
    // The sliders open the control editor for their own parameters.
    controlEditorOnOwnAreaOnly = true;
    hideTitle();
    // The toggle starts in 3D, matching the window's default is3D, and its click runs
    // toggleClicked.
    setUpChildren (*this, *window, *verticalSlider, *horizontalSlider, *toggle3D, buttonLookAndFeel,
                   true, [this] { toggleClicked(); });
}

WavetableViewContainer::~WavetableViewContainer()
{
    // Members are destroyed in reverse order, so buttonLookAndFeel goes before toggle3D; detaching
    // it here keeps the button from holding a pointer to a destroyed look-and-feel.
    toggle3D->setLookAndFeel (nullptr);
}

void WavetableViewContainer::setUpChildren (UIContainer& container, juce::Component& window,
                                            SliderContainer& vertical, SliderContainer& horizontal,
                                            juce::ToggleButton& toggle, ButtonLookAndFeel& lookAndFeel,
                                            bool startIn3D, std::function<void()> onToggle)
{
    vertical.hideTitle();
    horizontal.hideTitle();

    // The look-and-feel copies the container's colours once here; later changes reach it only
    // through setAccentColour and setInactive.
    lookAndFeel.onText = "3D";
    lookAndFeel.offText = "2D";
    lookAndFeel.accentColour = container.accentColour;
    lookAndFeel.inactive = container.inactive;

    toggle.setToggleState (startIn3D, juce::dontSendNotification);
    toggle.onClick = std::move (onToggle);
    toggle.setLookAndFeel (&lookAndFeel);

    container.addAndMakeVisible (window);
    container.addAndMakeVisible (vertical);
    container.addAndMakeVisible (horizontal);
    container.addAndMakeVisible (toggle);

    horizontal.leftMargin = false;
    horizontal.getSlider().setSliderStyle (juce::Slider::LinearHorizontal);
    vertical.resized();
    horizontal.resized();
}

void WavetableViewContainer::applyToggle (const juce::ToggleButton& toggle, bool* modeSink, WavetableWindow& window)
{
    // Read after JUCE has flipped the state on click, so on is the new mode.
    const auto on = toggle.getToggleState();

    if (modeSink != nullptr)
        *modeSink = on;

    window.setMode3D (on);
}

std::vector<ControlEditorEntry> WavetableViewContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    return entriesFor ({ firstParameter, secondParameter });
}

void WavetableViewContainer::attachWindow (WavetableWindow& window, juce::AudioProcessorValueTreeState& state,
                                           Parameter* first, Parameter* second)
{
    window.state = &state;
    window.firstRangedParameter = findHostParameter (state, first);
    window.secondRangedParameter = findHostParameter (state, second);

    // A null parameter gives a null value pointer, which updateFromSources skips.
    const auto output = [&state] (Parameter* p) -> const std::atomic<float>*
    {
        if (p == nullptr)
            return nullptr;

        return OutputSlotSource::find (state, p->index).values;
    };

    window.firstOutput = output (first);
    window.secondOutput = output (second);
}

void WavetableViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    verticalSlider->attachToState (state);
    horizontalSlider->attachToState (state);
    // Until this runs, the window's state, ranged parameters and value pointers stay null.
    attachWindow (*window, state, firstParameter, secondParameter);
}

void WavetableViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    buttonLookAndFeel.accentColour = colour;
    window->colour = colour;
    verticalSlider->setAccentColour (colour);
    horizontalSlider->setAccentColour (colour);
    // The look-and-feel fields changed without the button knowing, so it is repainted here.
    toggle3D->repaint();
}

void WavetableViewContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    buttonLookAndFeel.inactive = shouldBeInactive;
    window->inactive = shouldBeInactive;
    verticalSlider->setInactive (shouldBeInactive);
    horizontalSlider->setInactive (shouldBeInactive);
    toggle3D->repaint();
}

void WavetableViewContainer::refresh()
{
    window->updateFromSources();
    verticalSlider->refresh();
    horizontalSlider->refresh();
}

void WavetableViewContainer::toggleClicked()
{
    applyToggle (*toggle3D, modeSink, *window);
}

// Both proportions scale the inner width w. For a 300 x 200 container with 10-pixel margins: w
// 280, h 180, a 30.8, bh 25.2; the window is 249 x 154 at (10, 10), the vertical slider is 30 wide
// at x 259, and the bottom row starts at y 174, one left margin below the window, so with equal
// margins it ends at the container's bottom edge.
void WavetableViewContainer::layOut (UIContainer& container, juce::Component& window, juce::Component& vertical,
                                     juce::Component& horizontal, juce::Component& toggle, float c1, float c2)
{
    const auto l = container.getLeftMargin();
    const auto r = container.getRightMargin();
    const auto t = container.getTopMargin();
    const auto b = container.getBottomMargin();
    const auto w = (float) container.getWidth() - l - r;
    const auto h = (float) container.getHeight() - t - b;
    const auto a = w * c1;
    const auto bh = w * c2;

    window.setBounds ((int) l, (int) t, (int) (w - a), (int) (h - bh));
    vertical.setBounds ((int) (w + l - a), (int) t, (int) a, (int) (h - bh));
    horizontal.setBounds ((int) l, (int) (t + h - bh + l), (int) (w - a), (int) bh);
    toggle.setBounds ((int) ((w + l - a) + 0.5f * l), (int) (t + h - bh + l), (int) (a - l), (int) bh);
}

void WavetableViewContainer::resized()
{
    UIContainer::resized();
    // Inner-width fractions: 11% for the slider column's width, 9% for the bottom row's height.
    layOut (*this, *window, *verticalSlider, *horizontalSlider, *toggle3D, 0.11f, 0.09f);
}

