/*
 * Builds the plugin window from a PluginDesign: the header, the pages and their sections, one
 * UIContainer per designed parameter, the page selector and the overlays. A timer then keeps them
 * in step with the processor. Parameter listeners may fire on any thread, so parameterChanged only
 * stores values in atomic slots, one per parameter index. timerCallback takes those values,
 * updates the enable rules and group switches, refreshes the header, the undo and redo buttons and
 * the containers, and finally runs the after-tick handlers. Header actions arrive through the
 * delegate methods, which drive the PresetManager and rebuild the browser's list.
 */
#include "Editor.h"

#include "ContainerBuilder.h"
#include "ControlEditorOverlay.h"
#include "ControlRules.h"
#include "DesignScale.h"
#include "DropdownListContainer.h"
#include "LinkedParameterEntry.h"
#include "OverlaysManager.h"
#include "Page.h"
#include "Parameter.h"
#include "PageSelector.h"
#include "PluginDesign.h"
#include "PluginHeader.h"
#include "PluginProcessor.h"
#include "Preset.h"
#include "PresetBrowser.h"
#include "PresetManager.h"
#include "Section.h"
#include "UIContainer.h"

#include <cmath>
#include <stdexcept>

Editor::Editor (PluginProcessor& processorToEdit, std::unique_ptr<PluginDesign> designToUse,
                std::unique_ptr<ContainerBuilder> builder)
    : juce::AudioProcessorEditor (processorToEdit),
      pluginProcessor (processorToEdit),
      design (std::move (designToUse)),
      controlEditorOverlay (std::make_unique<ControlEditorOverlay>()),
      pageSelector (std::make_unique<PageSelector> (this))
{
    // This is checked only in debug builds, and both pointers are dereferenced right after it.
    jassert (design != nullptr && builder != nullptr);

    // Turned on for the editor's lifetime; the destructor turns it off.
    pluginProcessor.getKernel().publishDisplayValues = true;
    presetManager = &pluginProcessor.getPresetManager();

    // The header: built from the design's parts; the design owns it.
    const auto parts = design->collectHeaderParts();
    auto newHeader = std::make_unique<PluginHeader> (parts.logoSvg, parts.logoImage, parts.aboutImage, parts.categories,
                                                     parts.hasPresetPacks, pluginProcessor.getProductCode());
    // A raw pointer to the header. The design owns the header, and the destructor resets the
    // design only after clearing the header's delegate.
    header = newHeader.get();
    design->setHeader (std::move (newHeader));

    // The design-scale values exist before anything is laid out (a first editor of
    // the processor writes them; a reopened one keeps what the first one wrote).
    if (! pluginProcessor.savedEditorSizeValid)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        const auto size = getInitialSize (*design, display != nullptr ? (float) display->userArea.getWidth() : 0.0f);
        // The multi-page flag and the MIDI-note-listener wish are passed along with the height.
        DesignScale::setDesignHeight (size.y, design->pages.size() > 1, pluginProcessor.wantsMidiNoteListener());
    }

    // There is one slot per parameter-list entry, and numPendingValues bounds every index check on
    // the slots.
    pendingValues = std::make_unique<PendingValue[]> (pluginProcessor.getKernel().parameterList->size());
    numPendingValues = (int) pluginProcessor.getKernel().parameterList->size();

    buildContainers (*builder);

    for (auto* page : design->pages)
        for (auto* section : page->getSections())
            section->applyColour();

    // Must follow buildContainers, because addContainer writes the element colours that this step
    // reads.
    colourLinkedDropdowns();

    header->presetManager = presetManager;
    // When there is no current preset the header shows "DEFAULT".
    header->setPresetName (presetManager->getCurrentPreset() != nullptr ? presetManager->getCurrentPresetName()
                                                                       : juce::String ("DEFAULT"));
    header->delegate = this;

    // The built containers are owned by builtContainers, so they outlive the builder.
    builder.reset();

    // enableRules holds raw pointers: the section rules first, then the design's.
    // applyControlRules applies them in this order.
    for (auto* page : design->pages)
        for (auto* section : page->getSections())
            if (section->enableRule != nullptr)
                enableRules.push_back (section->enableRule.get());

    for (auto* rule : design->getEnableRules())
        enableRules.push_back (rule);

    // An interval of zero or less starts no timer; the stored parameter changes are then never
    // taken and nothing refreshes.
    if (const auto interval = PluginDesign::timerIntervalFor (design->getFrameRate()); interval > 0)
        startTimer (interval);

    addAndMakeVisible (*header);

    std::vector<std::string> pageNames;

    for (auto* page : design->pages)
    {
        addAndMakeVisible (page);
        pageNames.push_back (page->getName());
    }

    // The selector is shown only with more than one page, and resized places it under the same
    // condition.
    if (design->pages.size() > 1)
    {
        pageSelector->setPages (pageNames, pluginProcessor.currentPageIndex);
        addAndMakeVisible (*pageSelector);
    }

    showPage (pluginProcessor.currentPageIndex);

    // Overlays lie above everything else, later ones above earlier ones; all start hidden.
    std::vector<juce::Component*> overlays { controlEditorOverlay.get() };

    // Insertion order sets the stacking: the control editor is lowest, then the browser, the alert
    // and the about overlay on top. A null entry is skipped below.
    if (auto* manager = header->overlaysManager.get())
        overlays.insert (overlays.end(), { manager->presetBrowser.get(), manager->alertOverlay.get(), manager->aboutOverlay.get() });

    for (auto* overlay : overlays)
    {
        if (overlay == nullptr)
            continue;

        addAndMakeVisible (overlay);
        overlay->setVisible (false);
    }

    // The header may have no browser, in which case the filter and folder hookup is skipped.
    if (auto* browser = header->presetBrowser)
    {
        browser->categoriesSelector->setSelectedCategories (presetManager->categoryFilter);
        browser->downloadQueue = &pluginProcessor.getDownloadQueue();
        browser->setPackItems (presetManager->getDirectories());
    }

    // The rules read the processor's current values before the first layout and the first
    // container refresh.
    syncControlRules();
    applySize();
    refreshPresetDisplay();
    refreshContainers();
    // From here on, resized saves the window size to the processor; sizes set during construction
    // are handled by applySize.
    constructed = true;
}

