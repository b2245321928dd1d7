# The resources embedded in the plug-in: the factory preset archive (built here
# from Resources/Presets), the picture of the user presets folder and the Oswald
# fonts. `kalvor_resources` is a JUCE binary-data library (namespace BinaryData):
#   BinaryData::FactoryPresets_zip, BinaryData::UserPresets_png, BinaryData::APP_svg (the logo),
#   BinaryData::Oswald_300Light_ttf, Oswald_400Regular_ttf, Oswald_700Bold_ttf,
#   Oswald_200ExtraLight_ttf (each with its ...Size).

find_package (Python3 REQUIRED COMPONENTS Interpreter)

set (KALVOR_FACTORY_ORDER "${CMAKE_SOURCE_DIR}/Resources/Presets/factory-order.txt")
set (KALVOR_FACTORY_FOLDER "${CMAKE_SOURCE_DIR}/Resources/Presets/Factory")
set (KALVOR_FACTORY_ARCHIVE "${CMAKE_BINARY_DIR}/resources/FactoryPresets.zip")
set (KALVOR_ARCHIVE_BUILDER "${CMAKE_SOURCE_DIR}/tools/factory-archive/build_factory_archive.py")

file (GLOB KALVOR_FACTORY_PRESETS CONFIGURE_DEPENDS "${KALVOR_FACTORY_FOLDER}/*.mbcprs")

# juce_add_binary_data wants the file at configure time; the command below keeps it current.
file (MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/resources")
execute_process (
    COMMAND "${Python3_EXECUTABLE}" "${KALVOR_ARCHIVE_BUILDER}"
            --order "${KALVOR_FACTORY_ORDER}"
            --source "${KALVOR_FACTORY_FOLDER}"
            --output "${KALVOR_FACTORY_ARCHIVE}"
    RESULT_VARIABLE _kalvor_archive_result)

if (NOT _kalvor_archive_result EQUAL 0)
    message (FATAL_ERROR "Could not build the factory preset archive")
endif()

add_custom_command (
    OUTPUT "${KALVOR_FACTORY_ARCHIVE}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/resources"
    COMMAND "${Python3_EXECUTABLE}" "${KALVOR_ARCHIVE_BUILDER}"
            --order "${KALVOR_FACTORY_ORDER}"
            --source "${KALVOR_FACTORY_FOLDER}"
            --output "${KALVOR_FACTORY_ARCHIVE}"
    DEPENDS "${KALVOR_ARCHIVE_BUILDER}" "${KALVOR_FACTORY_ORDER}" ${KALVOR_FACTORY_PRESETS}
    COMMENT "Building the factory preset archive"
    VERBATIM)

add_custom_target (kalvor_factory_archive DEPENDS "${KALVOR_FACTORY_ARCHIVE}")

set (KALVOR_RESOURCE_FILES
     "${KALVOR_FACTORY_ARCHIVE}"
     "${CMAKE_SOURCE_DIR}/Resources/UserPresets.png"
     "${CMAKE_SOURCE_DIR}/Resources/APP.svg")

foreach (_weight IN ITEMS 300Light 400Regular 700Bold 200ExtraLight)
    set (_font "${KALVOR_NPM_DIR}/@expo-google-fonts/oswald/${_weight}/Oswald_${_weight}.ttf")

    if (EXISTS "${_font}")
        list (APPEND KALVOR_RESOURCE_FILES "${_font}")
    else()
        message (FATAL_ERROR "Font ${_font} is missing: run the set-up script or pass -DKALVOR_NPM_DIR=<node_modules>")
    endif()
endforeach()

juce_add_binary_data (kalvor_resources
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${KALVOR_RESOURCE_FILES})

add_dependencies (kalvor_resources kalvor_factory_archive)

# JUCE regenerates the embedded data only when the list of files changes; make it
# follow the files' contents too, so an edited preset never ships a stale archive.
add_custom_command (
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_kalvor_resources/JuceLibraryCode/BinaryData1.cpp"
    DEPENDS ${KALVOR_RESOURCE_FILES}
    APPEND)
set_target_properties (kalvor_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
