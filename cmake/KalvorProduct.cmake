# The JUCE-based product code (processor, presets, user interface).
#
# It is compiled once, into the static library `kalvor_product` below.

file (GLOB_RECURSE KALVOR_PRODUCT_SOURCES CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/Source/OutsideInput/*.cpp"
      "${CMAKE_SOURCE_DIR}/Source/Web/*.cpp"
      "${CMAKE_SOURCE_DIR}/Source/Presets/*.cpp"
      "${CMAKE_SOURCE_DIR}/Source/Processor/*.cpp"
      "${CMAKE_SOURCE_DIR}/Source/UI/*.cpp")

# The engine's rooms come with kalvor_engine.
kalvor_rooms (KALVOR_PRODUCT_INCLUDE_DIRS OutsideInput Web Presets Processor UI)
list (PREPEND KALVOR_PRODUCT_INCLUDE_DIRS "${CMAKE_SOURCE_DIR}/Source")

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
set (KALVOR_WEBSITE_ADDRESS "https://www.kalvor.invalid/multiband-compressor" CACHE STRING
     "The product's web page, opened from the editor's header and about panel")
set (KALVOR_UPDATE_ADDRESS "https://www.kalvor.invalid/update?product=" CACHE STRING
     "Update page opened by the update indicator; the product code is appended")

# The product library: the JUCE-based product code (processor, presets, user
# interface) together with the JUCE modules it uses, compiled once and shared by
# the plug-in and every test executable. The modules are linked privately and
# their include folders and definitions re-exported, so each consumer compiles
# against exactly the settings the library was built with and no module object
# is compiled twice.
find_package (CURL REQUIRED)
# expat reads every XML text that comes from outside (presets, packs, state, settings).
find_package (EXPAT REQUIRED)
# zlib's CRC-32 checks every entry a pack archive unpacks.
find_package (ZLIB REQUIRED)

add_library (kalvor_product STATIC ${KALVOR_PRODUCT_SOURCES})
# The JUCE modules compiled here (and in the plug-in targets of this folder) warn about JUCE's code only.
kalvor_quiet_juce_module_sources()

target_include_directories (kalvor_product PUBLIC ${KALVOR_PRODUCT_INCLUDE_DIRS})

target_link_libraries (kalvor_product
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_gui_extra
    PUBLIC
        kalvor_engine
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        FLAC vorbis vorbisenc vorbisfile ogg
        CURL::libcurl
        EXPAT::EXPAT
        ZLIB::ZLIB)

if (TARGET kalvor_resources)
    target_link_libraries (kalvor_product PUBLIC kalvor_resources)
endif()

target_compile_definitions (kalvor_product
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
        JUCE_MODAL_LOOPS_PERMITTED=0
    PRIVATE
        KALVOR_VERSION_ADDRESS="${KALVOR_VERSION_ADDRESS}"
        KALVOR_MESSAGE_ADDRESS="${KALVOR_MESSAGE_ADDRESS}"
        KALVOR_QUERY_PARAMETER="${KALVOR_QUERY_PARAMETER}"
        KALVOR_PACK_DOWNLOAD_PREFIX="${KALVOR_PACK_DOWNLOAD_PREFIX}"
        KALVOR_WEBSITE_ADDRESS="${KALVOR_WEBSITE_ADDRESS}"
        KALVOR_UPDATE_ADDRESS="${KALVOR_UPDATE_ADDRESS}")

# Consumers see the module headers and the modules' own definitions too.
target_include_directories (kalvor_product INTERFACE
    $<TARGET_PROPERTY:kalvor_product,INCLUDE_DIRECTORIES>)
target_compile_definitions (kalvor_product INTERFACE
    $<TARGET_PROPERTY:kalvor_product,COMPILE_DEFINITIONS>)

set_target_properties (kalvor_product PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# Links the product library into a target (the plug-in's shared code, a test executable).
function (kalvor_add_product_code target)
    target_link_libraries (${target} PRIVATE kalvor_product)
endfunction()

# A GoogleTest executable that runs JUCE code (linked with the product library).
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
