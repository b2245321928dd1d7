/*
 * Edits one host parameter through a typed value. setEntry stores the host parameter, the
 * parameter description and an optional custom range, then shows the current value converted to
 * what the user sees. commitText parses the typed text and runs the same conversions backwards,
 * and resetToDefault picks a default. Both end in assignPlainValue, which clamps, snaps and writes
 * the value to the host; the row then asks its delegate to close. Rates without the hertz flag are
 * shown as 1000 divided by the stored value.
 */
#include "ControlEditorParameter.h"

#include "DesignFonts.h"
#include "HostParameter.h"
#include "Parameter.h"
#include "SafeNumber.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace
{
    constexpr juce::uint32 fieldColour = 0xff252525;     // the background brightened by 0.04
    constexpr juce::uint32 pressedColour = 0xff1d1d1d;
    constexpr juce::uint32 accentColour = 0xff00b8f8;
    constexpr juce::uint32 greyColour = 0xff808080;
    constexpr juce::uint32 white = 0xffffffff;
}

ControlEditorParameter::ControlEditorParameter()
    : nameLabel (std::make_unique<juce::Label>()),
      valueEditor (std::make_unique<juce::TextEditor>()),
      unitLabel (std::make_unique<juce::Label>()),
      okButton (std::make_unique<juce::TextButton>()),
      defaultButton (std::make_unique<juce::TextButton>())
{
    addAndMakeVisible (*nameLabel);
    addAndMakeVisible (*valueEditor);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*defaultButton);
    addAndMakeVisible (*unitLabel);

    nameLabel->setColour (juce::Label::textColourId, juce::Colour (white));
    nameLabel->setJustificationType (juce::Justification::centred);
    unitLabel->setColour (juce::Label::textColourId, juce::Colour (white));
    unitLabel->setJustificationType (juce::Justification::centredLeft);

    valueEditor->setLookAndFeel (&lookAndFeel);
    valueEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (fieldColour));
    valueEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (white));
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (accentColour));
    valueEditor->setSelectAllWhenFocused (true);
    valueEditor->onReturnKey = [this] { commitText(); };

    okButton->setLookAndFeel (&lookAndFeel);
    okButton->setButtonText ("OK");
    okButton->setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
    okButton->setColour (juce::TextButton::textColourOnId, juce::Colour (accentColour));
    okButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (pressedColour));
    okButton->onClick = [this] { commitText(); };

    defaultButton->setLookAndFeel (&lookAndFeel);
    defaultButton->setButtonText ("Set to default value");
    defaultButton->setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
    defaultButton->setColour (juce::TextButton::textColourOnId, juce::Colour (greyColour));
    defaultButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (pressedColour));
    defaultButton->onClick = [this] { resetToDefault(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    // The look-and-feel pointers are cleared before the children are reset.
    valueEditor->setLookAndFeel (nullptr);
    okButton->setLookAndFeel (nullptr);
    defaultButton->setLookAndFeel (nullptr);

    defaultButton.reset();
    okButton.reset();
    unitLabel.reset();
    valueEditor.reset();
    nameLabel.reset();
}

//==============================================================================
juce::String ControlEditorParameter::formatValue (float value)
{
    std::ostringstream stream;
    // The classic locale keeps a dot as the decimal separator whatever the user's locale. The
    // default precision gives six significant digits, so 0.1234567f prints as 0.123457 and 2.5f as
    // 2.5.
    stream.imbue (std::locale::classic());
    stream << value;
    return juce::String (stream.str());
}

std::optional<double> ControlEditorParameter::parseNumber (const juce::String& text)
{
    return SafeNumber::parseLeading (text);
}

juce::String ControlEditorParameter::getUnitForType (int32_t typeCode, int32_t flags)
{
    switch (typeCode)
    {
        case 3:  return "%";
        case 4:  return "s";
        case 5:  return "ms";
        case 6:
        case 11: return juce::String::fromUTF8 ("\xc2\xb0");
        case 7:  return (flags & ParameterFlags::rateInHertz) != 0 ? "Hz" : "ms";
        case 8:  return "Hz";
        case 9:  return "st";
        case 10: return "dB";
        // Type codes without a case get no unit.
        default: return {};
    }
}

bool ControlEditorParameter::isShownAsPeriod() const noexcept
{
    // This is true only for a rate parameter without the hertz flag. Its value is converted with
    // 1000 / v in both directions, so a stored 4 shows as 250.
    return parameter != nullptr && parameter->type == ParameterType::rate
        && (parameter->flags & ParameterFlags::rateInHertz) == 0;
}

//==============================================================================
void ControlEditorParameter::setEntry (const Entry& pair, juce::UndoManager* undo)
{
    const auto& entry = pair.second;
    hostParameter = pair.first;
    parameter = entry.parameter;
    undoManager = undo;

    // Without a host parameter the field shows 0.
    auto v = hostParameter != nullptr ? HostParameter::getPlainValue (hostParameter) : 0.0f;

    if (isShownAsPeriod())
        v = 1000.0f / v;

    hasCustomRange = entry.hasCustomRange;

    // With a custom range, the host value is taken as a 0..1 position and mapped into
    // rangeStart..rangeEnd, by the entry's callback in place when there is one. For example, 0.25
    // in 20..220 shows as 70.
    if (hasCustomRange)
    {
        defaultValue = entry.defaultValue;
        unitText = entry.unitText;
        rangeStart = entry.rangeStart;
        rangeEnd = entry.rangeEnd;
        toNormalised = entry.toNormalised;
        fromNormalised = entry.fromNormalised;

        if (fromNormalised != nullptr)
            fromNormalised (rangeStart, rangeEnd, &v, 1);
        else
            v = rangeStart + v * (rangeEnd - rangeStart);
    }

    valueEditor->setText (formatValue (v), false);
    nameLabel->setText (entry.label, juce::dontSendNotification);

    juce::String unit;

    // A non-empty custom unit text takes precedence over the unit of the type.
    if (hasCustomRange && unitText.isNotEmpty())
        unit = unitText;
    else if (parameter != nullptr)
        unit = getUnitForType (parameter->type, parameter->flags);

    unitLabel->setText (unit, juce::dontSendNotification);

    valueEditor->toFront (true);
}

void ControlEditorParameter::commitText()
{
    const auto typed = parseNumber (valueEditor->getText());

    if (! typed.has_value())
    {
        // Not a number: nothing is written; the text stays selected for another try.
        valueEditor->grabKeyboardFocus();
        valueEditor->selectAll();
        return;
    }

    // The conversions run in the reverse order of setEntry: first the period back to the stored
    // value, then the range back to 0..1, so typing 70 in 20..220 gives 0.25.
    auto v = (float) *typed;

    if (isShownAsPeriod())
        v = 1000.0f / v;

    if (hasCustomRange)
    {
        if (toNormalised != nullptr)
            toNormalised (rangeStart, rangeEnd, &v, 1);
        else
            v = (v - rangeStart) / (rangeEnd - rangeStart);
    }

    assignPlainValue (v);

    if (delegate != nullptr)
        delegate->closeRequested();
}

void ControlEditorParameter::resetToDefault()
{
    // The default is written as a plain value directly, with no period or range conversion.
    if (hasCustomRange)
        assignPlainValue (defaultValue);
    else if (parameter != nullptr)
        assignPlainValue (parameter->defaultValue);

    // The row asks to close even when nothing was written, for example when it has no parameter.
    if (delegate != nullptr)
        delegate->closeRequested();
}

void ControlEditorParameter::assignPlainValue (float value)
{
    // NaN (for example 0 / 0 from a mapping) has no place in a range: nothing is written.
    if (hostParameter == nullptr || std::isnan (value))
        return;

    // The value is clamped to the host range, then snapped to a legal value: in a 0..10 range with
    // interval 1, 12.4 becomes 10 and 3.6 becomes 4.
    const auto& range = hostParameter->getNormalisableRange();
    const auto snapped = range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
    const auto current = HostParameter::getPlainValue (hostParameter);

    // An unchanged value opens no undo step and no gesture, so pressing OK on the shown value
    // leaves the host untouched.
    if (juce::approximatelyEqual (snapped, current))
        return;

    // One typed value is one undo step and one host gesture.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    hostParameter->beginChangeGesture();
    // setValueNotifyingHost takes a 0..1 value, so the snapped plain value is converted first.
    hostParameter->setValueNotifyingHost (hostParameter->convertTo0to1 (snapped));
    hostParameter->endChangeGesture();
}

//==============================================================================
void ControlEditorParameter::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The row is split into three bands of h / 3: the name; then the value field (half the width),
    // the unit (a sixth) and OK (a third); then the default button, with fields inset by 4 pixels.
    // At w 300 and h 120, t is 40, the field runs from 4 to 150, the unit from 154 and OK from 204
    // to 296.
    const auto t = h / 3;

    nameLabel->setBounds (0, 0, w, t);
    valueEditor->setBounds (4, t + 4, (3 * w) / 6 - 4, t - 8);
    unitLabel->setBounds ((3 * w) / 6 + 4, t + 4, w / 6 - 4, t - 8);
    okButton->setBounds ((4 * w) / 6 + 4, t + 4, (2 * w) / 6 - 8, t - 8);
    defaultButton->setBounds (4, (2 * h) / 3 + 4, w - 8, t - 8);

    // The fonts scale with the row height: 30 and 24 points at h 120.
    const auto nameFont = DesignFonts::makeFont (DesignFonts::Face::light, (float) h * 0.25f);
    const auto valueFont = DesignFonts::makeFont (DesignFonts::Face::light, (float) h * 0.2f);

    if (nameLabel->getFont() != nameFont)
        nameLabel->setFont (nameFont);

    if (unitLabel->getFont() != valueFont)
        unitLabel->setFont (valueFont);

    // setFont alone affects only text typed later, so applyFontToAllText restyles the text already
    // in the field.
    valueEditor->setFont (valueFont);
    valueEditor->applyFontToAllText (valueFont);
}
