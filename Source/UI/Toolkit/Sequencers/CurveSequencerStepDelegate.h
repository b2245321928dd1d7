#pragma once

/** Told when a curve sequencer step's level or shape changed. */
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;

    virtual void stepValueChanged (int index, float value) = 0;
};
