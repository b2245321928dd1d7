/*
 * Turns left-button drags into horizontal zoom and pan of the content child. mouseDown reads the
 * current offset and zoom back from the content's bounds and hides the pointer. Each drag runs one
 * incremental step of applyZoomAndPan, and mouseUp puts the pointer back at its pressed height.
 */
#include "ZoomAndPanView.h"

ZoomAndPanView::ZoomAndPanView() = default;
ZoomAndPanView::~ZoomAndPanView() = default;

void ZoomAndPanView::visibleRangeChanged (float, float, float) {}

void ZoomAndPanView::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown() || getWidth() <= 0 || getHeight() <= 0)
        return;

    zoomGestureStarted();
    setMouseCursor (juce::MouseCursor::NoCursor);

    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    // Saved so mouseUp can return the pointer to the height it was pressed at.
    savedPointer = event.source.getScreenPosition() / scale;

    downX = currentX = event.position.x / (float) getWidth();
    downY = currentY = event.position.y / (float) getHeight();

    if (content != nullptr)
    {
        offsetX = (float) content->getX() / (float) getWidth();
        zoomX = (float) content->getWidth() / (float) getWidth();
    }

    offsetY = 0.0f;
    zoomY = 1.0f;
    applyZoomAndPan();
}

void ZoomAndPanView::mouseDrag (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown() || getWidth() <= 0 || getHeight() <= 0)
        return;

    currentX = event.position.x / (float) getWidth();
    currentY = event.position.y / (float) getHeight();
    applyZoomAndPan();
}

void ZoomAndPanView::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    zoomGestureEnded();

    const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto now = event.source.getScreenPosition() / scale;
    auto source = event.source;
    source.setScreenPosition (juce::Point<float> (now.x, savedPointer.y));
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resized()
{
    applyZoomAndPan();
}

void ZoomAndPanView::applyZoomAndPan()
{
    const auto z = zoomX;
    const auto a = offsetX;

    // The zoom step, limited so that the new zoom stays in 1 .. maxZoom.
    auto delta = (downY - currentY) * z * zoomSensitivity;
    // Dragging down makes delta negative and zooms in: from zoom 1, a drag of 0.1 of the height
    // gives delta -0.3 and zoom 1.3.
    delta = juce::jmax (delta, z - maxZoom);
    delta = juce::jmin (delta, z - 1.0f);
    const auto newZoom = z - delta;

    // The sample position under the reference point follows the pointer.
    const auto anchor = (downX - a) / z;
    // anchor is the content fraction under the previous pointer x; adding anchor * delta keeps
    // that point still while the zoom changes.
    const auto pan = (currentX - downX) + anchor * delta;

    auto newOffset = juce::jmin (a + pan, 0.0f);   // the content never leaves the left edge
    // ...and it never leaves a gap on the right: at zoom 1.3 the offset stays within -0.3 .. 0.
    newOffset = juce::jmax (newOffset, 1.0f - newZoom);

    // Each call is one step: the reference moves to the pointer, so the next drag measures only
    // new movement, and a call with no movement only re-clamps and lays out again.
    downX = currentX;
    downY = currentY;
    offsetX = newOffset;
    offsetY = 0.0f;
    zoomX = newZoom;
    zoomY = 1.0f;

    if (content != nullptr)
        content->setBounds ((int) ((float) getWidth() * newOffset), 0,
                            (int) ((float) getWidth() * newZoom), getHeight());

    // Visible fraction of the content: offset -0.3 at zoom 1.3 gives about 0.23 .. 1.
    visibleRangeChanged (-newOffset / newZoom, (1.0f - newOffset) / newZoom, anchor);
}
