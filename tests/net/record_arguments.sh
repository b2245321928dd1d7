#!/bin/sh
# Stands in for the browser opener in the launcher test: writes each argument
# on a line of its own into the file named by the first argument.
out="$1"
shift
for argument in "$@"; do
    printf '%s\n' "$argument"
done > "$out.tmp"
mv "$out.tmp" "$out"
