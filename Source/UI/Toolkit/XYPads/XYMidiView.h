#pragma once

#include "XYControlView.h"

/**
    The performance pad of XYMidiContainer: always shows its handle over a
    crosshair (no background wash) and springs back to the centre when
    released, unless held.
*/
class XYMidiView : public XYControlView
{
public:
    XYMidiView();
    ~XYMidiView() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYMidiView)
};
