#!/usr/bin/env bash
# Quorvix against the physical limit on the benchmark corpus.
#
#   bench/compare.sh [RUNS]          (default 5 runs of each)
#   bench/compare.sh --cold [RUNS]   (default 3 runs of each, page cache dropped)
#
# Builds the corpus if needed (/tmp/qcorpus: /usr/include and the Free
# Pascal sources), builds readall (walk and read every file, nothing else)
# and quorvix-cli, then runs `readall -j 2` and `quorvix-cli --jobs 2`
# alternately RUNS times each (page cache warm) and prints the medians and
# their ratio, the same with one thread, and user and system time of one
# thread (medians) beside readall with one status call per file added (the
# floor for system time when each row carries a size and a time stamp).
# Then the window's walk (bench/gui_bench, offscreen) against the CLI,
# alternately, on the corpus and on four hard-linked copies of it, and, when
# cloc is installed, cloc on a subset for the record. Absolute times drift
# on shared machines: the ratios, measured side by side, are what counts.
#
# --cold: a first count, with the page cache dropped before every single run
# (sync; echo 3 > /proc/sys/vm/drop_caches, which needs root): readall -j 2
# and -j 16, quorvix-cli with its default jobs and with --jobs 16, 32 and 64,
# and the window's walk, one after the other in each of RUNS rounds; then
# the medians and the ratios the goals name. Where the cache cannot be
# dropped it says so and measures nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cold=0
if [ "${1:-}" = "--cold" ]; then
  cold=1
  shift
