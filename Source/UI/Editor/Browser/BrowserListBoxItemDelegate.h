#pragma once

class PresetObject;

/** Told by a browser row when its favourite star was clicked. */
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;

    virtual void favouriteToggled (PresetObject* item) = 0;
};