Editor::~Editor()
{
    // Nothing may reach the containers while they go: the listeners and the timer stop first.
    stopTimer();

    auto& state = pluginProcessor.getParameters();

    // Only the identifiers registered in buildContainers are unregistered.
    for (const auto& identifier : listenedIdentifiers)
        state.removeParameterListener (identifier, this);

    pluginProcessor.getKernel().publishDisplayValues = false;

    // The header belongs to the design, which lives a while longer, so its calls back into the
    // editor are cut here.
    if (header != nullptr)
        header->delegate = nullptr;

    // Overlays owned elsewhere leave the component tree before their owner (the design's header) goes.
    removeAllChildren();

    // Ready-made containers are not owned here and may outlive the editor, so their back pointer
    // is cleared.
    for (auto& [index, container] : containers)
        container->delegate = nullptr;

    // The index map goes first; then builtContainers destroys the containers the editor built, and
    // then the design goes.
    containers.clear();
    builtContainers.clear();
    enableRules.clear();
    design.reset();
    pageSelector.reset();
    controlEditorOverlay.reset();
}

//==============================================================================
juce::Point<float> Editor::getInitialSize (const PluginDesign& designToSize, float displayWidth) noexcept
{
    // For a 1200 by 800 design on a 1280-wide display: 0.8 × 1280 is 1024, so the result is 1024
    // by about 683. A display width of 0 keeps the design's own size.
    auto w = (float) designToSize.width;

    if (displayWidth > 0.0f)
        w = std::min (w, 0.8f * displayWidth);

    const auto h = w * (float) designToSize.height / (float) designToSize.width;
    return { w, h };
}

