#pragma once

#include "UIView.h"

/**
    A frame that shows a wider child (the content) zoomed and panned
    horizontally. With the left button a vertical drag zooms around the press
    point (down zooms in, up zooms out, 1 .. maxZoom) and a horizontal drag
    pans; the content always covers the whole view. Other buttons do nothing.

    Positions are fractions of the view's width and height: offsetX is the
    content's left edge (1 - zoomX .. 0), zoomX its width as a multiple.
*/
class ZoomAndPanView : public UIView
{
public:
    ZoomAndPanView();
    ~ZoomAndPanView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    virtual void zoomGestureStarted() {}
    virtual void zoomGestureEnded() {}
    /** The visible part of the content (fractions 0..1) and the anchor under the reference point. */
    virtual void visibleRangeChanged (float start, float end, float anchor);

    /** Applies one zoom and pan step from (downX, downY) to (currentX, currentY). */
    void applyZoomAndPan();

    float maxZoom = 10.0f;
    float zoomSensitivity = 3.0f;
    juce::Component* content = nullptr;
    float downX = 0.0f, downY = 0.0f;
    float currentX = 0.0f, currentY = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float zoomX = 1.0f, zoomY = 1.0f;
    juce::Point<float> savedPointer;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomAndPanView)
};
