#!/bin/sh
# Build the decoder fuzz targets with clang and run each on its seed corpus
# for a fixed number of inputs from a fixed seed, so that every machine tries
# the same inputs however fast it is (about 30 s each here). Findings are
# written to build-fuzz/findings/; the script fails if any target crashed or
# leaked.
#   sh tools/fuzz/run.sh [scale]    (scale multiplies the number of inputs)
set -eu
scale=${1:-1}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
cmake -S "$root/tools/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" > /dev/null
mkdir -p "$out/findings"
status=0
# libvorbis is built without frame pointers: the fast unwinder stops inside it,
# before the vorbisfile frames that the leak suppression names, so the Ogg
# target takes whole stacks.
for entry in png:1000000:1 jpeg:300000:1 ogg:20000:0; do
  target=${entry%%:*}
  runs=$(( $(echo "$entry" | cut -d: -f2) * scale ))
  fast_unwind=${entry##*:}
  work=$out/corpus-$target
  rm -rf "$work"
  mkdir -p "$work"
  echo "fuzzing the $target decoder with $runs inputs"
  if ! ASAN_OPTIONS="fast_unwind_on_malloc=$fast_unwind" LSAN_OPTIONS="suppressions=$root/tools/fuzz/lsan.supp" \
      "$out/fuzz-$target" -seed=1 -runs="$runs" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$out/findings/$target-" -print_final_stats=1 \
      "$work" "$root/tools/fuzz/corpus/$target" > "$out/$target.log" 2>&1; then
    echo "the $target decoder failed; see $out/$target.log and $out/findings" >&2
    tail -n 30 "$out/$target.log" >&2
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$out/$target.log" | sed "s/^/  /"
done
exit $status