void Editor::applySize()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto initial = getInitialSize (*design, display != nullptr ? (float) display->userArea.getWidth() : 0.0f);

    // Limits first, then the corner: in JUCE 7 setResizeLimits alone would let the host resize freely.
    setResizeLimits ((int) (design->minimumScale * (float) design->width), (int) (design->minimumScale * (float) design->height),
                     (int) (design->maximumScale * (float) design->width), (int) (design->maximumScale * (float) design->height));
    setResizable (false, true);

    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (std::max (0.0, (double) initial.x / (double) initial.y));

    // A reopened editor takes the processor's saved size; the first editor stores its initial size
    // there.
    if (pluginProcessor.savedEditorSizeValid)
    {
        setSize ((int) pluginProcessor.savedEditorWidth, (int) pluginProcessor.savedEditorHeight);
    }
    else
    {
        setSize ((int) initial.x, (int) initial.y);
        pluginProcessor.savedEditorWidth = initial.x;
        pluginProcessor.savedEditorHeight = initial.y;
        pluginProcessor.savedEditorSizeValid = true;
    }
}

//==============================================================================
void Editor::buildContainers (ContainerBuilder& builder)
{
    auto& kernel = pluginProcessor.getKernel();
    auto& list = *kernel.parameterList;
    auto& state = pluginProcessor.getParameters();

    for (int index = 0; index < (int) list.size(); ++index)
    {
        auto& entry = list.getEntry (index);
        const auto identifier = juce::String (entry.identifier);

        // A listener is registered for every entry the state knows, including entries without a
        // design element.
        if (state.getParameter (identifier) != nullptr)
        {
            state.addParameterListener (identifier, this);
            listenedIdentifiers.add (identifier);
        }

        const auto found = design->elements.find (index);

        if (found == design->elements.end())
            continue;

        const auto& element = found->second;

        // Skipped: the element has neither a type to build nor a ready-made container.
        if (element.containerType < 0 && element.container == nullptr)
            continue;

        std::vector<ParameterBase*> parameters;

        // The element's further parameters, apart from the entry itself, go to the builder as
        // pointers into the list.
        for (const auto further : element.parameterIndices)
            parameters.push_back (&list.getEntry (further));

        auto labels = element.labels;

        // A drop-down without labels of its own shows the parameter's names. Only drop-downs with
        // a non-empty link list are queued for colouring.
        if (element.containerType == (int) ContainerType::dropdownListContainer && labels.empty())
        {
            if (auto* parameter = dynamic_cast<Parameter*> (&entry))
            {
                labels = parameter->names;

                if (parameter->linkedParameters != nullptr && ! parameter->linkedParameters->empty())
                    linkedDropdowns.push_back (index);
            }
        }

        if (element.container != nullptr)
        {
            // A ready-made container stays with whoever made it.
            element.container->setParameter (&entry);
            // This container is not put into builtContainers, so the editor never destroys it.
            addContainer (index, *element.container, element);
            continue;
        }

        std::unique_ptr<UIContainer> container;

        try
        {
            // If this throws, container stays null and the loop moves on to the next index.
            container = builder.build (&entry, element.name, element.containerType, parameters, labels, element.colours);
        }
        catch (const std::out_of_range&)
        {
            // An element giving its type too few parameters is a design error; the window
            // opens without that control rather than taking the host down.
            jassertfalse;
        }

        if (container == nullptr)
            continue;

        auto& built = *container;
        // Moving the unique_ptr does not move the object, so the reference taken above stays
        // valid.
        builtContainers.push_back (std::move (container));
        addContainer (index, built, element);
    }
}

