# Warnings: our own code (Source/, tests/, tools/, bench/) builds without any, under GCC and
# clang. The product, tool and test targets take JUCE's recommended warning flags; the engine,
# its tests and benchmarks -Wall -Wextra.
#
# JUCE's module sources are compiled inside some of our targets (the product library, the
# plug-in, the console host). What they warn about is JUCE's (GCC 12's -Wdangling-pointer on its
# listener lists, libcurl deprecations), so those files alone are compiled with -w. JUCE's
# headers stay ordinary include folders: a warning our code causes in them (an override that
# hides a JUCE overload, for instance) is still shown.
#
# KALVOR_WARNINGS_AS_ERRORS turns every warning into an error, for a check build; the default
# build leaves it off, so a newer compiler's new warning never stops a user's build.

option (KALVOR_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (a check build)" OFF)

if (KALVOR_WARNINGS_AS_ERRORS)
    add_compile_options (-Werror)
endif()

# Compiles the JUCE module sources of the targets of the calling folder without warnings (source
# properties belong to a folder: one call covers every target there).
function (kalvor_quiet_juce_module_sources)
    file (GLOB _juce_module_sources "${JUCE_MODULES_DIR}/juce_*/juce_*.cpp")
    set_source_files_properties (${_juce_module_sources} PROPERTIES COMPILE_OPTIONS -w)
endfunction()
