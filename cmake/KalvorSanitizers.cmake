# Sanitizer builds: KALVOR_SANITIZER builds everything (product, plug-in, tools, tests) with
#   address  AddressSanitizer and UndefinedBehaviorSanitizer (leaks included),
#   thread   ThreadSanitizer.
# tools/sanitize.sh configures such a build in its own folder and runs the suite with the run-time
# options and suppressions in tools/sanitizers/.
#
# The engine builds its target_clones plainly under ThreadSanitizer (__SANITIZE_THREAD__): their
# resolvers run before the sanitizer has started.

set (KALVOR_SANITIZER "" CACHE STRING "Build everything with a sanitizer: address (with undefined behaviour) or thread")
set_property (CACHE KALVOR_SANITIZER PROPERTY STRINGS "" address thread)

# The former switch for ThreadSanitizer.
option (KALVOR_TSAN "Build everything with ThreadSanitizer (the same as KALVOR_SANITIZER=thread)" OFF)
if (KALVOR_TSAN)
    set (KALVOR_SANITIZER thread)
endif()

if (KALVOR_SANITIZER STREQUAL "address")
    # Checks stay recoverable so that the run-time suppressions apply; UBSAN_OPTIONS halt_on_error
    # makes any report stop the test.
    set (_kalvor_sanitizer_flags -fsanitize=address,undefined -fno-omit-frame-pointer)
elseif (KALVOR_SANITIZER STREQUAL "thread")
    set (_kalvor_sanitizer_flags -fsanitize=thread)
elseif (NOT KALVOR_SANITIZER STREQUAL "")
    message (FATAL_ERROR "KALVOR_SANITIZER must be address, thread or empty, not '${KALVOR_SANITIZER}'")
endif()

if (_kalvor_sanitizer_flags)
    add_compile_options (${_kalvor_sanitizer_flags} -g)
    add_link_options (${_kalvor_sanitizer_flags})
endif()
