#!/usr/bin/env bash
# Records what every road shows again: the host tests that play the roads (the five worlds' and the
# typical road), run with KIDSGAME_RECORD_ROADS set, write each road's held file here
# (NAME.held beside NAME.txt) from the road as it now plays, in place of holding it. Read the diff
# of the .held files before committing it: each changed line is a dump (by its script line) whose
# picture, time or preceding events moved.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
KIDSGAME_RECORD_ROADS=1 "$root/kidsgame" test -R 'Program\.(EveryWorldsRoadPlays|WithoutAScriptTheTypicalRoad)'
git -C "$root" diff --stat -- tests/host/roads