fi
runs=${1:-$([ "$cold" = 1 ] && echo 3 || echo 5)}
if [ "$cold" = 1 ]; then
  if ! { [ -w /proc/sys/vm/drop_caches ] && sync && echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then
    echo "compare.sh --cold: cannot drop the page cache (needs root and a writable" \
      "/proc/sys/vm/drop_caches); nothing measured" >&2
    exit 2
  fi
fi
corpus=/tmp/qcorpus
shared="$here/../shared/bench"
build="$here/build"

sh "$shared/make-corpus.sh" >/dev/null
cc -O2 -pthread -o /tmp/readall "$shared/readall.c"
# readall with one status call per file on the open file, as Quorvix makes
# for the size and time stamp columns: the floor for system time once the
# rows must carry them.
sed 's|^\( *\)if (fd < 0) { t->failed++; continue; }$|&\n\1{ struct statx sx; statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS \| STATX_BTIME, \&sx); }|' \
  "$shared/readall.c" >/tmp/readall-status.c
grep -q 'statx(fd' /tmp/readall-status.c  # the hook line is still there
cc -O2 -pthread -o /tmp/readall-status /tmp/readall-status.c
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvix-cli gui_bench >/dev/null

cexts="h,hpp,hh,hxx,c,cc,cpp,cxx,ipp,tcc,"
pexts="pas,pp,inc,dpr,lpr,"
cli1=("$build/src/cli/quorvix-cli" --jobs 1 --mode auto --ext "$cexts" --opext "$pexts" --format csv "$corpus")
cli=("$build/src/cli/quorvix-cli" --jobs 2 --mode auto --ext "$cexts" --opext "$pexts" --format csv "$corpus")

. "$(dirname "${BASH_SOURCE[0]}")/timing.sh"  # wall, median

load=$(uptime | sed 's/.*load average: //')

gui_walk() {
  QUORVIX_BENCH_TREE="$1" "$build/bench/gui_bench" --benchmark_filter='GuiWalk' \
    --benchmark_format=csv 2>/dev/null | awk -F, '/^"GuiWalk/ { print $3 / 1000 }'
}

if [ "$cold" = 1 ]; then
  drop() { sync && echo 3 >/proc/sys/vm/drop_caches; }
  # Wall time of one run that starts with nothing of the disk in memory.
  cold_wall() {
    drop
    wall "$@"
  }
  cold_gui() {
    drop
    gui_walk "$corpus"
  }
  cli_default=("$build/src/cli/quorvix-cli" --mode auto --ext "$cexts" --opext "$pexts" --format csv "$corpus")
  names=("readall -j 2" "readall -j 16" "quorvix-cli (default jobs)" "quorvix-cli --jobs 16"
    "quorvix-cli --jobs 32" "quorvix-cli --jobs 64" "window walk (offscreen)")
  declare -A times
  for ((i = 0; i < runs; i++)); do
    times[0]+=" $(cold_wall /tmp/readall -j 2 "$corpus")"
    times[1]+=" $(cold_wall /tmp/readall -j 16 "$corpus")"
    times[2]+=" $(cold_wall "${cli_default[@]}")"
    times[3]+=" $(cold_wall "${cli_default[@]}" --jobs 16)"
    times[4]+=" $(cold_wall "${cli_default[@]}" --jobs 32)"
    times[5]+=" $(cold_wall "${cli_default[@]}" --jobs 64)"
    times[6]+=" $(cold_gui)"
  done
  load_after=$(uptime | sed 's/.*load average: //')
  printf 'cold: page cache dropped before each run; %s rounds, alternating; %s cores\n' "$runs" "$(nproc)"
  printf 'load average before: %s; after: %s\n' "$load" "$load_after"
  declare -a med
  for k in 0 1 2 3 4 5 6; do
    med[k]=$(printf '%s\n' ${times[$k]} | median)
    printf '%-30s median %7.3f s   runs:%s\n' "${names[k]}" "${med[k]}" "${times[$k]}"
  done
  best=$(printf '%s\n' "${med[3]}" "${med[4]}" "${med[5]}" | sort -g | head -n 1)
  printf '%-44s %5.2f x (goal: at most 1.1)\n' "default / best of --jobs 16, 32, 64" \
    "$(echo "${med[2]} / $best" | bc -l)"
  printf '%-44s %5.2f x (goal: at most 0.6)\n' "default / readall -j 2" \
    "$(echo "${med[2]} / ${med[0]}" | bc -l)"
  printf '%-44s %5.2f x (goal: at most 1.2)\n' "window walk / default quorvix-cli" \
    "$(echo "${med[6]} / ${med[2]}" | bc -l)"
  echo "(the window's figure is its walk alone, started in a running program; the" \
    "command line's includes starting the process)"
  exit 0
fi

# Warm the page cache once.
/tmp/readall -j 2 "$corpus" >/dev/null
"${cli[@]}" >/dev/null 2>&1 || true

readall_times=() cli_times=() readall1_times=() cli1_times=()
for ((i = 0; i < runs; i++)); do
  readall_times+=("$(wall /tmp/readall -j 2 "$corpus")")
  cli_times+=("$(wall "${cli[@]}")")
  readall1_times+=("$(wall /tmp/readall -j 1 "$corpus")")
  cli1_times+=("$(wall "${cli1[@]}")")
done
readall_median=$(printf '%s\n' "${readall_times[@]}" | median)
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
readall1_median=$(printf '%s\n' "${readall1_times[@]}" | median)
cli1_median=$(printf '%s\n' "${cli1_times[@]}" | median)
files=$("${cli[@]}" 2>/dev/null | tail -n +2 | wc -l)

printf 'corpus: %s (%s measured files); load before the runs: %s\n' "$corpus" "$files" "$load"
printf '%-34s %8.3f s\n' "readall -j 2 (the limit), median" "$readall_median"
printf '%-34s %8.3f s\n' "quorvix-cli --jobs 2, median" "$cli_median"
printf '%-34s %8.2f x (goal: at most 1.25)\n' "quorvix-cli / readall" "$(echo "$cli_median / $readall_median" | bc -l)"
printf '%-34s %8.3f s\n' "readall -j 1, median" "$readall1_median"
printf '%-34s %8.3f s\n' "quorvix-cli --jobs 1, median" "$cli1_median"
printf '%-34s %8.2f x (goal: at most 1.3)\n' "quorvix-cli / readall, one thread" "$(echo "$cli1_median / $readall1_median" | bc -l)"

# User and system time, one thread: medians of RUNS alternating runs of
# each (a single run's system time wanders by a tenth on a shared machine).
cpu() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -n 1; }
ru_all=() rs_all=() cu_all=() cs_all=() ss_all=()
for ((i = 0; i < runs; i++)); do
  read -r u s <<<"$(cpu /tmp/readall -j 1 "$corpus")"
  ru_all+=("$u") rs_all+=("$s")
  read -r u s <<<"$(cpu /tmp/readall-status -j 1 "$corpus")"
  ss_all+=("$s")
  read -r u s <<<"$(cpu "${cli1[@]}")"
  cu_all+=("$u") cs_all+=("$s")
