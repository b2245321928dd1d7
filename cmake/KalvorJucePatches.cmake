# Fixes to the distribution's JUCE for the plug-in bundle: the VST3 wrapper that JUCE compiles
# into it must allocate nothing on the host's audio thread.
#
# A patched JUCE header is a copy of the installed one in the build folder (juce-patched/, at the
# same path below the modules folder), made when configuring, with one line replaced. That folder
# comes first on the bundle's include path, so the wrapper's
# `#include <juce_audio_processors/format_types/...>` finds the copy; every other JUCE file still
# comes from the installation, and no JUCE source is kept in the repository. When the installed
# file already carries the fix, nothing is copied; when it holds neither the line nor the fix,
# configuring stops, as the patch has to be looked at again for that JUCE.

set (KALVOR_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")

# kalvor_patch_juce_header (<target> <file below the JUCE modules folder> <line> <fixed line>)
#
# The line must appear exactly once in the installed file; it is replaced by the fixed line.
function (kalvor_patch_juce_header target relativePath line fixedLine)
    set (_installed "${JUCE_MODULES_DIR}/${relativePath}")
    set (_copy "${KALVOR_PATCHED_JUCE_DIR}/${relativePath}")
    set (_redo "The patch for ${relativePath} has to be looked at again for this JUCE.")

    if (NOT EXISTS "${_installed}")
        message (FATAL_ERROR "JUCE patch: there is no ${_installed}. ${_redo}")
    endif()

    # Another JUCE (a changed file) configures again.
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_installed}")

    # file (READ) gives CRLF line ends (JUCE's) as LF; the copy gets them back below.
    file (READ "${_installed}" _text)
    file (SIZE "${_installed}" _installedSize)
    string (LENGTH "${_text}" _length)
    string (REPLACE "\n" "" _withoutNewlines "${_text}")
    string (LENGTH "${_withoutNewlines}" _lengthWithoutNewlines)
    math (EXPR _newlines "${_length} - ${_lengthWithoutNewlines}")
    string (REPLACE "${line}" "" _without "${_text}")
    string (LENGTH "${_without}" _lengthWithout)
    string (LENGTH "${line}" _lineLength)
    math (EXPR _occurrences "(${_length} - ${_lengthWithout}) / ${_lineLength}")
    string (FIND "${_text}" "${fixedLine}" _fixedAt)

    if (_occurrences EQUAL 0 AND NOT _fixedAt EQUAL -1)
        message (STATUS "JUCE patch: ${relativePath} is fixed already ('${fixedLine}')")
        # A copy left by an earlier configure must not win over the installed file.
        file (REMOVE "${_copy}")
        return()
    elseif (_occurrences EQUAL 0)
        message (FATAL_ERROR "JUCE patch: neither '${line}' nor its fix '${fixedLine}' is in "
                             "${_installed}. ${_redo}")
    elseif (NOT _occurrences EQUAL 1)
        message (FATAL_ERROR "JUCE patch: '${line}' appears ${_occurrences} times in ${_installed}. ${_redo}")
    endif()

    string (REPLACE "${line}" "${fixedLine}" _text "${_text}")

    math (EXPR _sizeWithCrlf "${_length} + ${_newlines}")

    if (_installedSize EQUAL _sizeWithCrlf)
        string (REPLACE "\n" "\r\n" _text "${_text}")
    elseif (NOT _installedSize EQUAL _length)
        message (FATAL_ERROR "JUCE patch: ${_installed} mixes line ends; the copy could not keep them. ${_redo}")
    endif()

    message (STATUS "JUCE patch: ${relativePath}: '${fixedLine}'")

    # Written only when it changed, so that configuring again rebuilds nothing.
    file (WRITE "${_copy}.new" "${_text}")
    file (COPY_FILE "${_copy}.new" "${_copy}" ONLY_IF_DIFFERENT)
    file (REMOVE "${_copy}.new")

    target_include_directories (${target} BEFORE PRIVATE "${KALVOR_PATCHED_JUCE_DIR}")
endfunction()

# The fixes the VST3 bundle target needs.
function (kalvor_fix_juce_vst3_wrapper target)
    # Per process call, the wrapper copied each bus's channel mapping (a std::vector) from the
    # bus list while it laid out the input channels: an allocation and a free per bus and block.
    kalvor_patch_juce_header (${target} juce_audio_processors/format_types/juce_VST3Common.h
        "const auto mapping = map[busIndex];"
        "const auto& mapping = map[busIndex];")

    # The wrapper keeps one thread-local flag (set while it hands a host's parameter change to the
    # processor). In a library loaded at run time, such a variable lives in a block the C library
    # allocates on a thread's first use of it: the audio thread's first automated change. With the
    # initial-exec model it takes one byte of the static thread-local space the C library reserves
    # for loaded libraries, allotted when the bundle is loaded, and nothing is allocated later.
    set_property (SOURCE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp"
        TARGET_DIRECTORY ${target}
        APPEND PROPERTY COMPILE_OPTIONS -ftls-model=initial-exec)
endfunction()
