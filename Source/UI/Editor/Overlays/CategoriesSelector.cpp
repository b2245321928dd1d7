/*
 * Builds one toggle per category, lays them out in rows, and keeps the list of categories switched
 * on. setCategories creates the toggles, and their clicks go to toggleCategory. layoutRows turns a
 * width into rows of placements, while resized only turns the stored placements into bounds, so
 * layoutRows has to run before resized for the toggles to get a size. setSelectedCategories sets
 * the toggles from outside without telling the delegate, while toggleCategory updates the list and
 * reports it.
 */
#include "CategoriesSelector.h"

#include <algorithm>

CategoriesSelector::CategoriesSelector() = default;

CategoriesSelector::~CategoriesSelector()
{
    // Each toggle points at the member look-and-feel, so that pointer is cleared before the
    // toggles are destroyed.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);

    buttons.clear();
    rows.clear();
}

void CategoriesSelector::setCategories (const std::vector<juce::String>& categoryNames)
{
    for (const auto& name : categoryNames)
    {
        auto button = std::make_unique<juce::ToggleButton> (name.toUpperCase());
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (toggleColour));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (toggleOnColour));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
        button->setLookAndFeel (&lookAndFeel);

        auto* raw = button.get();
        // The lambda keeps the name in its original case; toggleCategory lowers it before storing
        // it.
        button->onClick = [this, name, raw] { toggleCategory (name, *raw); };

        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
}

unsigned int CategoriesSelector::layoutRows (float width)
{
    if (buttons.empty())
        return 0;

    rows.clear();
    rows.emplace_back();
    auto r = 0;

    // A toggle's weight is its text length plus one, so "PAD" weighs 4.
    const auto charactersOf = [] (const juce::ToggleButton& b) { return (float) (b.getButtonText().length() + 1); };

    // In single-row mode each toggle gets a share of the full width in proportion to its weight:
    // weights 4 and 6 over 200 give widths 80 and 120, starting at 0 and 80.
    if (singleRow)
    {
        auto total = 0.0f;

        for (const auto& button : buttons)
            total += charactersOf (*button);

        auto x = 0.0f;

        for (const auto& button : buttons)
        {
            const auto w = charactersOf (*button) / total * width;
            rows[0].push_back ({ button.get(), x, 0.0f, w });
            x += w;
        }

        return (unsigned int) rows.size();
    }

    // Closes a row: its placements follow each other from a start that centres them.
    const auto centre = [] (std::vector<Placement>& row, float start)
    {
        auto x = start;

        for (auto& placement : row)
        {
            placement.x = x;
            x += placement.width;
        }
    };

    auto rowX = 0.0f;

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // In the row layout a toggle's width is its weight divided by 8.5, times a third of the
        // width, so at width 300 a weight of 4 gives about 47.
        const auto w = charactersOf (*buttons[i]) / 8.5f * width / 3.0f;

        // A toggle that would reach the right edge starts a new row, and the finished row is
        // shifted right by half its leftover space: a row ending at 250 of 300 starts at 25.
        if (rowX + w >= width)
        {
            centre (rows[(size_t) r], (width - rowX) * 0.5f);
            rowX = 0.0f;
            ++r;
            rows.emplace_back();
        }

        rows[(size_t) r].push_back ({ buttons[i].get(), rowX, (float) r, w });

        // The last toggle closes its row the same way, counting its own width.
        if (i + 1 == buttons.size())
            centre (rows[(size_t) r], (width - (rowX + w)) * 0.5f);

        rowX += w;
    }

    return (unsigned int) rows.size();
}

void CategoriesSelector::resized()
{
    area = getLocalBounds();

    if (rows.empty())
        return;

    const auto n = (float) rows.size();
    const auto areaHeight = (float) area.getHeight();

    // Each row takes 1/n of the height, and placement.row is the row index: with 3 rows in 90
    // pixels, row 2 starts 60 pixels down.
    for (const auto& row : rows)
        for (const auto& placement : row)
            placement.button->setBounds ((int) ((float) area.getX() + placement.x),
                                         (int) ((float) area.getY() + placement.row / n * areaHeight),
                                         (int) placement.width,
                                         (int) (areaHeight * (1.0f / n)));
}

void CategoriesSelector::setSelectedCategories (const std::vector<juce::String>& categories)
{
    for (auto& button : buttons)
    {
        const auto text = button->getButtonText().toLowerCase();
        // The comparison uses the lower-cased toggle text, so only lower-case names switch a
        // toggle on.
        const auto on = std::find (categories.begin(), categories.end(), text) != categories.end();
        button->setToggleState (on, juce::dontSendNotification);
    }

    selectedCategories = categories;
}

void CategoriesSelector::toggleCategory (const juce::String& categoryName, juce::ToggleButton& button)
{
    const auto lower = categoryName.toLowerCase();

    if (button.getToggleState())
        selectedCategories.push_back (lower);
    else
        selectedCategories.erase (std::remove (selectedCategories.begin(), selectedCategories.end(), lower),
                                  selectedCategories.end());

    if (delegate != nullptr)
        delegate->categoriesChanged (selectedCategories);
}
