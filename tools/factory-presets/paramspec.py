"""The plug-in's 58 parameters as the preset files see them, and the value
snapping the plug-in applies when it holds a value.

Mapped parameters (cubic and log-frequency) live on a grid of 0.001 in their
normalised range; the plug-in computes the mapping in single precision, and
this module repeats that arithmetic step by step so that a value written here
is exactly the value the plug-in writes back when it saves the preset.
"""

import math
import struct


def f32(x):
    """Rounds a Python float to the nearest single-precision value."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


LINEAR, CUBIC, LOGFREQ, BOOL, INT = "linear", "cubic", "logfreq", "bool", "int"

# identifier -> (minimum, maximum, mapping, default)
PARAMETERS = {
    "DryWet": (0, 100, LINEAR, 100),
    "InputGain": (-36, 36, LINEAR, 0),
    "OutputGain": (-36, 36, LINEAR, 0),
    "DryGain": (-36, 36, LINEAR, 0),
    "AttackFactor": (-100, 100, LINEAR, 0),
    "ReleaseFactor": (-100, 100, LINEAR, 0),
    "Knee": (0.01, 12, LINEAR, 4),
    "BelowCompressorAttackExpander": (0, 1, BOOL, 0),
    "LookAhead": (0, 2, INT, 0),
    "LimiterOnOff": (0, 1, BOOL, 0),
    "LowBandFrequency": (20, 20000, LOGFREQ, 250),
    "HighBandFrequency": (20, 20000, LOGFREQ, 2500),
    "SidechainMode": (0, 2, INT, 0),
    "SidechainGain": (-24, 36, LINEAR, 0),
    "SidechainListen": (0, 1, BOOL, 0),
    "SidechainHighPassState": (0, 1, BOOL, 0),
    "SidechainLowPassState": (0, 1, BOOL, 0),
    "SidechainHighPassFrequency": (20, 20000, LOGFREQ, 25),
    "SidechainHighPassResonance": (-24, 24, LINEAR, -3),
    "SidechainLowPassFrequency": (20, 20000, LOGFREQ, 12000),
    "SidechainLowPassResonance": (-24, 24, LINEAR, -3),
    "BandSelector": (0, 2, INT, 0),
}

BANDS = ("LowBand", "MidBand", "HighBand")

BAND_PARAMETERS = {
    "CompressorState": (0, 1, BOOL, 1),
    "AboveThreshold": (-54, 0, LINEAR, -12),
    "AboveRatio": (0.5, 32, CUBIC, 1),
    "BelowThreshold": (-60, -6, LINEAR, -24),
    "BelowRatio": (0.5, 16, CUBIC, 1),
    "Attack": (0.1, 50, CUBIC, 1),
    "Release": (1, 1000, CUBIC, 50),
    "Input": (-24, 24, LINEAR, 0),
    "Output": (-24, 24, LINEAR, 0),
    "Mute": (0, 1, BOOL, 0),
    "Solo": (0, 1, BOOL, 0),
    "SidechainState": (0, 1, BOOL, 1),
}

for _band in BANDS:
    for _key, _spec in BAND_PARAMETERS.items():
        PARAMETERS[_band + _key] = _spec

assert len(PARAMETERS) == 58

# The order in which a saved state lists its parameters: identifiers sorted by code point.
KEY_ORDER = sorted(PARAMETERS)


# ---------------------------------------------------------------------------
# Single-precision mappings, step by step as the engine computes them.

def _frequency_to_note(hz):
    if hz <= 0:
        return -1500.0
    return f32(f32(17.31234) * f32(math.log(f32(f32(0.1223122) * f32(hz)))))


def _cubic_to(lo, hi, v):
    v = min(max(f32(v), f32(lo)), f32(hi))
    v = f32(f32(v - f32(lo)) / f32(f32(hi) - f32(lo)))
    return f32(math.pow(v, f32(1.0 / 3.0))) if v > 0 else 0.0


def _cubic_from(lo, hi, n):
    n = min(max(f32(n), 0.0), 1.0)
    n = f32(math.pow(n, 3.0))
    return f32(f32(n * f32(f32(hi) - f32(lo))) + f32(lo))


def _logfreq_to(lo, hi, v):
    v = min(max(f32(v), f32(lo)), f32(hi))
    note_min, note_max = _frequency_to_note(lo), _frequency_to_note(hi)
    v = f32(f32(17.31234) * f32(math.log(f32(f32(0.1223122) * v))))
    return f32(f32(v - note_min) / f32(note_max - note_min))


def _logfreq_from(lo, hi, n):
    n = min(max(f32(n), 0.0), 1.0)
    note_min, note_max = _frequency_to_note(lo), _frequency_to_note(hi)
    v = f32(f32(n * f32(note_max - note_min)) + note_min)
    v = f32(math.exp(f32(f32(0.057762265) * v)))
    return f32(f32(8.175799) * v)


def _snap(n):
    """The nearest multiple of 0.001, in single precision."""
    step = f32(0.001)
    q = f32(f32(n) / step)
    r = math.floor(q + 0.5) if q >= 0 else -math.floor(-q + 0.5)
    return f32(r * step)


_MAPPINGS = {CUBIC: (_cubic_to, _cubic_from), LOGFREQ: (_logfreq_to, _logfreq_from)}


def _linear_to(lo, hi, v):
    p = f32(f32(f32(v) - f32(lo)) / f32(f32(hi) - f32(lo)))
    return min(max(p, 0.0), 1.0)


def _linear_from(lo, hi, p):
    return f32(f32(lo) + f32(f32(f32(hi) - f32(lo)) * f32(p)))


def held_value(identifier, value):
    """The value the plug-in holds after being given `value`."""
    lo, hi, mapping, _ = PARAMETERS[identifier]
    if mapping in (BOOL, INT):
        return float(int(round(value)))
    if mapping == LINEAR:
        v = value
        for _ in range(2):
            v = _linear_from(lo, hi, _linear_to(lo, hi, v))
        return v
    to, frm = _MAPPINGS[mapping]
    v = value
    for _ in range(2):
        v = frm(lo, hi, _snap(to(lo, hi, v)))
    return v


def grid_value(identifier, step):
    """The held value of a mapped parameter at normalised grid step `step` (0..1000)."""
    lo, hi, mapping, _ = PARAMETERS[identifier]
    return _MAPPINGS[mapping][1](lo, hi, _snap(step * 0.001))


def grid_step(identifier, value):
    lo, hi, mapping, _ = PARAMETERS[identifier]
    return int(round(_snap(_MAPPINGS[mapping][0](lo, hi, value)) * 1000))


def number_text(value):
    """Number text of a preset file: the single-precision value in %g form."""
    return "%g" % f32(value)


def text_is_stable(value, ulps=2):
    """True when values a few single-precision steps away print the same text.

    A value that sits right at a rounding boundary of the six-digit text could
    print differently if the plug-in's arithmetic differed in its last bit, so
    the generator steers mapped values away from such points.
    """
    bits = struct.unpack("<i", struct.pack("<f", value))[0]
    text = number_text(value)
    for d in range(-ulps, ulps + 1):
        neighbour = struct.unpack("<f", struct.pack("<i", bits + d))[0]
        if number_text(neighbour) != text:
            return False
    return True


def stable_held_value(identifier, value):
    """The held value nearest to `value` whose file text is robust (see text_is_stable)."""
    lo, hi, mapping, _ = PARAMETERS[identifier]
    if mapping not in _MAPPINGS:
        return held_value(identifier, value)
    step = grid_step(identifier, value)
    for offset in (0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5):
        s = step + offset
        if 0 <= s <= 1000:
            v = grid_value(identifier, s)
            if text_is_stable(v) and held_value(identifier, float(number_text(v))) == v:
                return v
    raise ValueError("no stable value near %s = %r" % (identifier, value))
