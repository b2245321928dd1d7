/*
 * Implements the controls fixture helpers: listener registration for the gesture recorder, the
 * design scale each test starts with, building a container from parameter identifiers, undo and
 * redo wrapped in message settling, and the tick that refreshes a container.
 */
#include "ControlsTestSupport.h"

#include "ParameterBase.h"

namespace ControlsTest
{
    // Registers only for a non-null parameter; the destructor removes the listener under the same
    // condition.
    GestureRecorder::GestureRecorder (juce::RangedAudioParameter* p) : parameter (p)
    {
        if (parameter != nullptr)
            parameter->addListener (this);
    }

    GestureRecorder::~GestureRecorder()
    {
        if (parameter != nullptr)
            parameter->removeListener (this);
    }

    void ControlsFixture::SetUp()
    {
        UITest::setDesignScale (500.0f, 500.0f);
    }

    // Resolves further in order, builds, and on failure reports a non-fatal failure and returns
    // null, so the caller's ASSERT_NE stops the test.
    std::unique_ptr<UIContainer> ControlsFixture::build (int type, const std::string& identifier,
                                                         const std::vector<std::string>& further,
                                                         std::vector<std::string> labels,
                                                         std::vector<juce::Colour> colours,
                                                         const std::string& name,
                                                         juce::Rectangle<int> size)
    {
        std::vector<ParameterBase*> parameters;

        for (const auto& id : further)
            parameters.push_back (processor.entry (id));

        auto container = builder.build (processor.entry (identifier), name, type, parameters,
                                        std::move (labels), std::move (colours));

        if (container == nullptr)
        {
            ADD_FAILURE() << "type " << type << " built nothing";
            return {};
        }

        // Wires delegate, state and bounds, then ticks so the returned container already shows the
        // current values.
        container->delegate = &delegate;
        container->attachToState (processor.getState());
        container->setBounds (size);
        tick (*container);
        return container;
    }

    void ControlsFixture::settle()
    {
        UITest::pumpMessages (700);
    }

    void ControlsFixture::undo()
    {
        // Messages are pumped before the undo so pending changes finish first, and after it so the
        // restored value reaches the controls.
        settle();
        processor.getState().undoManager->undo();
        settle();
    }

    void ControlsFixture::redo()
    {
        settle();
        processor.getState().undoManager->redo();
        settle();
    }

    // Each pass refreshes the title colour, and the display too when the container has output.
    void tick (UIContainer& container, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            container.updateTitleColour();

            if (container.hasOutput)
                container.refresh();
        }
    }
}
