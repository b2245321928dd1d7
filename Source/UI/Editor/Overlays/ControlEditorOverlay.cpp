/*
 * Opens a panel of up to two parameter rows over the page area. openControlEditor pairs each
 * requested entry with the state's parameter of the same identifier. open puts those pairs into
 * the rows, which the constructor creates hidden; it shows the rows in use and lays them side by
 * side. Each row reports back through closeRequested, which only hides the overlay.
 */
#include "ControlEditorOverlay.h"

#include "Parameter.h"

ControlEditorOverlay::ControlEditorOverlay()
{
    opacity = 0.95f;
    panelFill = juce::Colour (panelColour);

    for (int i = 0; i < maxRows; ++i)
    {
        auto row = std::make_unique<ControlEditorParameter>();
        addChildComponent (*row);
        // The rows call closeRequested on this overlay once they have written or reset a value.
        row->delegate = this;
        rows.push_back (std::move (row));
    }
}

ControlEditorOverlay::~ControlEditorOverlay()
{
    rows.clear();
    entries.clear();
}

bool ControlEditorOverlay::openControlEditor (juce::AudioProcessorValueTreeState& state,
                                              const std::vector<ControlEditorEntry>& request)
{
    std::vector<Entry> pairs;

    for (const auto& entry : request)
    {
        if (entry.parameter == nullptr)
            continue;

        // Entries whose identifier is not a parameter of the state are dropped without notice.
        if (auto* hostParameter = state.getParameter (juce::String (entry.parameter->identifier)))
            pairs.emplace_back (hostParameter, entry);
    }

    if (pairs.empty())
        return false;

    // The state's undo manager, which may be null, is handed on to every row.
    open (std::move (pairs), state.undoManager);
    return true;
}

void ControlEditorOverlay::open (std::vector<Entry> pairs, juce::UndoManager* undo)
{
    if (pairs.empty())
        return;

    // The panel has two rows; a longer request shows its first two entries.
    if (pairs.size() > (size_t) maxRows)
        pairs.resize ((size_t) maxRows);

    entries = std::move (pairs);

    for (auto i = (int) entries.size(); --i >= 0;)
    {
        rows[(size_t) i]->setEntry (entries[(size_t) i], undo);
        rows[(size_t) i]->setVisible (true);
    }

    // Rows past the entries are hidden, so a shorter request after a longer one leaves no old row
    // on screen.
    for (auto i = entries.size(); i < rows.size(); ++i)
        rows[i]->setVisible (false);

    resized();
    setVisible (true);
    toFront (true);

    // The value field can take the focus only once the overlay is on screen.
    if (isShowing())
        rows.front()->valueEditor->grabKeyboardFocus();
}

void ControlEditorOverlay::closeRequested()
{
    setVisible (false);
}

void ControlEditorOverlay::resized()
{
    const auto n = (int) entries.size();

    // No request yet: an empty panel and no row placed.
    if (n == 0)
    {
        contentBounds = {};
        return;
    }

    const auto w = getWidth();
    const auto h = getHeight();
    // The side margin shrinks as rows are added: 40% of the width on each side for one row and 20%
    // for two. For example, w 800, h 400 and n 2 give dx 160, dy 140, a 480 × 120 panel and two
    // rows 240 wide.
    const auto dx = (int) (0.4f / (float) n * (float) w);
    const auto dy = (int) (0.35f * (float) h);

    contentBounds = { dx, dy, juce::jmax (0, w - 2 * dx), juce::jmax (0, h - 2 * dy) };

    const auto x = contentBounds.getX(), y = contentBounds.getY();
    const auto cw = contentBounds.getWidth(), ch = contentBounds.getHeight();

    for (int i = n; --i >= 0;)
        rows[(size_t) i]->setBounds (x + (i * cw) / n, y, cw / n, ch);
}
