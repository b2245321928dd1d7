# The plug-in itself: one JUCE plug-in target whose shared code holds the whole
# product (processor, presets, user interface) and the DSP engine.
#
# VST3 is always built. The AAX format needs Avid's SDK, which is not part of
# this repository: it is added only when KALVOR_AAX_SDK_PATH names that SDK.

set (KALVOR_PLUGIN_FORMATS VST3)

if (KALVOR_AAX_SDK_PATH)
    juce_set_aax_sdk_path ("${KALVOR_AAX_SDK_PATH}")
    list (APPEND KALVOR_PLUGIN_FORMATS AAX)
endif()

juce_add_plugin (KalvorPlugin
    COMPANY_NAME KALVOR
    COMPANY_WEBSITE "https://kalvor.example"
    PRODUCT_NAME "KALVOR Multiband Compressor"
    VERSION 1.2.0
    BUNDLE_ID com.kalvor.multibandcompressor
    PLUGIN_MANUFACTURER_CODE Kalv
    PLUGIN_CODE Kmbc
    FORMATS ${KALVOR_PLUGIN_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    NEEDS_CURL TRUE
    VST3_CATEGORIES Fx Dynamics
    AAX_CATEGORY AAX_ePlugInCategory_Dynamics)

kalvor_add_product_code (KalvorPlugin)

target_compile_definitions (KalvorPlugin PUBLIC
    JUCE_VST3_CAN_REPLACE_VST2=0)

# Where the VST3 bundle lands (a generator expression); tools and tests read it from here.
set (KALVOR_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:KalvorPlugin_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")

# The wrapper JUCE compiles into the bundle allocates nothing on the host's audio thread.
include (KalvorJucePatches)
kalvor_fix_juce_vst3_wrapper (KalvorPlugin_VST3)
