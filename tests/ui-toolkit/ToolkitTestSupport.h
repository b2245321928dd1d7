#pragma once

#include "ContainerTestSupport.h"

#include <string>

namespace ToolkitTest
{
    using UITest::HostChangeCounter;
    using UITest::RecordingDelegate;
    using UITest::HeldMouse;
    using UITest::tick;
    using UITest::pointIn;

    /** The product's processor (its real parameter layout) and the builder: toolkit
        containers are made the way an editor makes them, unnamed unless a test names
        them, at a view's size. */
    class ToolkitFixture : public UITest::ContainerFixture
    {
    protected:
        ToolkitFixture() : ContainerFixture ({ 0, 0, 240, 200 }) {}

        float value (const std::string& identifier) const  { return processor.getPlainValue (identifier); }
        float minimumOf (const std::string& identifier) const;
        float maximumOf (const std::string& identifier) const;
    };
}
