/*
 * Owns the SampleWindow and writes state into it. The setters set cursor positions and lane fields
 * directly. visibleRangeChanged gives each lane the new range and gives the control view the zoom
 * anchor. Lanes are flagged with pathDirty and repaintPending rather than repainted here. Dropped
 * files pass through the format manager to the drop handler.
 */
#include "SampleView.h"

SampleView::SampleView (SampleControlViewDelegate* delegate)
    : window (std::make_unique<SampleWindow> (delegate))
{
    // The inherited content pointer refers to the window, while ownership stays with `window`.
    content = window.get();
    addAndMakeVisible (*window);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // With no registered formats, createReaderFor finds no reader and every drag is declined.
    formatManager.registerBasicFormats();
}

SampleView::~SampleView() = default;

void SampleView::setReversed (bool shouldBeReversed)
{
    for (auto& lane : window->lanes)
    {
        lane->reversed = shouldBeReversed;
        // Peaks are recomputed with the new direction before the path is marked for rebuilding.
        lane->updatePeaks();
        lane->pathDirty = true;
        lane->repaintPending = true;
    }
}

void SampleView::setSampleStart (float position)
{
    // Setting the position directly skips SampleCursor's drag path, so the control delegate is not
    // called back, and the value is not clamped here.
    window->controlView->getCursor (SampleControlView::startCursor).position = position;
    window->controlView->resized();

    for (auto& lane : window->lanes)
    {
        lane->highlightStart = position;
        lane->repaintPending = true;
    }
}

void SampleView::setSampleEnd (float position)
{
    window->controlView->getCursor (SampleControlView::endCursor).position = position;
    window->controlView->resized();
    window->controlView->repaint();

    for (auto& lane : window->lanes)
    {
        lane->highlightEnd = position;
        lane->repaintPending = true;
    }
}

void SampleView::setLoopStart (float position)
{
    window->controlView->getCursor (SampleControlView::loopStartCursor).position = position;
    window->controlView->resized();
    window->controlView->repaint();
}

void SampleView::zoomGestureStarted()
{
    window->controlView->anchorVisible = true;
    window->controlView->repaint();
}

void SampleView::zoomGestureEnded()
{
    window->controlView->anchorVisible = false;
    window->controlView->repaint();
}

void SampleView::visibleRangeChanged (float start, float end, float anchor)
{
    for (auto& lane : window->lanes)
    {
        lane->visibleStart = start;
        lane->visibleEnd = end;
        lane->updatePeaks();
        lane->pathDirty = true;
        lane->repaintPending = true;
    }

    window->controlView->anchorPosition = anchor;
    window->controlView->repaint();
}

void SampleView::paint (juce::Graphics& g)
{
    if (dragOver)
        g.fillAll (juce::Colour (0x0deee2df));
}

bool SampleView::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (fileDropHandler == nullptr || files.isEmpty())
        return false;

    // Only the first file is tested. A reader is opened just to ask canLoad and is released on
    // return, so each call opens the file.
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (juce::File (files[0])));
    return reader != nullptr && fileDropHandler->canLoad (reader.get());
}

void SampleView::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
    repaint();
}

void SampleView::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
    repaint();
}

void SampleView::filesDropped (const juce::StringArray& files, int, int)
{
    if (! files.isEmpty())
        loadDroppedFile (juce::File (files[0]));

    // The highlight is cleared whether or not the file was loaded.
    dragOver = false;
    repaint();
}

void SampleView::loadDroppedFile (const juce::File& file)
{
    if (fileDropHandler == nullptr)
        return;

    // The reader lives for the call only; a declined or unreadable file changes nothing.
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

    if (reader != nullptr && fileDropHandler->canLoad (reader.get()))
        fileDropHandler->load (reader.get());
}

juce::String SampleView::buildFormatWildcard (juce::AudioFormatManager& manager)
{
    juce::String result;

    for (int i = 0; i < manager.getNumKnownFormats(); ++i)
        for (const auto& extension : manager.getKnownFormat (i)->getFileExtensions())
            result << "*" << extension << ",";

    // Formats with .wav and .aiff give "*.wav,*.aiff," and the trailing comma is dropped; with no
    // formats the result is an empty string.
    return result.dropLastCharacters (1);
}
