#pragma once

#include "SampleFileDropHandler.h"
#include "SampleWindow.h"
#include "ZoomAndPanView.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/**
    The zoomable frame of the sample display (a vertical drag zooms around the
    press point, a horizontal drag pans) around a SampleWindow. It moves the
    cursors and highlighted ranges for its container, and it accepts audio
    files dragged over it only through a SampleFileDropHandler: without one
    every drag is declined and the view never reads a file.
*/
class SampleView : public ZoomAndPanView,
                   public juce::FileDragAndDropTarget
{
public:
    explicit SampleView (SampleControlViewDelegate* delegate);
    ~SampleView() override;

    void setReversed (bool shouldBeReversed);
    void setSampleStart (float position);
    void setSampleEnd (float position);
    void setLoopStart (float position);

    void zoomGestureStarted() override;
    void zoomGestureEnded() override;
    void visibleRangeChanged (float start, float end, float anchor) override;

    void paint (juce::Graphics&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void loadDroppedFile (const juce::File& file);

    /** "*.wav,*.bwf,..." for every extension of every registered format, in order. */
    static juce::String buildFormatWildcard (juce::AudioFormatManager& manager);

    SampleWindow& getWindow() noexcept  { return *window; }

    SampleFileDropHandler* fileDropHandler = nullptr;
    std::unique_ptr<SampleWindow> window;
    juce::AudioFormatManager formatManager;
    bool dragOver = false;
    bool resetPending = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleView)
};
