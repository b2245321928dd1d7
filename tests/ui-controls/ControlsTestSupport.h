#pragma once

#include "ContainerTestSupport.h"

namespace ControlsTest
{
    /** Records the host gestures and value changes of one host parameter. */
    using GestureRecorder = UITest::HostChangeCounter;

    using UITest::RecordingDelegate;
    using UITest::tick;

    /** The product's processor, containers built through the builder from identifiers
        (a control's default size, a name when the test gives one). */
    class ControlsFixture : public UITest::ContainerFixture
    {
    protected:
        ControlsFixture() : ContainerFixture ({ 0, 0, 120, 160 }) {}
    };
}
