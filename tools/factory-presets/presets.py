"""The factory preset designs.

Levels are in dB, times in ms, frequencies in Hz, ratios as plain numbers.
A band is written as

    B(above threshold, above ratio, below threshold, below ratio, attack, release,
      gi=band input gain, go=band output gain, on=, mute=, solo=, key=)

Above the upper threshold a ratio over 1 compresses and a ratio under 1
expands upward; below the lower threshold a ratio over 1 lifts quiet material
(upward compression) and a ratio under 1 pushes it further down (expansion,
gating). `key=1` keys the band from the sidechain (its below stage then rests).
The below stage's attack is the band attack times 2 (times 15 with slow=1)
and its release the band release times 0.1.

Global settings (keyword arguments of P): lo / hi crossovers, input, output,
dry (dry gain), mix (dry/wet %), af / rf (attack / release factor %), knee,
slow (below-stage attack expander), la (look-ahead choice 0, 1, 2: 0, 2, 5 ms),
clip (soft clip), sc (sidechain 0 off, 1 internal, 2 external), sc_gain,
sc_hp / sc_lp (sidechain filter frequency, None = filter off), sc_hp_q /
sc_lp_q (resonance dB), listen, select (band selector 0, 1, 2).

Gain staging, checked by the factory render test on programme material peaking
around -1.5 dBFS: a preset's output RMS stays within 6 dB of its input's unless
its name promises loudness (MAX LOUDNESS, DRUM SLAM, SLAMMED DRUMS, SIMPLY TOO
MUCH, OVER THE TOP, BASS BOOST); drive presets (distortion) sit near unity gain,
getting their grit from fast attack and release rather than from level, so that
they can be compared with the dry sound; and no sample goes above 0 dBFS: where
make-up gain or a band boost could push peaks over, the soft clip is on.
"""

import paramspec

INIT_CATEGORIES = ("light", "mix")


class B:
    def __init__(self, above=-24.0, ratio=1.0, below=-40.0, below_ratio=1.0, attack=10.0,
                 release=80.0, gi=0.0, go=0.0, on=1, mute=0, solo=0, key=0):
        self.values = {
            "CompressorState": on, "AboveThreshold": above, "AboveRatio": ratio,
            "BelowThreshold": below, "BelowRatio": below_ratio, "Attack": attack,
            "Release": release, "Input": gi, "Output": go, "Mute": mute, "Solo": solo,
            "SidechainState": key,
        }

    def but(self, **changes):
        names = {"above": "AboveThreshold", "ratio": "AboveRatio", "below": "BelowThreshold",
                 "below_ratio": "BelowRatio", "attack": "Attack", "release": "Release",
                 "gi": "Input", "go": "Output", "on": "CompressorState", "mute": "Mute",
                 "solo": "Solo", "key": "SidechainState"}
        copy = B()
        copy.values = dict(self.values)
        for k, v in changes.items():
            copy.values[names[k]] = v
        return copy


NEUTRAL = B()


class P:
    def __init__(self, name, categories, low=None, mid=None, high=None, all=None, lo=250.0,
                 hi=2500.0, input=0.0, output=0.0, dry=0.0, mix=100.0, af=0.0, rf=0.0,
                 knee=4.0, slow=0, la=0, clip=0, sc=0, sc_gain=0.0, sc_hp=None, sc_hp_q=-3.0,
                 sc_lp=None, sc_lp_q=-3.0, listen=0, select=0):
        self.name = name
        self.categories = tuple(categories.split())
        bands = [all or NEUTRAL] * 3
        for i, b in enumerate((low, mid, high)):
            if b is not None:
                bands[i] = b
        self.bands = bands
        self.globals = {
            "LowBandFrequency": lo, "HighBandFrequency": hi, "InputGain": input,
            "OutputGain": output, "DryGain": dry, "DryWet": mix, "AttackFactor": af,
            "ReleaseFactor": rf, "Knee": knee, "BelowCompressorAttackExpander": slow,
            "LookAhead": la, "LimiterOnOff": clip, "SidechainMode": sc, "SidechainGain": sc_gain,
            "SidechainHighPassState": 0 if sc_hp is None else 1,
            "SidechainHighPassFrequency": 25.0 if sc_hp is None else sc_hp,
            "SidechainHighPassResonance": sc_hp_q,
            "SidechainLowPassState": 0 if sc_lp is None else 1,
            "SidechainLowPassFrequency": 12000.0 if sc_lp is None else sc_lp,
            "SidechainLowPassResonance": sc_lp_q, "SidechainListen": listen,
            "BandSelector": select,
        }

    def values(self):
        v = dict(self.globals)
        for prefix, b in zip(paramspec.BANDS, self.bands):
            for k, x in b.values.items():
                v[prefix + k] = x
        return v


