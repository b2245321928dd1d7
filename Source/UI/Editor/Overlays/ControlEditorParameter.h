#pragma once

#include "ControlEditorEntry.h"
#include "ControlEditorParameterDelegate.h"
#include "PresetButtonLookAndFeel.h"

#include "ParameterTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <utility>

class Parameter;

//==============================================================================
/**
    One row of the control editor: the control's label, a text field with the
    current value, the unit, "OK" and "Set to default value".

    OK or Return writes the typed value to the host parameter (clamped to its
    range) as one undo step inside one host gesture, then asks the overlay to
    close. A text that holds no number changes nothing and keeps the row open
    with the text selected. "Set to default value" writes the default the same
    way. Message thread only.
*/
class ControlEditorParameter : public juce::Component
{
public:
    using Entry = std::pair<juce::RangedAudioParameter*, ControlEditorEntry>;

    ControlEditorParameter();
    ~ControlEditorParameter() override;

    /** Fills the row from one (host parameter, entry) pair; undo may be null. */
    void setEntry (const Entry& entry, juce::UndoManager* undo = nullptr);

    /** Writes the typed value, then closes (nothing is written or closed for a text without a number). */
    void commitText();

    /** Writes the default value, then closes. */
    void resetToDefault();

    void resized() override;

    /** The value as the row shows it: six significant digits, trailing zeros dropped. */
    static juce::String formatValue (float value);

    /** Reads a typed number: white space, optional sign, digits with an optional
        decimal point and exponent; the rest of the text is ignored. Empty when
        the text does not start with a number. */
    static std::optional<double> parseNumber (const juce::String& text);

    /** The unit shown for a parameter's type code and flags. */
    static juce::String getUnitForType (int32_t typeCode, int32_t flags);

    ControlEditorParameterDelegate* delegate = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    Parameter* parameter = nullptr;
    bool hasCustomRange = false;
    float defaultValue = 0.0f;
    juce::String unitText;
    float rangeStart = 0.0f, rangeEnd = 0.0f;
    ParameterMappingCallback toNormalised = nullptr;
    ParameterMappingCallback fromNormalised = nullptr;

    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> valueEditor;
    std::unique_ptr<juce::Label> unitLabel;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> defaultButton;
    PresetButtonLookAndFeel lookAndFeel;

private:
    bool isShownAsPeriod() const noexcept;
    void assignPlainValue (float value);

    juce::UndoManager* undoManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorParameter)
};
