#!/usr/bin/env bash
# After the build: installs the VST3 bundle where Linux VST3 hosts look for user plug-ins
# (~/.vst3), renders the built-in demo mix through the installed plug-in with the console host,
# and, when an X display or xvfb-run is available, writes a screenshot of the plug-in's own editor
# opened through its VST3 view (BUILD_DIR/kalvor-demo-editor.png).
# Usage: tools/post-build.sh BUILD_DIR
set -euo pipefail

BUILD_DIR="${1:?usage: post-build.sh BUILD_DIR}"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
BUNDLE_NAME="KALVOR Multiband Compressor.vst3"

BUNDLE="$(find "$BUILD_DIR/KalvorPlugin_artefacts" -maxdepth 3 -type d -name "$BUNDLE_NAME" -path '*/VST3/*' 2>/dev/null | head -n 1)"
if [ -z "$BUNDLE" ]; then
    echo "post-build: no VST3 bundle under $BUILD_DIR/KalvorPlugin_artefacts" >&2
    exit 1
fi

HOST="$BUILD_DIR/tools/host/kalvor-host"
if [ ! -x "$HOST" ]; then
    echo "post-build: the console host was not built ($HOST)" >&2
    exit 1
fi

INSTALL_DIR="$HOME/.vst3"
echo "== Installing the plug-in into $INSTALL_DIR"
mkdir -p "$INSTALL_DIR"
# Replace the whole bundle so that no file of an older build stays behind.
STAGING="$(mktemp -d "$INSTALL_DIR/.kalvor-install.XXXXXX")"
trap 'rm -rf "$STAGING"' EXIT
cp -R "$BUNDLE" "$STAGING/"
rm -rf "$INSTALL_DIR/$BUNDLE_NAME"
mv "$STAGING/$BUNDLE_NAME" "$INSTALL_DIR/$BUNDLE_NAME"
echo "   $INSTALL_DIR/$BUNDLE_NAME"

OUTPUT="$BUILD_DIR/kalvor-demo-out.wav"
echo "== Rendering the demo mix through the installed plug-in"
run_host() {
    "$HOST" --plugin "$INSTALL_DIR/$BUNDLE_NAME" --output "$OUTPUT" --rate 48000 --block 512 "$@"
}

# The host needs no display; should JUCE ever want one, fall back to a virtual X server.
if ! run_host; then
    if command -v xvfb-run >/dev/null 2>&1; then
        echo "post-build: retrying under xvfb-run" >&2
        xvfb-run -a "$HOST" --plugin "$INSTALL_DIR/$BUNDLE_NAME" --output "$OUTPUT" --rate 48000 --block 512
    else
        exit 1
    fi
fi

SHOT="$BUILD_DIR/kalvor-demo-editor.png"
echo "== Screenshot of the plug-in's editor, opened through its VST3 view"
SHOT_WORK="$(mktemp -d)"
shoot() {
    "$@" "$HOST" --plugin "$INSTALL_DIR/$BUNDLE_NAME" --output "$SHOT_WORK/render.wav" --rate 48000 --block 512 \
        --seconds 2 --screenshot "$SHOT"
}

# The screenshot is a picture for people to look at: no display means no picture, not a failed set-up.
if [ -n "${DISPLAY:-}" ] && shoot; then
    echo "   $SHOT"
elif command -v xvfb-run >/dev/null 2>&1 && shoot xvfb-run -a -s "-screen 0 1920x1080x24"; then
    echo "   $SHOT"
else
    echo "post-build: no X display (and no xvfb-run): no editor screenshot" >&2
fi
rm -rf "$SHOT_WORK"
