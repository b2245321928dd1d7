/*
 * Implements the container test helpers. It provides a listener that counts a host parameter's
 * notifications, the editor-like tick, a held mouse fed straight to a peer, coordinate mapping,
 * and the fixture steps that build, attach, undo and redo containers. The fixture builds each
 * container through the same builder an editor uses, then sets its delegate, attaches it to the
 * processor state, sizes it and ticks once. Undo and redo settle pending state writes on both
 * sides.
 */
#include "ContainerTestSupport.h"

#include "ParameterBase.h"

namespace UITest
{
    HostChangeCounter::HostChangeCounter (juce::RangedAudioParameter* p) : parameter (p)
    {
        // A null parameter is allowed; in that case no listener is added or removed.
        if (parameter != nullptr)
            parameter->addListener (this);
    }

    HostChangeCounter::~HostChangeCounter()
    {
        if (parameter != nullptr)
            parameter->removeListener (this);
    }

    void tick (UIContainer& container, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            container.updateTitleColour();

            // The title colour is updated on every tick; refresh runs only for containers that
            // have output.
            if (container.hasOutput)
                container.refresh();
        }
    }

    HeldMouse::HeldMouse (EventDriver& d)
        : driver (d), time (juce::Time::currentTimeMillis() + 3600000)
    {
    }

    void HeldMouse::send (juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        time += 50;
        driver.getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, time);
    }

    void HeldMouse::press (juce::Point<float> position)
    {
        // A buttonless move first places the mouse; the following event with the left button down
        // presses it there.
        send (position, {});
        send (position, juce::ModifierKeys::leftButtonModifier);
    }

    void HeldMouse::moveTo (juce::Point<float> position)
    {
        send (position, juce::ModifierKeys::leftButtonModifier);
    }

    void HeldMouse::release (juce::Point<float> position)
    {
        send (position, {});
    }

    juce::Point<float> pointIn (const juce::Component& root, const juce::Component& child, float fx, float fy)
    {
        const auto area = root.getLocalArea (&child, child.getLocalBounds()).toFloat();
        // For example, fx and fy of 0.5 give the child's centre in root coordinates.
        return { area.getX() + fx * area.getWidth(), area.getY() + fy * area.getHeight() };
    }

    void ContainerFixture::SetUp()
    {
        setDesignScale (500.0f, 500.0f);
    }

    std::vector<ParameterBase*> ContainerFixture::entries (const std::vector<std::string>& identifiers) const
    {
        std::vector<ParameterBase*> list;

        for (const auto& id : identifiers)
            list.push_back (processor.entry (id));

        return list;
    }

    std::unique_ptr<UIContainer> ContainerFixture::build (int type, const std::string& identifier,
                                                          const std::vector<std::string>& further,
                                                          std::vector<std::string> labels,
                                                          std::vector<juce::Colour> colours,
                                                          const std::string& name,
                                                          juce::Rectangle<int> size)
    {
        auto container = builder.build (processor.entry (identifier), name, type, entries (further),
                                        std::move (labels), std::move (colours));

        // A null build fails the test and returns null, so nothing is wired up.
        if (container == nullptr)
        {
            ADD_FAILURE() << "type " << type << " built nothing";
            return {};
        }

        container->delegate = &delegate;
        container->attachToState (processor.getState());
        // An empty size argument selects the fixture's default size.
        container->setBounds (size.isEmpty() ? defaultSize : size);
        tick (*container);
        return container;
    }

    void ContainerFixture::settle()
    {
        pumpMessages (700);
    }

    void ContainerFixture::undo()
    {
        // Settling first makes pending values part of the step being undone; settling after lets
        // the reverted values reach the state.
        settle();
        processor.getState().undoManager->undo();
        settle();
    }

    void ContainerFixture::redo()
    {
        settle();
        processor.getState().undoManager->redo();
        settle();
    }
}
