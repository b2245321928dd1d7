/*
 * Reads a folder through std::filesystem, makes a juce::File only from each name SafeText accepts
 * and collects the other names in escaped form; it also removes a whole tree at a path. Filesystem
 * errors come back through std::error_code rather than exceptions.
 */
#include "SafeFolder.h"
#include "SafeText.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

SafeFolder::Listing SafeFolder::list (const juce::File& folder, Kind kind, const juce::String& suffix)
{
    Listing listing;

    if (folder == juce::File())
        return listing;

    std::error_code error;
    fs::directory_iterator it (fs::path (folder.getFullPathName().toStdString()),
                               fs::directory_options::skip_permission_denied, error);

    // A read error ends the loop, and the entries already gathered are still sorted and returned.
    for (; ! error && it != fs::directory_iterator(); it.increment (error))
    {
        const auto& entry = *it;
        // These are the name's raw bytes, checked before any String is made from them.
        const std::string name = entry.path().filename().native();
        const auto text = SafeText::fromBytes (name.data(), name.size());

        if (! text.has_value())
        {
            listing.skippedNames.add (SafeText::escape (name.data(), name.size()));
            continue;
        }

        std::error_code typeError;
        // Both tests follow symbolic links, and an entry whose type cannot be read is skipped.
        const auto wanted = kind == Kind::folders ? entry.is_directory (typeError)
                                                  : entry.is_regular_file (typeError);

        if (typeError || ! wanted || (suffix.isNotEmpty() && ! text->endsWith (suffix)))
            continue;

        listing.items.push_back (folder.getChildFile (*text));
    }

    std::sort (listing.items.begin(), listing.items.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compare (b.getFileName()) < 0; });
    return listing;
}

bool SafeFolder::removeRecursively (const juce::File& target)
{
    if (target == juce::File())
        return false;

    const fs::path path (target.getFullPathName().toStdString());
    std::error_code error;
    fs::remove_all (path, error);
    // Success is judged by what is left at the path, not by remove_all's error. symlink_status
    // does not follow a link, so a link left behind still counts as remaining, and a partial
    // removal returns false.
    return ! fs::exists (fs::symlink_status (path, error));
}
