#!/bin/bash
# Builds the rich-text reader's fuzzer with clang, libFuzzer and the address
# and undefined-behaviour sanitizers, and runs it for a fixed time (seconds,
# default 300) with the reader's test fixtures as seeds. Findings are
# written to build-fuzz/findings; each one becomes a fixture of the reader's
# tests once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
out=build-fuzz
mkdir -p "$out/corpus" "$out/findings"
cp tests/platform/rtf/*.rtf "$out/corpus/"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -I. \
  $(pkg-config --cflags Qt6Gui) \
  tests/fuzz/rtf_fuzz.cpp platform/RtfReader.cpp platform/RtfWriter.cpp \
  $(pkg-config --libs Qt6Gui) -o "$out/rtf_fuzz"
# Laying text out sets up fontconfig, which keeps its caches until exit.
printf 'leak:libfontconfig.so\n' > "$out/lsan.supp"
LSAN_OPTIONS="suppressions=$out/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
"$out/rtf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 -len_control=20 \
  -artifact_prefix="$out/findings/" "$out/corpus"