void Editor::addContainer (int index, UIContainer& container, const DesignElement& element)
{
    container.delegate = this;
    container.attachToState (pluginProcessor.getParameters());
    container.separators = element.separators;
    // A later container with the same index replaces the earlier one in the map.
    containers[index] = &container;

    const auto furtherIndices = element.parameterIndices;

    for (auto* page : design->pages)
    {
        for (auto* section : page->getSections())
        {
            const auto indices = section->getParameterIndices();

            // Only the first section listing the index takes the container, because of the break
            // below.
            if (std::find (indices.begin(), indices.end(), index) == indices.end())
                continue;

            section->addAndMakeVisible (container);

            // A title toggle needs both the index match and hasTitleToggle. A title toggle or LED
            // hides its title; every other container becomes a section item.
            if (index == section->titleToggleIndex && section->hasTitleToggle)
            {
                section->titleToggle = &container;
                container.hideTitle();
            }
            else if (index == section->ledIndex)
            {
                section->led = &container;
                container.hideTitle();
            }
            else
            {
                section->items[index] = &container;
            }

            // The element and its further parameters take the section's colour, which
            // colourLinkedDropdowns reads later.
            design->elements[index].colour = section->colour;

            for (const auto further : furtherIndices)
                design->elements[further].colour = section->colour;

            break;
        }
    }
}

void Editor::colourLinkedDropdowns()
{
    // A drop-down list whose items stand for other parameters shows each item in the colour
    // of that parameter's section (or the design's background colour for a name that is no
    // parameter, such as "None").
    auto& list = *pluginProcessor.getKernel().parameterList;

    for (const auto index : linkedDropdowns)
    {
        auto* parameter = dynamic_cast<Parameter*> (&list.getEntry (index));
        auto* dropdown = dynamic_cast<DropdownListContainer*> (getContainer (index));

        // A drop-down whose item colours are locked keeps them.
        if (parameter == nullptr || dropdown == nullptr || parameter->linkedParameters == nullptr || dropdown->itemColoursLocked)
            continue;

        std::vector<juce::Colour> colours;

        for (const auto& link : *parameter->linkedParameters)
        {
            int linkedIndex = -1;

            // A linear scan over the list for each link. If several entries share the name, the
            // last match wins.
            for (size_t i = 0; i < list.size(); ++i)
                if (list.entries[i] != nullptr && list.entries[i]->identifier == link.name)
                    linkedIndex = (int) i;

            colours.push_back (linkedIndex >= 0 ? design->elements[linkedIndex].colour
                                                : design->getBackgroundColour (link.name));
        }

        dropdown->setItemColours (colours);
    }
}

UIContainer* Editor::getContainer (int parameterIndex) const
{
    const auto found = containers.find (parameterIndex);
    return found != containers.end() ? found->second : nullptr;
}

//==============================================================================
void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d1d1d));
}

void Editor::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Set before anything is laid out, so DesignScale users see the new height.
    DesignScale::editorHeight = h;

    // With a design height of 800 and a window 600 high, s is 0.75, so a design header of 60
    // becomes 45.
    const auto s = h / DesignScale::designHeight;
    const auto headerHeight = s * DesignScale::headerHeight;
    const auto selectorHeight = s * DesignScale::pageSelectorHeight;
    const auto footerHeight = s * DesignScale::footerHeight;

    if (header != nullptr)
        header->setBounds (0, 0, (int) w, (int) headerHeight);

    for (auto* page : design->pages)
        page->setBounds (0, (int) (selectorHeight + headerHeight), (int) w, (int) (h - headerHeight - selectorHeight - footerHeight));

    if (design->pages.size() > 1)
        pageSelector->setBounds (0, (int) headerHeight, (int) w, (int) selectorHeight);

    // Overlay edges are rounded to the nearest pixel (44.6 gives 45), unlike the truncating casts
    // used above.
    const auto even = [] (float v) { return (int) std::nearbyint (v); };
    // The overlays cover the page selector and the pages, from under the header down to the
    // footer.
    const juce::Rectangle<int> overlayArea (0, even (headerHeight), even (w), even (h - headerHeight - footerHeight));

    controlEditorOverlay->setBounds (overlayArea);

    if (header != nullptr)
    {
        if (header->presetBrowser != nullptr)
            header->presetBrowser->setBounds (overlayArea);

        if (auto* manager = header->overlaysManager.get())
        {
            if (manager->aboutOverlay != nullptr)
                manager->aboutOverlay->setBounds (overlayArea);

            if (manager->alertOverlay != nullptr)
                manager->alertOverlay->setBounds (overlayArea);
        }
    }

    // Only sizes set after construction are saved; sizes set while building are written by
    // applySize.
    if (constructed)
    {
        pluginProcessor.savedEditorWidth = w;
        pluginProcessor.savedEditorHeight = h;
    }
}

