#pragma once

/** Told when the user asks to download the pack the view shows. */
class PresetPackInfoViewDelegate
{
public:
    virtual ~PresetPackInfoViewDelegate() = default;

    virtual void packActionRequested() = 0;
};
