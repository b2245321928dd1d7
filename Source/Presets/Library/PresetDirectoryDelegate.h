#pragma once

class PresetDirectory;

/** Told when the files of a preset directory changed on disk. */
class PresetDirectoryDelegate
{
public:
    virtual ~PresetDirectoryDelegate() = default;

    /** May be called on any thread. */
    virtual void directoryContentChanged (PresetDirectory* directory) = 0;
};
