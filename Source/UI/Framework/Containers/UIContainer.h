#pragma once

#include "IconPath.h"
#include "OutputSlotSource.h"
#include "UIContainerDelegate.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class ParameterBase;
class Parameter;

/**
    Base of every parameter-bound control of the editor: a title, the
    container's parameter, the connection to the value-tree state and the
    kernel's published values, a dimmed (inactive) state, an accent colour from
    its section, separator ticks, and a right click that opens the editor's
    control editor.

    Protocol with the editor (message thread): construct -> set delegate and
    separators -> attachToState (once) -> setParameter / setAccentColour /
    setInactive / setTitle at any time -> on every editor tick
    updateTitleColour() and, when hasOutput, refresh() -> destroy.

    Value-tree listeners of subclasses may run on whatever thread changed the
    parameter (host automation): they only store the value and set an atomic
    dirty flag; refresh() does the visual work on the message thread.

    The container listens to the mouse events of all its nested children, so a
    right click on a slider, button or view inside it reaches mouseDown. A
    right click on the container's own area arrives twice (once directly, once
    as its own listener): takeRightClick() lets it through once. What the
    control editor shows comes from getControlEditorEntries, which containers
    of several parameters override.
*/
class UIContainer : public juce::Component
{
public:
    explicit UIContainer (const std::string& name);
    UIContainer (ParameterBase* parameter, const std::string& name);
    ~UIContainer() override;

    //==============================================================================
    virtual void setParameter (ParameterBase* newParameter);
    /** Connects to the value-tree state (attachments, listeners) and to the kernel's
        published values of the container's parameter indices. Called once. */
    virtual void attachToState (juce::AudioProcessorValueTreeState& state) = 0;
    /** Stores the colour and gives it to the content view. */
    virtual void setAccentColour (juce::Colour colour);
    /** Stores the flag, gives it to the content view and marks the title colour for
        the next editor tick. */
    virtual void setInactive (bool shouldBeInactive);
    /** Repaints the whole container. */
    virtual void refresh();

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** 1.2 x the design font's height while the title is shown, else 0. */
    float getTitleHeight() const;
    float getLeftMargin() const;
    float getRightMargin() const;
    float getTopMargin() const;
    float getBottomMargin() const;
    /** The area below the title inside the margins. */
    juce::Rectangle<float> getContentBounds() const;

    /** Replaces the name (upper-cased) and shows it as the title. */
    void setTitle (const std::string& newName);
    /** Hides the title strip (title height 0, label hidden) and lays out again. */
    void hideTitle();
    /** Shows the title strip again and lays out again. */
    void showTitle();

    /** Applies a pending title colour (white, or white at alpha 0x66 while inactive),
        repaints and clears titleColourDirty. Returns whether there was one. */
    bool updateTitleColour();

    /** The title text colour for an inactive flag. */
    static juce::Colour titleColourFor (bool isInactive) noexcept;

    /** The host parameter of a parameter in the state, or null (never cast to a
        particular parameter class: booleans and integers are not floats). */
    static juce::RangedAudioParameter* findHostParameter (juce::AudioProcessorValueTreeState& state,
                                                          const ParameterBase* parameter);

    /** The parameter as a host-visible Parameter, or null for a display-only entry. */
    static Parameter* asParameter (ParameterBase* parameter) noexcept;

    juce::Label& getTitleLabel() noexcept  { return *titleLabel; }

    //==============================================================================
    UIContainerDelegate* delegate = nullptr;
    std::vector<bool> separators { false, false };
    bool hasOutput = false;
    ParameterBase* parameter = nullptr;
    bool inactive = false;
    juce::Colour accentColour { 0xff00b8f8 };
    static constexpr float defaultTitleHeight = 24.0f;
    float titleHeight = defaultTitleHeight;
    bool titleShown = true;
    std::unique_ptr<juce::Label> titleLabel;
    /** Created by the subclass that uses one (knob and slider containers). */
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    /** The title, upper-cased; also the control editor's label. */
    std::string name;
    std::unique_ptr<IconPath> icon;
    juce::Path iconPath;
    bool leftMargin = true, rightMargin = true, topMargin = true, bottomMargin = true;
    /** Set by setInactive; the editor's tick applies the title colour and clears it. */
    bool titleColourDirty = false;

protected:
    /** The view that fills the content area (getContentBounds) and takes the container's
        accent colour and inactive state, or null (the default) for a container that lays
        out and colours its children itself. */
    virtual UIView* getContentView() const noexcept  { return nullptr; }

    /** The rows a right click opens the control editor with (none: it stays closed). The
        event may come from a nested child. By default the container's parameter, labelled
        with the title or, without one, with the identifier's display name; nothing without
        a parameter. */
    virtual std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&);

    /** One entry per parameter, labelled with its identifier's display name; null ones
        are left out. */
    static std::vector<ControlEditorEntry> entriesFor (std::initializer_list<Parameter*> parameters);

    /** Hands entries to the delegate (nothing without one). */
    void openControlEditor (std::vector<ControlEditorEntry> entries);

    /** Set by containers whose views take right clicks themselves: then only a right
        click on the container's own area opens the control editor. */
    bool controlEditorOnOwnAreaOnly = false;

    /** The margin step m = max (1, s * (contentHeightRatio * marginUnit)). */
    static float getMarginStep();

private:
    /** Lays out the title strip (nothing while it is hidden). */
    void layOutTitle();

    /** True for a right-button press that has not been handled yet (a press on the
        container's own area arrives twice; the second is refused). */
    bool takeRightClick (const juce::MouseEvent&);

    struct PressMemory
    {
        const juce::Component* component = nullptr;
        juce::int64 time = 0;
        juce::Point<float> position;
        bool valid = false;
    };

    PressMemory lastRightPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIContainer)
};