//==============================================================================
void Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store only.
    const auto index = pluginProcessor.getParameterIndex (parameterID);

    // An identifier with no index (negative) or one outside the slots is ignored.
    if (index < 0 || index >= numPendingValues)
        return;

    // The value is written before the release store of dirty, so a reader that acquires dirty also
    // sees this value.
    pendingValues[(size_t) index].value.store (newValue, std::memory_order_relaxed);
    pendingValues[(size_t) index].dirty.store (true, std::memory_order_release);
    anyPending.store (true, std::memory_order_release);
}

void Editor::takePendingChanges()
{
    // The flag is cleared before the scan, so a change arriving during the scan sets it again for
    // the next tick.
    if (! anyPending.exchange (false, std::memory_order_acq_rel))
        return;

    // The switches are fetched once for the whole scan.
    const auto switches = design->getGroupSwitches();

    for (int index = 0; index < numPendingValues; ++index)
    {
        // dirty is cleared before the value is read, so a newer write in between marks the slot
        // again and is read on a later tick.
        if (! pendingValues[(size_t) index].dirty.exchange (false, std::memory_order_acq_rel))
            continue;

        auto& slot = pendingValues[(size_t) index];
        const auto value = slot.value.load (std::memory_order_relaxed);
        // The rules record the change before the per-change hook sees it.
        ControlRules::storeParameterChange (enableRules, switches, index, value);
        handleParameterChange (index, value);

        // Only indices registered with applyAfterTick keep their value; several changes in one
        // tick leave only the last one.
        if (slot.appliedAfterTick)
        {
            slot.taken = value;
            slot.dueAfterTick = true;
        }
    }
}

void Editor::handleParameterChange (int, float) {}

void Editor::applyAfterTick (std::initializer_list<int> parameterIndices)
{
    for (const auto index : parameterIndices)
    {
        // Out-of-range and already-registered indices are skipped, so afterTickOrder holds each
        // index once, in the order of its first registration.
        if (index < 0 || index >= numPendingValues || pendingValues[(size_t) index].appliedAfterTick)
            continue;

        pendingValues[(size_t) index].appliedAfterTick = true;
        afterTickOrder.push_back (index);
    }
}

void Editor::handleParameterChangeAfterTick (int, float) {}

// Runs at the end of each tick, after the containers and rules have been refreshed, and hands each
// due index its last taken value.
void Editor::applyChangesAfterTick()
{
    for (const auto index : afterTickOrder)
    {
        auto& slot = pendingValues[(size_t) index];

        if (! slot.dueAfterTick)
            continue;

        slot.dueAfterTick = false;
        handleParameterChangeAfterTick (index, slot.taken);
    }
}

