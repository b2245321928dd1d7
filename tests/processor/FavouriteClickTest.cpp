// A favourite click as the browser row and the editor make it (the preset's mark changes, then
// the preset manager stores the favourites), on the processor's own settings file. The reads
// are counted by the system's file events, not by the code under test.

#include "MultibandCompressorProcessor.h"
#include "PresetManager.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
/** Counts the times a file was opened for reading and closed again, from inotify's events
    on its folder. The opens are watched too: the system merges an event with the unread one
    before it when the two are the same, and an open always lies between two closes. */
class ReadsOfFile
{
public:
    explicit ReadsOfFile (const juce::File& fileToWatch)
        : file (fileToWatch),
          descriptor (inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        if (descriptor >= 0)
            watching = inotify_add_watch (descriptor, file.getParentDirectory().getFullPathName().toRawUTF8(),
                                          IN_OPEN | IN_CLOSE_NOWRITE) >= 0;
    }

    ~ReadsOfFile()
    {
        if (descriptor >= 0)
            close (descriptor);
    }

    bool isWatching() const noexcept    { return watching; }

    /** The reads since the last call. Events are queued when the file is closed, so every
        read that has returned is counted. */
    int take()
    {
        int reads = 0;
        alignas (inotify_event) char buffer[4096];

        for (;;)
        {
            const auto length = read (descriptor, buffer, sizeof (buffer));

            if (length <= 0)
                return reads;

            for (ssize_t offset = 0; offset < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);

                if ((event->mask & IN_CLOSE_NOWRITE) != 0 && event->len > 0
                     && file.getFileName() == juce::String::fromUTF8 (event->name))
                    ++reads;

                offset += (ssize_t) (sizeof (inotify_event) + event->len);
            }
        }
    }

private:
    const juce::File file;
    const int descriptor;
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE (ReadsOfFile)
};
} // namespace

TEST (FavouriteClickTest, EachClickReadsTheSettingsFileOnceAndStoresTheMark)
{
    const auto settingsFile = SettingsFile::getSettingsFileLocation();
    settingsFile.deleteFile();

    MultibandCompressorProcessor processor;
    auto& manager = processor.getPresetManager();
    ASSERT_FALSE (manager.getPresets().empty());
    auto* preset = manager.getPresets().front();
    ASSERT_TRUE (settingsFile.existsAsFile());

    ReadsOfFile reads (settingsFile);
    ASSERT_TRUE (reads.isWatching());

    // Between the second and the third click another instance stores a favourite of its own:
    // the third click reads it with the file and keeps it.
    const juce::String otherLine ("USER/FROM ANOTHER INSTANCE\n");
    bool otherStored = false;

    for (const auto mark : { true, false, true })
    {
        preset->setFavourite (mark);
        manager.storeFavourites();
        EXPECT_EQ (reads.take(), 1) << "mark " << (int) mark;

        const auto stored = SettingsFile().readFavourites();
        EXPECT_EQ (stored.contains (preset->getFavouriteLine() + "\n"), mark) << stored;
        EXPECT_EQ (stored.contains (otherLine), otherStored) << stored;

        if (! mark)
        {
            ASSERT_TRUE (SettingsFile().storeFavourites (stored + otherLine));
            otherStored = true;
        }

        reads.take();
    }
}
