#!/usr/bin/env bash
# Builds the number-text fuzz target with clang's libFuzzer and runs it for a
# fixed number of inputs: run.sh SOURCE_DIR BUILD_DIR [RUNS]
set -euo pipefail
source_dir=$1
build_dir=$2
runs=${3:-200000}
mkdir -p "$build_dir/fuzz"
target=$build_dir/fuzz/number_text_fuzz
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I "$source_dir/generation" "$source_dir/tests/fuzz/number_text_fuzz.cpp" "$source_dir/generation/numeric.cpp" \
    -o "$target"
corpus=$build_dir/fuzz/corpus
mkdir -p "$corpus"
"$target" -runs="$runs" -seed=1 -max_len=64 "$corpus" 2>&1 | tail -n 3
