#!/usr/bin/env bash
# The full frame of bench_render_frame against SDL2's software renderer drawing the same scene, run
# back to back in one go, three rounds: absolute times vary from run to run, the ratio is the figure.
#   bench/render_vs_peer.sh [PEER_DIR]   (default: shared/peers/sdl-render beside the repository)
# Build the benchmarks first (./kidsgame bench).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
peer="${1:-$root/../shared/peers/sdl-render}"
bench="$root/build/release/bench/bench_render_frame"
[ -x "$bench" ] || { echo "render_vs_peer: no $bench; run ./kidsgame bench first" >&2; exit 2; }
[ -f "$peer/run.sh" ] || { echo "render_vs_peer: no peer at $peer (give its folder)" >&2; exit 2; }
for round in 1 2 3; do
  ours=$("$bench" --benchmark_filter='^BM_RenderFrame$' --benchmark_repetitions=5 \
           --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
         awk -F, '$1 ~ /_median"$/ {print $3}')
  theirs=$(bash "$peer/run.sh" | sed -n 's/^sdl_software_ms_per_frame=//p')
  awk -v a="$ours" -v b="$theirs" -v r="$round" \
    'BEGIN { printf "round %d: ours %.2f ms, SDL2 software %.2f ms: ours takes %.3f of its time (1/%.1f)\n", r, a, b, a / b, b / a }'
done
