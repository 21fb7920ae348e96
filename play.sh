#!/usr/bin/env bash
# Installs what building and running the programs needs (only what is missing), builds the
# programs, their libraries and the game's content (not the tests or the benchmarks), and starts
# the client in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --play --targets "qxr qxr-server" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQXR_TESTS=OFF \
  -DQXR_BENCHMARKS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  echo "No display found (DISPLAY is not set): the client needs a window to play in."
  echo "The programs are built in build/bin/. Play under a desktop session; or run the client headless, with"
  echo "SDL's dummy video driver and a script of timed input that also saves screenshots (see \"Running headless\""
  echo "in README.md), for example:"
  echo "  printf '1 type n\\n2 key 13\\n30 shot title.png\\n40 key 27\\n60 key 121\\n' > /tmp/script.txt"
  echo "  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QXR_INPUT_SCRIPT=/tmp/script.txt build/bin/qxr /w"
  echo "(it answers the version question, saves the title screen as build/bin/title.png, leaves the title and"
  echo "ends with F10), and the dedicated server with: cd build/bin && SDL_VIDEODRIVER=dummy ./qxr-server /AUTO"
  exit 1
fi
cd build/bin
exec ./qxr "$@"
