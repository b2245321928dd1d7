#pragma once

class BrowserListBoxModel;
class Preset;
class PresetObject;

/** What a browser list reports to the preset browser. */
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;

    /** A row was selected (by the mouse, the keyboard or the program); a cleared selection is not reported. */
    virtual void rowSelected (BrowserListBoxModel* model, PresetObject* item, int row) = 0;

    /** A preset's favourite mark was toggled (its flag has already changed). */
    virtual void favouriteToggled (PresetObject* item) = 0;
};
