#pragma once

#include "ButtonLookAndFeel.h"
#include "PageSelectorDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

/**
    The row of page tabs between the header and the pages: one toggle per page,
    exactly one on. A click reports the tab's index to the delegate (which may be
    null: then nothing is reported). The editor only shows it for a design with
    more than one page.
*/
class PageSelector : public juce::Component
{
public:
    explicit PageSelector (PageSelectorDelegate* delegate);
    ~PageSelector() override;

    /** Appends one tab per name; the tab at selectedIndex starts on (none when the
        index is outside the list). */
    void setPages (const std::vector<std::string>& names, int selectedIndex);

    void resized() override;

    const std::vector<std::unique_ptr<juce::Button>>& getButtons() const noexcept { return buttons; }

    PageSelectorDelegate* delegate = nullptr;

private:
    std::vector<std::unique_ptr<juce::Button>> buttons;
    ButtonLookAndFeel buttonLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageSelector)
};
