# The JUCE-based product code (processor, presets, user interface).
#
# It is compiled into every target that needs it (the plug-in's shared code,
# the unit-test executables), so each target gets one consistent set of JUCE
# module settings and nothing is linked twice.

file (GLOB_RECURSE KALVOR_PRODUCT_SOURCES CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/Source/Processor/*.cpp"
      "${CMAKE_SOURCE_DIR}/Source/Presets/*.cpp"
      "${CMAKE_SOURCE_DIR}/Source/UI/*.cpp")

set (KALVOR_PRODUCT_INCLUDE_DIRS
     "${CMAKE_SOURCE_DIR}/Source"
     "${CMAKE_SOURCE_DIR}/Source/Engine"
     "${CMAKE_SOURCE_DIR}/Source/Processor"
     "${CMAKE_SOURCE_DIR}/Source/Presets"
     "${CMAKE_SOURCE_DIR}/Source/UI/Framework"
     "${CMAKE_SOURCE_DIR}/Source/UI/Editor"
     "${CMAKE_SOURCE_DIR}/Source/UI/Toolkit")

# The maker's web service. A vendor sets the real addresses when configuring the
# build; the defaults point at a reserved domain that never resolves, so a build
# without them simply finds no update, no message and no pack downloads.
set (KALVOR_VERSION_ADDRESS "https://updates.kalvor.invalid/version" CACHE STRING
     "Address that answers with the latest published version text")
set (KALVOR_MESSAGE_ADDRESS "https://updates.kalvor.invalid/message" CACHE STRING
     "Address that answers with the message text (a web address)")
set (KALVOR_QUERY_PARAMETER "product" CACHE STRING
     "Name of the query parameter that carries the product code")
set (KALVOR_PACK_DOWNLOAD_PREFIX "https://packs.kalvor.invalid/" CACHE STRING
     "Prefix put before a pack's package address (without https://) to download it")

# Links the JUCE modules the product uses, with the settings every target shares.
function (kalvor_link_juce target)
    target_link_libraries (${target} PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_gui_extra
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags
        FLAC vorbis vorbisenc vorbisfile ogg)
    target_compile_definitions (${target} PRIVATE
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        JUCE_MODAL_LOOPS_PERMITTED=0)
    find_package (CURL REQUIRED)
    # expat reads every XML text that comes from outside (presets, packs, state, settings).
    find_package (EXPAT REQUIRED)
    target_link_libraries (${target} PRIVATE CURL::libcurl EXPAT::EXPAT)
endfunction()

# Adds the product code, its include folders, the engine and the embedded resources.
function (kalvor_add_product_code target)
    target_sources (${target} PRIVATE ${KALVOR_PRODUCT_SOURCES})
    target_include_directories (${target} PRIVATE ${KALVOR_PRODUCT_INCLUDE_DIRS})
    target_link_libraries (${target} PRIVATE kalvor_engine)
    if (TARGET kalvor_resources)
        target_link_libraries (${target} PRIVATE kalvor_resources)
    endif()
    kalvor_link_juce (${target})
    target_compile_definitions (${target} PRIVATE
        KALVOR_VERSION_ADDRESS="${KALVOR_VERSION_ADDRESS}"
        KALVOR_MESSAGE_ADDRESS="${KALVOR_MESSAGE_ADDRESS}"
        KALVOR_QUERY_PARAMETER="${KALVOR_QUERY_PARAMETER}"
        KALVOR_PACK_DOWNLOAD_PREFIX="${KALVOR_PACK_DOWNLOAD_PREFIX}")
endfunction()

# A GoogleTest executable that runs JUCE code (with the product code compiled in).
# GUI-capable tests run under xvfb-run so that they work on a headless machine.
function (kalvor_add_juce_test target)
    cmake_parse_arguments (ARG "NEEDS_DISPLAY" "" "SOURCES;LABELS" ${ARGN})
    # One product name for every test executable: the JUCE module objects then
    # compile with identical flags everywhere and ccache shares them.
    juce_add_console_app (${target} PRODUCT_NAME "KalvorTests" VERSION "${PROJECT_VERSION}")
    target_sources (${target} PRIVATE ${ARG_SOURCES})
    kalvor_add_product_code (${target})
    target_link_libraries (${target} PRIVATE GTest::gtest GTest::gmock)
    set (_prefix "")
    if (ARG_NEEDS_DISPLAY)
        set (_prefix xvfb-run -a -s "-screen 0 1920x1080x24")
    endif()
    add_test (NAME ${target} COMMAND ${_prefix} $<TARGET_FILE:${target}> --gtest_color=no)
    set_tests_properties (${target} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 900)
endfunction()