void Editor::timerCallback()
{
    takePendingChanges();

    // exchange clears the flag, so the list is rebuilt once per change signal.
    if (presetManager->presetListChanged.exchange (false))
        refreshPresetDisplay();

    const auto latestVersion = pluginProcessor.getLatestVersionText();

    if (header->latestVersionText != latestVersion)
        header->latestVersionText = latestVersion;

    const auto message = pluginProcessor.getMessageText();

    if (header->messageText != message)
        header->messageText = message;

    // Runs after the new version and message texts are in place.
    header->update();

    // SAVE and DELETE follow the current preset, whoever changed it (a host state, another load).
    updatePresetButtons();

    auto& undoManager = pluginProcessor.getUndoManager();

    if (header->undoButton != nullptr)
        header->undoButton->setEnabled (undoManager.canUndo());

    if (header->redoButton != nullptr)
        header->redoButton->setEnabled (undoManager.canRedo());

    // Containers refresh first; then the rules set inactivity and visibility; the after-tick
    // handlers run last.
    refreshContainers();
    applyControlRules();
    applyChangesAfterTick();
}

void Editor::refreshContainers()
{
    for (auto& [index, container] : containers)
    {
        // Every container updates its title colour; only those with an output refresh their value.
        container->updateTitleColour();

        if (container->hasOutput)
            container->refresh();
    }
}

//==============================================================================
void Editor::syncControlRules()
{
    // Unlike the per-change storeParameterChange, this reads every value from the processor, then
    // applies the result.
    ControlRules::syncAll (enableRules, design->getGroupSwitches(),
                           [this] (int index) { return pluginProcessor.getParameterValue (index); });
    applyControlRules();
}

void Editor::applyControlRules()
{
    // The rules set inactivity first; the group switches then set visibility.
    for (auto* rule : enableRules)
        applyEnableRule (*rule);

    for (auto* groupSwitch : design->getGroupSwitches())
        applyGroupSwitch (*groupSwitch);
}

void Editor::applyEnableRule (ControlEnableRule& rule)
{
    ControlRules::applyRule (rule, [this] (int index, bool inactive)
    {
        // An index without a container is skipped.
        if (auto* container = getContainer (index))
            container->setInactive (inactive);
    });
}

void Editor::applyGroupSwitch (ControlGroupSwitch& groupSwitch)
{
    ControlRules::applySwitch (groupSwitch, [this] (int index, bool visible)
    {
        if (auto* container = getContainer (index))
            container->setVisible (visible);
    });
}

//==============================================================================
void Editor::openControlEditor (std::vector<ControlEditorEntry> entries)
{
    controlEditorOverlay->openControlEditor (pluginProcessor.getParameters(), entries);
}

void Editor::showPage (int pageIndex)
{
    // Sections are added again only to the page being shown; every page's visibility is set.
    for (size_t j = 0; j < design->pages.size(); ++j)
    {
        auto* page = design->pages[j];

        if ((int) j == pageIndex)
            for (auto* section : page->getSections())
                page->addAndMakeVisible (section);

        page->setVisible ((int) j == pageIndex);
    }

    // Stored in the processor so a reopened editor shows the same page.
    pluginProcessor.currentPageIndex = pageIndex;
}

void Editor::pageSelected (int pageIndex)
{
    showPage (pageIndex);
}

//==============================================================================
void Editor::refreshPresetDisplay()
{
    // The list is rebuilt first, because selectPreset looks the selected preset up among the new
    // rows.
    header->setPresetList (presetManager->getFilteredPresets());
    showSelectedPreset();
    updatePresetButtons();
}

void Editor::showSelectedPreset()
{
    if (auto* selected = presetManager->getSelectedPreset(); selected != nullptr && header->presetBrowser != nullptr)
        header->presetBrowser->selectPreset (selected);
}

void Editor::updatePresetButtons()
{
    if (header->presetBrowser != nullptr)
        header->presetBrowser->updatePresetButtons (presetManager->getCurrentPreset());
}

