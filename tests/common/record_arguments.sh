#!/bin/sh
# Stands in for the browser opener for LaunchRecorder: writes each argument
# on a line of its own into the file named by the first argument.
out="$1"
shift
for argument in "$@"; do
    printf '%s\n' "$argument"
done > "$out.tmp"
mv "$out.tmp" "$out"
