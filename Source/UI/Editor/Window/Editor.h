#pragma once

#include "ControlEnableRule.h"
#include "ControlGroupSwitch.h"
#include "PageSelectorDelegate.h"
#include "PluginHeaderDelegate.h"
#include "UIContainerDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class ContainerBuilder;
struct DesignElement;
class ControlEditorOverlay;
class Page;
class PageSelector;
class PluginDesign;
class PluginHeader;
class PluginProcessor;
class PresetManager;
class Section;
class UIContainer;

/**
    The generic editor window: turns a design description into pages, sections
    and parameter-bound containers, sizes itself from the design and the screen,
    keeps the process-wide design-scale values, and refreshes the containers and
    applies the design's control rules from a timer at the design's frame rate.

    Threads
    -------
    parameterChanged runs on whichever thread changed a parameter (host automation
    may use the audio thread): it only stores the plain value and a dirty flag per
    parameter index (atomics). Everything else runs on the message thread: the
    timer tick first takes the pending values - the last one of each parameter -
    into the control rules and handleParameterChange, then refreshes the header
    and the containers, applies the dirty rules and switches, and last hands the
    values taken of the parameters a subclass asked for (applyAfterTick) to
    handleParameterChangeAfterTick, in the order it gave.

    Ownership: the editor owns the design (which owns its pages, sections, rules,
    switches and the header), the containers, the page selector and the control
    editor overlay. The processor outlives it.
*/
class Editor : public juce::AudioProcessorEditor,
               public juce::AudioProcessorValueTreeState::Listener,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public juce::Timer
{
public:
    Editor (PluginProcessor& processor, std::unique_ptr<PluginDesign> design, std::unique_ptr<ContainerBuilder> builder);
    ~Editor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

    // UIContainerDelegate
    void openControlEditor (std::vector<ControlEditorEntry> entries) override;

    // PageSelectorDelegate
    void pageSelected (int pageIndex) override;

    // PluginHeaderDelegate
    void selectDirectory (PresetDirectory* directory) override;
    void selectPreset (Preset* preset) override;
    void overwritePreset (Preset* preset) override;
    void savePresetAs (const juce::String& presetName, std::vector<juce::String> categories) override;
    void deletePreset (Preset* preset) override;
    void setCategoryFilter (std::vector<juce::String> categories) override;
    void setSearchText (const juce::String& searchText) override;
    void favouritesChanged() override;
    void randomiseParameters() override;
    void undo() override;
    void redo() override;
    void presetBrowserClosed() override;

    //==============================================================================
    /** Reads every watched parameter's current value (rounded) into the rules and
        switches and applies them all. */
    void syncControlRules();

    /** Applies every dirty rule, then every dirty switch. */
    void applyControlRules();

    void applyEnableRule (ControlEnableRule& rule);
    void applyGroupSwitch (ControlGroupSwitch& groupSwitch);

    /** Shows the preset manager's filtered presets in the header and the browser, marks
        the selected preset and enables SAVE and DELETE for a current user preset. */
    void refreshPresetDisplay();

    /** Shows a message about a preset operation that failed (in place of the browser). */
    void showPresetAlert (const juce::String& message);

    static constexpr const char* saveFailedMessage = "The preset could not be saved: the presets folder cannot be written.";
    static constexpr const char* deleteFailedMessage = "The preset could not be deleted.";

    //==============================================================================
    /** The container built for a parameter index, or null. */
    UIContainer* getContainer (int parameterIndex) const;
    /** Every container by the parameter index it was built for. */
    const std::map<int, UIContainer*>& getContainers() const noexcept { return containers; }

    PluginDesign& getDesign() noexcept                 { return *design; }
    PluginHeader* getHeader() const noexcept           { return header; }
    PageSelector& getPageSelector() noexcept           { return *pageSelector; }
    ControlEditorOverlay& getControlEditorOverlay() noexcept { return *controlEditorOverlay; }
    const std::vector<ControlEnableRule*>& getEnableRules() const noexcept { return enableRules; }

    /** The initial size of an editor for a design on a main display whose user area
        is displayWidth wide (0: no display): the design size narrowed to at most
        0.8 x that width, keeping the design's aspect ratio. */
    static juce::Point<float> getInitialSize (const PluginDesign& design, float displayWidth) noexcept;

    /** Takes the pending parameter values now (the tick does it first). */
    void takePendingChanges();

    /** Applies pending title colours and refreshes the containers with output: the
        tick's container step, also run once at the end of construction so the first
        picture is complete before the first tick. */
    void refreshContainers();

protected:
    /** A parameter's latest value, on the message thread (from the tick, or from the
        tick's first step); the product editor reacts to its own parameters here. */
    virtual void handleParameterChange (int parameterIndex, float value);

    /** These parameters' values also reach handleParameterChangeAfterTick, at the end of
        the tick that takes them (after the header, the containers and the control rules),
        in the order given here: once per tick, with the last value taken. */
    void applyAfterTick (std::initializer_list<int> parameterIndices);

    /** A value of a parameter named to applyAfterTick, at the end of a tick (message thread). */
    virtual void handleParameterChangeAfterTick (int parameterIndex, float value);

    PluginProcessor& pluginProcessor;

private:
    void buildContainers (ContainerBuilder& builder);
    void addContainer (int index, UIContainer& container, const DesignElement& element);
    void applySize();
    void colourLinkedDropdowns();
    void showPage (int pageIndex);
    void showSelectedPreset();
    void updatePresetButtons();
    void applyChangesAfterTick();

    struct PendingValue
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> dirty { false };

        // Message thread only: the value taken for a parameter applied after the tick.
        float taken = 0.0f;
        bool dueAfterTick = false;
        bool appliedAfterTick = false;
    };

    /** Every container of the window by parameter index: those the builder made (owned
        through builtContainers) and ready-made ones a design element brings (owned by
        whoever made them). */
    std::map<int, UIContainer*> containers;
    std::vector<std::unique_ptr<UIContainer>> builtContainers;
    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> controlEditorOverlay;
    PresetManager* presetManager = nullptr;
    PluginHeader* header = nullptr;
    std::unique_ptr<PageSelector> pageSelector;
    std::vector<ControlEnableRule*> enableRules;
    bool constructed = false;
    /** Drop-down lists built without labels whose parameter links its values to other parameters. */
    std::vector<int> linkedDropdowns;

    /** One slot per parameter-list entry; written by parameterChanged, taken by the tick. */
    std::unique_ptr<PendingValue[]> pendingValues;
    int numPendingValues = 0;
    std::atomic<bool> anyPending { false };
    /** The parameters handed to handleParameterChangeAfterTick, in their order. */
    std::vector<int> afterTickOrder;
    /** The identifiers this editor listens to (removed in the destructor). */
    juce::StringArray listenedIdentifiers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