PRESETS = [
    # ------------------------------------------------------------------ mastering
    P("ACOUSTIC MASTER", "light mix", lo=200, hi=4000, knee=8, la=1, output=2, clip=1,
      low=B(-20, 2.0, -45, 1.1, 20, 150), mid=B(-18, 1.5, -45, 1.1, 25, 180),
      high=B(-22, 2.0, -48, 1.2, 15, 120), select=1),
    P("CLEAN MASTER 1", "light mix", lo=180, hi=3000, knee=6, la=2, output=1, clip=1,
      all=B(-14, 1.6, -50, 1.0, 15, 150)),
    P("CLEAN MASTER 2", "light mix", lo=180, hi=3000, knee=6, la=2, output=3, clip=1,
      all=B(-20, 2.4, -50, 1.15, 12, 130)),
    P("INDIE MASTER MIX", "light mix", lo=220, hi=3500, knee=6, la=1, output=2, clip=1,
      low=B(-18, 2.5, -50, 1.0, 30, 200), mid=B(-20, 1.8, -50, 1.1, 20, 160),
      high=B(-24, 2.0, -50, 1.1, 5, 100)),
    P("CLUB MIX", "hard mix", lo=120, hi=5000, knee=4, la=2, output=5, clip=1,
      low=B(-22, 4.0, -45, 1.3, 15, 90, gi=1), mid=B(-20, 3.0, -45, 1.2, 10, 110),
      high=B(-24, 3.0, -50, 1.3, 5, 80)),
    P("EDM MASTER", "hard mix", lo=150, hi=4500, knee=4, la=2, output=7, clip=1,
      low=B(-24, 5.0, -45, 1.5, 8, 80), mid=B(-22, 4.0, -45, 1.4, 5, 90),
      high=B(-26, 4.0, -50, 1.5, 2, 60)),
    P("RADIO READY POP", "hard mix", lo=200, hi=3000, knee=3, la=2, output=6, clip=1,
      low=B(-26, 4.0, -50, 1.5, 10, 100), mid=B(-24, 4.0, -50, 1.8, 6, 100, go=1),
      high=B(-28, 5.0, -52, 2.0, 3, 70, go=2), select=1),
    P("ROCK MASTER", "hard mix", lo=160, hi=2800, knee=5, la=1, output=4, clip=1,
      low=B(-20, 3.0, -50, 1.0, 20, 150), mid=B(-22, 3.0, -50, 1.2, 15, 140, go=1),
      high=B(-22, 2.5, -50, 1.0, 8, 120)),
    P("MAX LOUDNESS", "hard distortion", lo=150, hi=4000, knee=2, la=2, input=3, output=18,
      clip=1, all=B(-20, 3.0, -50, 2.0, 1, 50)),
    P("COLORFUL MASTER", "mix distortion", lo=250, hi=3200, knee=6, la=1, input=3,
      output=0, clip=1, low=B(-18, 2.5, -50, 1.3, 1, 10, go=1),
      mid=B(-18, 2.0, -50, 1.3, 1, 10), high=B(-20, 2.5, -50, 1.4, 1, 10, go=2)),
    P("BAD MASTER", "hard distortion", lo=300, hi=1800, knee=1, output=13.5, clip=1,
      low=B(-34, 12.0, -50, 3.0, 0.3, 15, go=2), mid=B(-34, 12.0, -50, 3.0, 0.3, 15),
      high=B(-30, 10.0, -50, 3.0, 0.3, 15, go=3)),
    P("RADIOCORE", "hard distortion", lo=400, hi=3500, knee=2, output=16, clip=1,
      low=B(-30, 6.0, -50, 1.0, 5, 60, go=-12), mid=B(-36, 12.0, -55, 3.0, 0.5, 40, go=8),
      high=B(-30, 6.0, -50, 1.0, 2, 50, go=-9), select=1),
    # Catches the peaks only, so that a limiter after it works less. On a drum bus the
    # kick carries most of them: below 100 Hz, 8:1 over -15 dB with a 0.1 ms attack and
    # a 25 ms release takes down the first cycles of each kick and is back up for its
    # body. The kick's higher-pitched start, the snare and the hats fall in the mid and
    # high bands, which clamp the transients hard (20:1, 0.1 ms attack, 15 ms release).
    # The 2 ms look-ahead has the gain down as a hit arrives and still down at its peak
    # (with 5 ms these fast releases would already be letting go). Takes about 4 dB off
    # the crest factor of a recorded or a programmed drum loop at about the same
    # loudness, without moving the hats between the hits.
    P("LIMITER PREPARATION", "utils", knee=2, la=1, lo=100, hi=8000, output=4,
      low=B(-15, 8.0, -50, 1.0, 0.1, 25), mid=B(-20, 20.0, -50, 1.0, 0.1, 15),
      high=B(-22, 20.0, -50, 1.0, 0.1, 15)),

    # ------------------------------------------------------------------ bus and drum compression
    P("BUS DRMACHINE COMPRESSION", "hard mix", lo=120, hi=3000, output=4,
      low=B(-22, 4.0, -50, 1.0, 15, 120), mid=B(-24, 4.0, -50, 1.0, 5, 90),
      high=B(-26, 3.0, -50, 1.0, 2, 60)),
    P("DRMACHINE COMPRESSION", "light mix", lo=120, hi=3000, output=2,
      low=B(-18, 2.5, -50, 1.0, 12, 110), mid=B(-18, 2.5, -50, 1.0, 8, 100),
      high=B(-20, 2.0, -50, 1.0, 3, 80)),
    P("BUS DRUM ELECTRONIC PROTEIN", "hard", lo=100, hi=6000, output=3, clip=1,
      low=B(-26, 6.0, -45, 2.0, 20, 100, go=2), mid=B(-28, 5.0, -45, 2.5, 3, 60, go=3),
      high=B(-30, 4.0, -48, 3.0, 1, 40, go=3)),
    P("BUS DRUM MORE IMPACT", "hard mix", clip=1, lo=150, hi=4000, output=3.5, knee=3,
      all=B(-26, 5.0, -50, 1.0, 30, 80)),
    P("BUS STRONG COMPRESSION", "hard mix", clip=1, lo=200, hi=3000, output=8, knee=3,
      all=B(-32, 8.0, -50, 1.0, 5, 100)),
    P("BUS STRONG EXPANSION", "hard creative", lo=200, hi=3000, la=2, knee=3,
      all=B(-14, 0.7, -32, 0.5, 1, 200)),
    P("DRUM MUTANT", "creative distortion", lo=200, hi=1500, output=6, clip=1, af=-50,
      rf=-50, low=B(-36, 16.0, -55, 4.0, 0.1, 8, gi=6), mid=B(-40, 20.0, -55, 6.0, 0.1, 5, gi=6),
      high=B(-20, 0.6, -50, 1.0, 1, 50)),
    P("DRUM SLAM", "hard distortion", lo=150, hi=3500, input=4, output=20, clip=1, knee=2,
      all=B(-20, 4.0, -55, 1.5, 0.5, 40)),
    P("DRUM SMILEY COMP-EQ", "mix creative", output=-1, clip=1, lo=200, hi=4000, knee=6,
      low=B(-20, 2.5, -50, 1.0, 20, 120, go=4), mid=B(-16, 2.0, -50, 1.0, 10, 100, go=-3),
      high=B(-14, 2.0, -50, 1.2, 5, 80, go=5)),
    P("DRUMBUS TECHNO FRONTAL", "hard distortion", lo=90, hi=5000, input=3, output=1.5,
      clip=1, low=B(-18, 3.0, -45, 1.5, 1, 8), mid=B(-18, 3.0, -45, 2.0, 0.5, 6),
      high=B(-20, 3.0, -48, 1.5, 0.3, 5)),
    P("DRUMBUS TECHNO STABILIZE ", "light mix", lo=100, hi=4000, knee=8, output=1,
      all=B(-16, 2.0, -45, 1.2, 20, 200)),
    P("DRUMBUS VEGAN COOKED", "distortion creative", lo=180, hi=2500, input=6, output=0.5,
      clip=1, low=B(-20, 2.0, -40, 2.5, 1, 6), mid=B(-20, 2.0, -40, 2.5, 1, 6, go=-3),
      high=B(-22, 2.0, -40, 2.5, 1, 6)),
    P("GENTLE DRUMS", "light mix", clip=1, lo=150, hi=3000, knee=8, output=1,
      all=B(-14, 1.8, -50, 1.0, 25, 150)),
    P("PUNCH DRUMS 1", "light mix", clip=1, lo=150, hi=3500, knee=6, output=1,
      all=B(-16, 2.0, -50, 1.0, 30, 100)),
    # The attack lets the first milliseconds of a hit through and holds the body down.
    P("PUNCH DRUMS 2", "mix hard", lo=150, hi=3500, knee=6, output=6, clip=1,
      all=B(-30, 6.0, -50, 1.0, 15, 40)),
    P("PUNCH DRUMS 3", "hard creative", lo=150, hi=3500, knee=6, output=7, clip=1,
      all=B(-34, 8.0, -50, 1.0, 12, 50)),
    P("SLAMMED DRUMS", "hard distortion", lo=150, hi=3000, input=6, output=22, clip=1, knee=2,
      all=B(-24, 4.0, -55, 1.0, 0.3, 30)),
    P("TRANSIENT TAMER", "light mix", lo=200, hi=3000, knee=3, la=1,
      all=B(-22, 12.0, -50, 1.0, 0.1, 15)),
    P("PARALLEL COMPRESSION", "mix hard", mix=50, lo=200, hi=3000, knee=3,
      all=B(-34, 10.0, -50, 1.0, 1, 80, go=10)),
    P("SIMPLE COMPRESSION", "light mix", knee=4, output=2, all=B(-18, 3.0, -50, 1.0, 10, 100)),
    P("URBAN GLUE", "light mix", clip=1, lo=200, hi=3000, knee=10, output=2, rf=20,
      all=B(-16, 2.0, -50, 1.2, 30, 250)),
    P("PUNCHY TOM", "mix creative", clip=1, lo=80, hi=1200, knee=4,
      low=B(-20, 0.7, -50, 1.0, 5, 100, go=2), mid=B(-22, 3.0, -50, 1.0, 25, 120, go=2),
      high=B(-20, 2.0, -50, 1.0, 5, 80, go=-6), select=1),

    # ------------------------------------------------------------------ kick and snare
    P("KICK 1", "mix light", lo=100, hi=3000, knee=4,
      low=B(-18, 3.0, -50, 1.0, 20, 80, go=2), mid=B(-20, 2.0, -50, 1.0, 10, 60),
      high=B(-20, 1.5, -50, 1.0, 1, 40, go=2)),
    P("KICK 2", "mix hard", lo=100, hi=3000, knee=4,
      low=B(-26, 6.0, -50, 1.0, 20, 70, go=4), mid=B(-28, 4.0, -50, 1.0, 10, 60, go=1),
      high=B(-28, 3.0, -50, 1.0, 1, 40, go=3)),
    P("KICK DISTORTION", "distortion creative", lo=120, hi=3000, input=6, output=-1, clip=1,
      knee=2, low=B(-30, 12.0, -50, 1.0, 0.1, 10, gi=6), mid=B(-16, 2.0, -50, 1.0, 0.3, 6, go=4),
      high=B(-26, 4.0, -50, 1.0, 1, 30, go=3)),
    P("SNARE 1", "mix light", lo=180, hi=5000, knee=4,
      low=B(-20, 2.0, -50, 1.0, 15, 80, go=-3), mid=B(-18, 2.5, -50, 1.0, 15, 90, go=1),
      high=B(-22, 2.0, -50, 1.0, 5, 60, go=2), select=1),
    P("SNARE 2", "mix hard", lo=180, hi=5000, knee=4,
      low=B(-28, 3.0, -50, 1.0, 15, 80, go=-3), mid=B(-28, 5.0, -50, 1.0, 12, 80, go=4),
      high=B(-30, 4.0, -50, 1.0, 4, 60, go=4), select=1),
    # Deep, slow-attack, fast-release compression of the snare's bands: the crack passes,
    # the ring is held down.
    P("SNARE SNAP", "creative", lo=150, hi=4000, knee=4, output=4, clip=1,
      low=B(-30, 6.0, -50, 1.0, 20, 30), mid=B(-38, 12.0, -50, 1.0, 20, 25, go=2),
      high=B(-38, 12.0, -50, 1.0, 20, 25, go=3), select=1),
    P("SUBKICK EXCLUSIVE", "sidechain creative", clip=1, lo=100, hi=2500, sc=2, sc_lp=150,
      low=B(-34, 32.0, -50, 1.0, 0.3, 60, go=2, key=1)),

    # ------------------------------------------------------------------ bass
    P("BASS BOOST", "light creative", clip=1, lo=150, hi=2500,
      low=B(-20, 2.0, -50, 1.0, 20, 150, go=6)),
    P("BASS GET IT SOLID", "mix hard", lo=200, hi=1500, knee=3, output=2,
      low=B(-26, 6.0, -50, 1.5, 10, 120, go=2), mid=B(-24, 4.0, -50, 1.0, 8, 100),
      high=B(-24, 2.0, -50, 1.0, 5, 80, go=-3)),
    P("BROKEN BASS", "distortion creative", lo=200, hi=2000, input=6, output=14.5, clip=1,
      knee=1, low=B(-40, 20.0, -55, 3.0, 0.1, 3, gi=6), mid=B(-36, 16.0, -55, 3.0, 0.1, 5, gi=6),
      high=B(-30, 4.0, -50, 1.0, 1, 30)),
    P("DRIVE BASS", "distortion hard", lo=200, hi=2000, input=9, output=-3.5, clip=1, knee=3,
      low=B(-14, 2.5, -50, 1.0, 0.3, 5), mid=B(-14, 2.5, -50, 1.0, 0.3, 5, go=2),
      high=B(-14, 2.5, -50, 1.0, 0.3, 5, go=-4)),
    P("LONG BASS", "creative light", lo=180, hi=2500, knee=6, slow=1,
      low=B(-16, 2.0, -30, 2.5, 10, 600, go=-2)),
    P("MORE BASS WITH LESS BASS", "sidechain creative", clip=1, lo=120, hi=2500, sc=2, sc_lp=150,
      low=B(-28, 8.0, -50, 1.0, 1, 90, go=3, key=1)),
    P("MORE BASS WITH LESS TOP", "creative mix", lo=200, hi=2000, knee=4,
      low=B(-20, 2.0, -50, 1.2, 15, 150, go=4), high=B(-26, 4.0, -50, 1.0, 3, 80, go=-6)),
    P("SHORT BASS", "creative hard", lo=250, hi=2500, la=1, knee=3,
      low=B(-20, 2.0, -26, 0.5, 1, 40), mid=B(-20, 2.0, -30, 0.6, 1, 40)),
    P("SOLID BASS", "mix light", lo=150, hi=2500, knee=6,
      low=B(-20, 3.0, -45, 1.3, 15, 150, go=1), mid=B(-20, 2.0, -50, 1.0, 10, 120)),
    P("WIDEBAND BASS", "mix creative distortion", lo=300, hi=3000, input=6, output=-3.5, clip=1,
      knee=4, low=B(-14, 2.0, -50, 1.0, 1, 8), mid=B(-16, 2.0, -45, 1.5, 1, 8, go=3),
      high=B(-16, 2.0, -50, 1.0, 1, 6)),
    P("LOW LOCK ", "sidechain mix", lo=200, hi=2500, sc=2, sc_lp=180,
      low=B(-28, 4.0, -50, 1.0, 5, 90, key=1), mid=B(-20, 2.0, -50, 1.0, 10, 100)),

    # ------------------------------------------------------------------ vocal, lead, pad
    P("BACKSEAT VOICE", "sidechain mix", lo=250, hi=4000, sc=2, output=-2,
      mid=B(-30, 3.0, -50, 1.0, 10, 100, key=1), select=1),
    P("CLEAN LEAD", "light mix", lo=200, hi=4000, knee=6, all=B(-20, 2.5, -50, 1.0, 10, 120)),
    P("DE-ESSER", "utils", lo=250, hi=5000, knee=2,
      high=B(-34, 8.0, -50, 1.0, 0.5, 60), select=2),
    P("HARSH LEAD", "distortion hard", lo=150, hi=3000, input=6, output=-4.5, clip=1, knee=2,
      low=B(-12, 2.0, -50, 1.0, 5, 60, go=-2), mid=B(-12, 2.0, -50, 1.0, 0.3, 8, go=4),
      high=B(-24, 2.0, -45, 1.5, 1, 40, go=4), select=1),
    P("HIGH LEAD", "creative light", clip=1, lo=400, hi=3000, knee=6,
      low=B(-20, 2.0, -50, 1.0, 10, 100, go=-3), high=B(-22, 1.5, -45, 2.0, 5, 100, go=5),
      select=2),
    P("LEAD SCREAM", "distortion creative", lo=300, hi=3000, input=12, output=8, clip=1,
      knee=2, low=B(-30, 10.0, -50, 2.0, 0.3, 20, go=-3), mid=B(-30, 10.0, -50, 2.0, 0.3, 20),
      high=B(-26, 4.0, -50, 1.0, 1, 30, go=3), select=1),
    P("PURE LEAD", "light mix", lo=200, hi=4000, knee=10, all=B(-16, 1.8, -50, 1.0, 15, 150)),
    P("PUNCH VOICE", "mix hard", clip=1, lo=150, hi=3500, knee=4, output=2,
      low=B(-26, 4.0, -50, 1.0, 20, 100, go=-3), mid=B(-26, 5.0, -50, 1.0, 20, 100, go=4),
      high=B(-26, 4.0, -50, 1.0, 10, 100, go=2), select=1),
    P("VOCAL BOUNCE", "creative", clip=1, lo=200, hi=4000, knee=4,
      mid=B(-26, 0.7, -50, 1.0, 2, 80), high=B(-26, 0.8, -50, 1.0, 2, 80), select=1),
    P("VOCAL SPACE", "sidechain mix", lo=300, hi=4000, sc=2, sc_gain=6, sc_hp=300,
      mid=B(-40, 4.0, -50, 1.0, 5, 100, key=1), select=1),
    P("VOICE MIX", "light mix", lo=200, hi=5000, knee=6,
      low=B(-18, 2.5, -50, 1.2, 10, 120), mid=B(-18, 2.5, -50, 1.2, 10, 120),
      high=B(-24, 3.0, -50, 1.0, 2, 60), select=1),
    P("Vox Glow", "light distortion creative", lo=200, hi=4000, input=3, output=-0.5, clip=1,
      knee=8, all=B(-16, 1.8, -45, 1.5, 0.5, 5)),
    P("WASHY VOCAL", "creative", lo=250, hi=4000, mix=80, knee=6, slow=1,
      all=B(-20, 2.0, -35, 3.0, 20, 800)),
    P("PAD MEDIUM FOCUS - SMOOTH TOP", "light mix", lo=250, hi=3000, knee=8,
      mid=B(-20, 1.5, -50, 1.0, 20, 200, go=2), high=B(-28, 3.0, -50, 1.0, 20, 300, go=-3),
      select=1),
    P("SMOOTHER", "light mix", lo=250, hi=3000, knee=12, all=B(-22, 2.0, -50, 1.0, 30, 300)),
    P("SMOOTHER AND MORE PRESENT TOP END", "light mix", clip=1, lo=250, hi=3000, knee=12,
      low=B(-22, 2.0, -50, 1.0, 30, 300), mid=B(-22, 2.0, -50, 1.0, 30, 300),
      high=B(-22, 1.5, -50, 1.0, 30, 300, go=3)),
    P("HIGHS ENHANCER", "creative light", lo=250, hi=4000,
      high=B(-24, 1.5, -45, 3.0, 5, 100, go=3), select=2),
    # Quiet detail in the mids and highs comes up slowly and by a few dB; the low band's
    # floor (rumble, room) is eased down instead of lifted.
    P("GENTLE LIFT", "light mix", knee=6, slow=1, low=B(-12, 1.5, -40, 0.85, 20, 200),
      mid=B(-12, 1.5, -40, 1.6, 20, 200), high=B(-12, 1.5, -40, 1.6, 20, 200)),
    P("SOFT TOUCH", "light", mix=70, knee=12, all=B(-14, 1.5, -50, 1.0, 30, 200)),

    # ------------------------------------------------------------------ drive and distortion
    P("CRUSH FRAME", "distortion hard", lo=200, hi=3000, input=6, output=16, clip=1,
      knee=0.5, all=B(-36, 32.0, -55, 1.0, 0.1, 1)),
    P("CTHULHU IS REAL", "distortion creative", lo=100, hi=800, output=6, clip=1, knee=1,
      low=B(-30, 16.0, -40, 4.0, 0.1, 5, gi=12), mid=B(-20, 0.6, -30, 0.6, 1, 50),
      high=B(-36, 20.0, -55, 4.0, 0.1, 5, go=-6)),
    P("DISREPECTFUL 1", "distortion hard", lo=200, hi=3000, output=3, clip=1, knee=3,
      all=B(-18, 2.0, -50, 1.0, 0.3, 8)),
    P("DISREPECTFUL 2", "distortion hard", lo=200, hi=3000, output=5, clip=1, knee=3,
      all=B(-20, 3.0, -50, 1.0, 0.2, 5)),
    P("DISREPECTFUL 3", "distortion hard", lo=200, hi=3000, output=7, clip=1, knee=3,
      all=B(-22, 4.0, -50, 1.0, 0.1, 3)),
    P("DISREPECTFUL 4", "distortion hard", lo=200, hi=3000, output=8, clip=1, knee=3,
      all=B(-24, 6.0, -50, 1.0, 0.1, 2)),
    P("DISTORT IT", "distortion creative", output=6, clip=1, all=B(-24, 4.0, -50, 1.0, 0.1, 4)),
    P("DRIVE SCULPTOR", "distortion creative", lo=300, hi=2500, clip=1, output=-6,
      low=B(-20, 2.0, -50, 1.0, 0.5, 6, go=12), mid=B(-20, 2.0, -50, 1.0, 0.5, 6, go=6),
      high=B(-20, 2.0, -50, 1.0, 0.5, 6, go=-6)),
    P("SATURATE-IT", "distortion mix", lo=200, hi=3000, output=1.5, clip=1, knee=6,
      all=B(-16, 2.0, -50, 1.0, 0.5, 4)),
    P("SIMPLY TOO MUCH", "distortion hard", lo=150, hi=3000, input=12, output=23,
      clip=1, knee=0.5, all=B(-40, 32.0, -60, 8.0, 0.1, 2)),
    P("OVER THE TOP", "creative distortion", lo=150, hi=3500, output=21, clip=1, knee=2,
      all=B(-36, 12.0, -45, 6.0, 0.5, 30)),

    # ------------------------------------------------------------------ upward and downward
    P("OTT 1", "creative light", lo=150, hi=3000, output=1, knee=4,
      all=B(-24, 2.0, -40, 1.5, 2, 80)),
    P("OTT 2", "creative mix", lo=150, hi=3000, output=2, knee=4,
      all=B(-28, 4.0, -40, 2.5, 2, 80)),
    P("OTT 3", "creative hard", lo=150, hi=3000, output=4, knee=4,
      all=B(-32, 8.0, -44, 4.0, 2, 80)),
    P("OTT 4", "creative hard", lo=150, hi=3000, output=12, clip=1, knee=4,
      all=B(-48, 32.0, -52, 16.0, 2, 80)),
    P("SOMETHING More", "creative", clip=1, lo=250, hi=3000, knee=6, output=1,
      mid=B(-22, 2.0, -42, 2.0, 5, 120, go=1), high=B(-22, 2.0, -42, 2.5, 5, 120, go=2),
      select=2),
    P("INNER CORE", "creative mix", lo=250, hi=2500, knee=4,
      low=B(-20, 1.0, -30, 0.7, 5, 120), mid=B(-26, 4.0, -45, 2.0, 5, 100, go=3),
      high=B(-20, 1.0, -30, 0.7, 5, 120), select=1),
    P("MID SCULPT", "mix creative", lo=300, hi=3000, knee=4,
      mid=B(-32, 3.0, -50, 1.0, 8, 100, go=3), select=1),
    P("PLAY WITH THE FREQ", "creative utils", output=-1, clip=1, lo=500, hi=5000,
      low=B(-24, 1.0, -40, 1.0, 10, 80, go=3), mid=B(-24, 1.0, -40, 1.0, 10, 80, go=-3),
      high=B(-24, 1.0, -40, 1.0, 10, 80, go=3)),

    # ------------------------------------------------------------------ expander and gate
    P("EXPANDER FAST", "utils hard", la=2, knee=2, all=B(-20, 1.0, -34, 0.55, 0.5, 60)),
    P("EXPANDER SLOW", "utils light", la=2, knee=4, all=B(-20, 1.0, -34, 0.55, 5, 500)),
    P("NOISE GATE", "utils hard", la=2, knee=1, all=B(-12, 1.0, -30, 0.5, 0.5, 100)),

    # ------------------------------------------------------------------ external sidechain ducking
    P("SIDECHAIN FROM KICK", "sidechain", sc=2, sc_lp=150,
      all=B(-30, 6.0, -50, 1.0, 0.5, 100, key=1)),
    P("SIDECHAIN FROM SNARE", "sidechain", sc=2, sc_gain=6, sc_hp=150,
      low=B(-24, 1.0, -50, 1.0, 1, 80), mid=B(-34, 5.0, -50, 1.0, 1, 80, key=1),
      high=B(-34, 5.0, -50, 1.0, 1, 80, key=1), select=1),
    P("SIDECHAIN FROM VOICE", "sidechain", sc=2, sc_gain=6, sc_hp=200, sc_lp=5000,
      mid=B(-36, 3.0, -50, 1.0, 10, 120, key=1), select=1),
    P("SIDECHAIN SUB FROM KICK", "sidechain", lo=150, sc=2, sc_lp=200,
      low=B(-30, 6.0, -50, 1.0, 1, 90, key=1)),
    P("SIDECHAIN TEMPLATE", "sidechain utils", sc=2, all=B(-24, 4.0, -50, 1.0, 5, 100, key=1)),
    P("PHANTOM DUCK", "sidechain creative", clip=1, lo=200, hi=4000, sc=2,
      low=B(-30, 3.0, -50, 1.0, 2, 90, key=1), high=B(-30, 3.0, -50, 1.0, 2, 90, key=1)),
    P("PUMP REACTOR", "sidechain creative", clip=1, sc=2, output=1,
      all=B(-24, 32.0, -50, 1.0, 0.1, 60, key=1)),
    P("GHOST RIDER", "sidechain creative", lo=200, hi=3000, sc=2,
      mid=B(-30, 2.0, -50, 1.0, 15, 100, key=1), select=1),
    P("BEER TAP", "sidechain creative", lo=300, hi=3000, sc=2, sc_lp=400,
      low=B(-34, 8.0, -50, 1.0, 0.5, 40, key=1), mid=B(-34, 8.0, -50, 1.0, 0.5, 40, key=1)),
    P("CIDER TAP", "sidechain creative", lo=300, hi=3000, sc=2, sc_hp=100,
      mid=B(-34, 8.0, -50, 1.0, 0.5, 60, key=1), high=B(-34, 8.0, -50, 1.0, 0.5, 60, key=1),
      select=1),
    P("STABBY", "sidechain creative", sc=2, sc_gain=3,
      all=B(-36, 20.0, -50, 1.0, 0.1, 30, key=1)),
    P("BUS KICK FOCUSED COMPRESSION", "sidechain hard", clip=1, lo=150, hi=3000, sc=2, sc_lp=200,
      output=0.5, all=B(-28, 4.0, -50, 1.0, 5, 120, key=1)),
    # ------------------------------------------------------------------ utilities
    P("SOLO LOW", "utils", lo=200, low=B(-24, 1.0, -40, 1.0, 10, 80, solo=1)),
    P("HIGH CUT", "utils", hi=3500, high=B(-24, 1.0, -40, 1.0, 10, 80, mute=1), select=2),
    P("SINGLE BAND", "utils mix", lo=20, hi=20000, all=B(-20, 3.0, -50, 1.0, 10, 100),
      select=1),
    P("BALANCE TOOL", "utils mix", lo=200, hi=3500, knee=8,
      low=B(-22, 2.0, -50, 1.0, 20, 150, go=-1), mid=B(-20, 2.0, -50, 1.0, 15, 120),
      high=B(-26, 2.0, -44, 1.5, 10, 120, go=2)),
]