done
ru=$(printf '%s\n' "${ru_all[@]}" | median) rs=$(printf '%s\n' "${rs_all[@]}" | median)
cu=$(printf '%s\n' "${cu_all[@]}" | median) cs=$(printf '%s\n' "${cs_all[@]}" | median)
ss=$(printf '%s\n' "${ss_all[@]}" | median)
printf '%-34s user %5.2f s  system %5.2f s (medians)\n' "readall -j 1" "$ru" "$rs"
printf '%-34s               system %5.2f s (%.2f x readall)\n' "readall + a statx per file" "$ss" \
  "$(echo "$ss / $rs" | bc -l)"
printf '%-34s user %5.2f s  system %5.2f s (system: %.2f x; goal: at most 1.15)\n' \
  "quorvix-cli --jobs 1" "$cu" "$cs" "$(echo "$cs / $rs" | bc -l)"
if command -v strace >/dev/null; then
  calls() {  # prints "name count" for each system call of a run
    strace -f -c -o /tmp/compare-strace.txt "$@" >/dev/null 2>&1 || true
    awk '$NF ~ /^[a-z_0-9]+$/ && $4 ~ /^[0-9]+$/ { print $NF, $4 }' /tmp/compare-strace.txt
  }
  calls /tmp/readall -j 1 "$corpus" >/tmp/compare-readall.calls
  calls "${cli1[@]}" >/tmp/compare-cli.calls
  printf '%-12s %12s %12s   (system calls, one thread)\n' call readall quorvix-cli
  for name in futex newfstatat statx openat close read getdents64 total; do
    r=$(awk -v n="$name" '$1 == n { print $2 }' /tmp/compare-readall.calls)
    c=$(awk -v n="$name" '$1 == n { print $2 }' /tmp/compare-cli.calls)
    printf '%-12s %12s %12s\n' "$name" "${r:-0}" "${c:-0}"
  done
fi

# The window's walk against the CLI, alternately: on the corpus, and on four
# hard-linked copies of it (about 127,000 rows in the window).
copies=/tmp/qcorpus4
if [ ! -d "$copies" ]; then
  mkdir -p "$copies.tmp"
  for k in 1 2 3 4; do cp -al "$corpus" "$copies.tmp/copy$k"; done
  mv "$copies.tmp" "$copies"
fi
for tree in "$corpus" "$copies"; do
  gui_times=() tree_cli_times=()
  tree_cli=("$build/src/cli/quorvix-cli" --jobs 2 --mode auto --ext "$cexts" --opext "$pexts" --format csv "$tree")
  for ((i = 0; i < runs; i++)); do
    tree_cli_times+=("$(wall "${tree_cli[@]}")")
    gui_times+=("$(gui_walk "$tree")")
  done
  gui_median=$(printf '%s\n' "${gui_times[@]}" | median)
  tree_cli_median=$(printf '%s\n' "${tree_cli_times[@]}" | median)
  printf 'window walk of %s (offscreen): median %.3f s, quorvix-cli --jobs 2 %.3f s: %.2f x (goal: at most 1.2)\n' \
    "$tree" "$gui_median" "$tree_cli_median" "$(echo "$gui_median / $tree_cli_median" | bc -l)"
done

if ! command -v cloc >/dev/null; then  # best effort: the record is optional
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  $sudo apt-get install -y --no-install-recommends cloc >/dev/null 2>&1 || true
fi
if command -v cloc >/dev/null; then
  subset="$corpus/include/linux"
  printf '%-34s %8.3f s\n' "cloc on include/linux (record)" "$(wall cloc --quiet "$subset")"
  printf '%-34s %8.3f s\n' "quorvix-cli on include/linux" \
    "$(wall "$build/src/cli/quorvix-cli" --jobs 2 --ext "$cexts" --format csv "$subset")"
fi
