#!/usr/bin/env bash
# After the build: installs the VST3 bundle where Linux VST3 hosts look for user plug-ins
# (~/.vst3) and renders the built-in demo mix through the installed plug-in with the console host;
# when an X display or xvfb-run is available, the same run then writes a screenshot of the
# plug-in's own editor opened through its VST3 view (BUILD_DIR/kalvor-demo-editor.png).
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
SHOT="$BUILD_DIR/kalvor-demo-editor.png"
RENDER=("$HOST" --plugin "$INSTALL_DIR/$BUNDLE_NAME" --output "$OUTPUT" --rate 48000 --block 512)

# The demo mix is rendered once. With an X display (a real one, else xvfb-run's), the same run
# then opens the plug-in's editor through its VST3 view and saves the X server's picture of it.
echo "== Rendering the demo mix through the installed plug-in, then a screenshot of its editor"
if [ -n "${DISPLAY:-}" ] && "${RENDER[@]}" --screenshot "$SHOT"; then
    echo "   $SHOT"
elif command -v xvfb-run >/dev/null 2>&1 && xvfb-run -a -s "-screen 0 1920x1080x24" "${RENDER[@]}" --screenshot "$SHOT"; then
    echo "   $SHOT"
else
    # The screenshot is a picture for people to look at: no display means no picture, not a
    # failed set-up. The render itself needs no display and must succeed.
    echo "post-build: no X display (or the editor could not be shown): no editor screenshot" >&2
    "${RENDER[@]}"
fi
