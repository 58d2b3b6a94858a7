#!/usr/bin/env bash
# The performance figures of the README, in one run side by side: the median time of one block
# at 512, 2048 and 8192 samples, then `veltrim-cli process` against the NumPy yardstick. Run
# from the repository's root after building, on a quiet machine (see `uptime`).
set -euo pipefail
uptime
build/bench/veltrim_bench --benchmark_filter='ProcessBlock/(512|2048|8192)/' \
    --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
bash bench/compare_process.sh