void Editor::showPresetAlert (const juce::String& message)
{
    auto* manager = header->overlaysManager.get();

    // With no manager or no alert overlay, the message is dropped.
    if (manager == nullptr || manager->alertOverlay == nullptr)
        return;

    // One overlay at a time: the message takes the browser's place.
    if (! manager->alertOverlay->isVisible())
        manager->toggle (manager->alertOverlay.get());

    manager->alertOverlay->showMessage (message);
}

void Editor::selectDirectory (PresetDirectory* directory)
{
    // The filtered list is rebuilt for the new folder.
    presetManager->currentDirectory = directory;
    refreshPresetDisplay();
}

void Editor::selectPreset (Preset* preset)
{
    // The selection moves only when the load succeeds.
    if (presetManager->loadPreset (preset))
        showSelectedPreset();
}

void Editor::overwritePreset (Preset* preset)
{
    // Copies: saving rescans the user presets, which frees this one.
    if (preset != nullptr)
        savePresetAs (juce::String (preset->name), std::vector<juce::String> (preset->categories));
}

void Editor::savePresetAs (const juce::String& nameToSave, std::vector<juce::String> categories)
{
    // A copy: the name may belong to a user preset the save's rescan frees (an overwrite).
    const juce::String presetName (nameToSave);

    if (! presetManager->savePreset (presetName, categories))
    {
        // Nothing was written and nothing is reloaded: the live state stays as it is.
        showPresetAlert (saveFailedMessage);
        return;
    }

    // The browser's list held presets the save's rescan freed: it is rebuilt first.
    header->setPresetList (presetManager->getFilteredPresets());

    // The saved user preset, found by its file - never a factory, pack or built-in
    // preset that happens to have the same name.
    const auto savedPath = presetManager->writeUserPresetFile (presetName).getFullPathName();
    Preset* saved = nullptr;

    // Only user-file presets are compared, and the last match wins.
    for (auto* preset : presetManager->getPresets())
        if (preset->source == Preset::userFile && savedPath.isNotEmpty() && preset->path == savedPath)
            saved = preset;

    if (saved == nullptr)
        return;

    // Reloading the overwritten current preset clears the modified flag and marks the current
    // preset as changed.
    if (saved == presetManager->getCurrentPreset())
    {
        // Overwritten in place: the file now holds the live state.
        presetManager->loadPreset (saved);
        presetManager->presetModified = false;
        presetManager->currentPresetChanged = true;
    }
    else
    {
        presetManager->loadPreset (saved);
    }

    showSelectedPreset();
    updatePresetButtons();
}

void Editor::deletePreset (Preset* preset)
{
    if (! presetManager->deletePreset (preset))
    {
        showPresetAlert (deleteFailedMessage);
        return;
    }

    // The list is rebuilt without the deleted preset; no selection is shown again.
    header->setPresetList (presetManager->getFilteredPresets());
    updatePresetButtons();
}

void Editor::setCategoryFilter (std::vector<juce::String> categories)
{
    // The filter is moved in, and the refresh applies it to the list.
    presetManager->categoryFilter = std::move (categories);
    refreshPresetDisplay();
}

void Editor::setSearchText (const juce::String& searchText)
{
    presetManager->searchText = searchText;
    refreshPresetDisplay();
}

void Editor::favouritesChanged()
{
    refreshPresetDisplay();
    // The list is refreshed before the favourites are stored.
    presetManager->storeFavourites();
}

void Editor::randomiseParameters()
{
    pluginProcessor.randomiseParameters();
}

void Editor::undo()
{
    // Undo and redo act only when the undo manager reports a step is available.
    if (pluginProcessor.getUndoManager().canUndo())
        pluginProcessor.getUndoManager().undo();
}

void Editor::redo()
{
    if (pluginProcessor.getUndoManager().canRedo())
        pluginProcessor.getUndoManager().redo();
}

void Editor::presetBrowserClosed()
{
    // The processor restores the favourites, and the list is filtered again with them.
    pluginProcessor.restoreFavourites();
    refreshPresetDisplay();
}
