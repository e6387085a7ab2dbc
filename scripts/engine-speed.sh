#!/usr/bin/env bash
# The engine's cost now beside an earlier commit's, measured in one run on this machine.
#   scripts/engine-speed.sh [--readme] [BEFORE_REF]   compare with BEFORE_REF (default 3e6787a,
#                                                     the engine before the speed work)
#   scripts/engine-speed.sh [--readme] --now-only     only the current checkout
# --readme also writes the table into README.md, between its engine-speed markers.
# --parts adds where the instructions of the default settings go, function by function
# (inclusive; what the compiler inlined counts in its caller).
#
# Builds oryn_benchmarks (Release, same flags, ccache shared) from the current checkout,
# uncommitted changes included, in build-speed/now, and from BEFORE_REF in a git worktree
# build-speed/before-src, built in build-speed/before. The earlier engine is measured with
# today's benchmarks/EngineBenchmark.cpp where it compiles against it (same scenarios and
# counters), else with the ref's own, else not at all ("n/a").
#
# Measures, at 48 kHz in 256-sample blocks:
#  - instructions per stereo sample inside OrynEngine::process (callgrind): each case runs
#    once with one and once with two iterations of one second, and the difference is divided
#    by 48000, so set-up (such as the silence case putting the engine to sleep) is not counted;
#  - time per stereo sample (the benchmark's per_stereo_sample), median of five runs that
#    alternate between the two builds, and the median, 99th percentile and worst host block.
# Prints a Markdown table and writes it to out/engine-speed.md; logs go to build-speed/logs.
# Takes about 4 minutes on a shared 2-core machine with a warm ccache (6 the first time, when
# the build folders are configured), most of it in valgrind.
#
# The worktree lives only while BEFORE_REF builds; the build folders stay for the next run.
# Clean up with: rm -rf build-speed
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

before_ref="3e6787a"
now_only=0
update_readme=0
parts=0
while [ $# -gt 0 ]; do
    case "$1" in
        --now-only) now_only=1 ;;
        --readme) update_readme=1 ;;
        --parts) parts=1 ;;
        -h | --help) sed -n '2,27p' "$0"; exit 0 ;;
        -*) echo "engine-speed: unknown option $1" >&2; exit 2 ;;
        *) before_ref="$1" ;;
    esac
    shift
done

for tool in git cmake ninja valgrind callgrind_annotate jq awk; do
    command -v "$tool" > /dev/null || { echo "engine-speed: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

cases=(defaults allBranchesReversed branchesOff cutAndSizeSweep silence)
rate=48000
samples_per_iteration=48000 # each iteration is one second of stereo audio at $rate
speed="$root/build-speed"
logs="$speed/logs"
runs="$speed/runs"
rm -rf "$runs"
mkdir -p "$logs" "$runs" "$root/out"
unset ORYN_BENCHMARK_ITERATIONS

say() { echo "engine-speed: $*" >&2; }

# Configures and builds oryn_benchmarks from source folder $1 in build folder $2; log in $3.
build_benchmark() {
    local src="$1" dir="$2" log="$3"
    # Paths relative to the checkout, so ccache reuses objects from other checkouts.
    export CCACHE_BASEDIR="$src" CCACHE_NOHASHDIR=1
    cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release > "$log" 2>&1 \
        && cmake --build "$dir" --target oryn_benchmarks >> "$log" 2>&1 \
        && [ -x "$dir/benchmarks/oryn_benchmarks" ]
}

# ---- builds ----------------------------------------------------------------------------------
now_desc="$(git rev-parse --short HEAD)"
git diff --quiet HEAD -- 2> /dev/null || now_desc="$now_desc with uncommitted changes"
say "building the current checkout ($now_desc)"
if ! build_benchmark "$root" "$speed/now" "$logs/build-now.log"; then
    tail -n 30 "$logs/build-now.log" >&2
    say "the current checkout does not build; see $logs/build-now.log"
    exit 1
fi
now_bench="$speed/now/benchmarks/oryn_benchmarks"

before_bench=""
before_desc="not measured"
if [ $now_only -eq 0 ]; then
    before_hash="$(git rev-parse --verify --quiet "$before_ref^{commit}")" \
        || { say "$before_ref is not a commit"; exit 2; }
    before_desc="$(git rev-parse --short "$before_hash")"
    [ "$before_ref" = "$before_desc" ] || before_desc="$before_ref ($before_desc)"
    wt="$speed/before-src"
    remove_worktree() { git worktree remove --force "$wt" > /dev/null 2>&1 || rm -rf "$wt"; }
    remove_worktree # left by an interrupted run
    trap remove_worktree EXIT
    # --force: the path may still be registered from a run that was killed.
    git worktree add -q --force --detach "$wt" "$before_hash"

    say "building $before_ref with today's engine benchmark"
    cp "$root/benchmarks/EngineBenchmark.cpp" "$wt/benchmarks/EngineBenchmark.cpp" 2> /dev/null || true
    if build_benchmark "$wt" "$speed/before" "$logs/build-before.log"; then
        before_bench="$speed/before/benchmarks/oryn_benchmarks"
        before_desc="$before_desc, measured with today's engine benchmark"
    else
        say "today's benchmark does not build against $before_ref; trying its own"
        git -C "$wt" checkout -q --force --detach "$before_hash"
        if build_benchmark "$wt" "$speed/before" "$logs/build-before-own.log"; then
            before_bench="$speed/before/benchmarks/oryn_benchmarks"
            before_desc="$before_desc, measured with its own engine benchmark"
        else
            say "$before_ref does not build; its columns are n/a (see $logs/build-before-own.log)"
            before_desc="$before_desc, which does not build"
        fi
    fi
    remove_worktree
    trap - EXIT
fi

# ---- instructions ----------------------------------------------------------------------------
# One callgrind run of one case with a fixed iteration count: prints "iterations collected",
# or nothing when the benchmark does not have that case.
callgrind_run() {
    local bench="$1" name="$2" iterations="$3" out="$runs/cg-$4-$2-$3"
    ORYN_BENCHMARK_ITERATIONS="$iterations" valgrind --tool=callgrind --callgrind-out-file="$out.cg" \
        --toggle-collect='OrynEngine::process(*' "$bench" \
        --benchmark_filter="^wholeEngine/$name/rate:$rate(/iterations:[0-9]+)?\$" --benchmark_min_time=0.01 \
        --benchmark_out="$out.json" --benchmark_out_format=json > "$out.log" 2>&1 || return 0
    local ran collected
    ran="$(jq -r '[.benchmarks[] | select(.run_type == "iteration")] | if length == 1 then .[0].iterations else empty end' "$out.json" 2> /dev/null)"
    collected="$(awk '/^(summary|totals):/ { print $2; exit }' "$out.cg" 2> /dev/null)"
    [ -n "$ran" ] && [ -n "$collected" ] && echo "$ran $collected"
    return 0
}

# Instructions per stereo sample of one iteration, or "n/a".
instructions_per_sample() {
    local bench="$1" name="$2" tag="$3" one two
    [ -n "$bench" ] || { echo "n/a"; return; }
    one="$(callgrind_run "$bench" "$name" 1 "$tag")"
    [ -n "$one" ] || { echo "n/a"; return; }
    two="$(callgrind_run "$bench" "$name" 2 "$tag")"
    [ -n "$two" ] || { echo "n/a"; return; }
    # A benchmark that ignores ORYN_BENCHMARK_ITERATIONS runs the same count twice: its
    # count then includes its set-up, which only the silence case has.
    echo "$one $two" | awk -v n="$samples_per_iteration" '{
        if ($1 != $3) v = ($4 - $2) / ($3 - $1) / n; else v = $2 / $1 / n;
        if ($2 <= 0 || v <= 0) print "n/a"; else printf "%.0f\n", v }'
}

declare -A instructions
for name in "${cases[@]}"; do
    for tag in before now; do
        bench="$now_bench"
        [ "$tag" = now ] || bench="$before_bench"
        [ -z "$bench" ] || say "callgrind: $name, $tag"
        instructions[$tag.$name]="$(instructions_per_sample "$bench" "$name" "$tag")"
    done
done

# ---- time ------------------------------------------------------------------------------------
time_filter="^wholeEngine/($(
    IFS='|'
    echo "${cases[*]}"
))/rate:$rate\$|^silentInstances/"
rounds=5 # a median of five rides out most bursts of the machine's other work
for round in $(seq "$rounds"); do
    for tag in before now; do
        bench="$now_bench"
        [ "$tag" = now ] || bench="$before_bench"
        [ -n "$bench" ] || continue
        say "timing, round $round of $rounds: $tag"
        "$bench" --benchmark_filter="$time_filter" --benchmark_out="$runs/time-$tag-$round.json" \
            --benchmark_out_format=json > "$logs/time-$tag-$round.log" 2>&1 || true
    done
done

# Median over the rounds of counter $3 of benchmark $2 for build $1, times $4, or "n/a";
# with a fifth argument "least", the least value instead.
median_of() {
    local files=("$runs"/time-"$1"-*.json)
    [ -e "${files[0]}" ] || { echo "n/a"; return; }
    jq -rs --arg name "$2" --arg counter "$3" --argjson scale "$4" --arg pick "${5:-median}" '
        [.[].benchmarks[]? | select(.name == $name and .run_type == "iteration") | .[$counter] | numbers]
        | sort | if length == 0 then "n/a"
                 else (if $pick == "least" then .[0] else .[(length / 2 | floor)] end) * $scale end' \
        "${files[@]}" 2> /dev/null || echo "n/a"
}

declare -A value
for tag in before now; do
    for name in "${cases[@]}"; do
        bench_name="wholeEngine/$name/rate:$rate"
        value[$tag.$name.ns]="$(median_of "$tag" "$bench_name" per_stereo_sample 1e9)"
        for counter in block_median_us block_p99_us block_worst_us; do
            value[$tag.$name.$counter]="$(median_of "$tag" "$bench_name" "$counter" 1)"
        done
        value[$tag.$name.least_block_median_us]="$(median_of "$tag" "$bench_name" block_median_us 1 least)"
    done
    value[$tag.asleep]="$(median_of "$tag" "silentInstances/instances:10/rate:$rate" per_block 1e6)"
done

# ---- table -----------------------------------------------------------------------------------
# Formats a number with $2 decimals and thousands separators; "n/a" stays.
fmt() {
    awk -v x="$1" -v d="${2:-0}" 'BEGIN {
        if (x == "n/a" || x == "") { print "n/a"; exit }
        s = sprintf("%." d "f", x); split(s, p, ".")
        i = p[1]; out = ""
        while (length(i) > 3) { out = "," substr(i, length(i) - 2) out; i = substr(i, 1, length(i) - 3) }
        print i out (d > 0 ? "." p[2] : "") }'
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        if (a == "n/a" || b == "n/a" || a == "" || b == "" || b + 0 == 0) print "n/a"
        else if (a / b >= 0.1) printf "%.2f×\n", a / b
        else printf "%.2g×\n", a / b }'
}

declare -A label=(
    [defaults]="default settings"
    [allBranchesReversed]="all three branches at 100 %, reverse on"
    [branchesOff]="all three branches at 0 %"
    [cutAndSizeSweep]="\"hiCut\" and \"size\" sweeping every block"
    [silence]="silent input, every loop decayed"
)

report="$root/out/engine-speed.md"
{
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores of $(lscpu 2> /dev/null | sed -n 's/^Model name: *//p' | head -n 1),"
    echo "$(c++ --version | head -n 1), Release; now: $now_desc; before: $before_desc."
    echo "48 kHz, 256-sample blocks, one second of stereo noise per iteration after three seconds of"
    echo "the same (what falls asleep after two seconds is asleep); instructions inside"
    echo "\`OrynEngine::process\` (callgrind), time per stereo sample as the median of $rounds runs."
    echo
    echo "| case | instructions per stereo sample, before | now | ns per stereo sample, before | now | now ÷ before, instructions | now ÷ before, time |"
    echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: |"
    for name in "${cases[@]}"; do
        echo "| ${label[$name]} | $(fmt "${instructions[before.$name]}") | $(fmt "${instructions[now.$name]}")" \
            "| $(fmt "${value[before.$name.ns]}" 1) | $(fmt "${value[now.$name.ns]}" 1)" \
            "| $(ratio "${instructions[now.$name]}" "${instructions[before.$name]}")" \
            "| $(ratio "${value[now.$name.ns]}" "${value[before.$name.ns]}") |"
    done
    echo
    echo "Time of one 256-sample host block in µs (the budget at 48 kHz is 5,333 µs). On a busy"
    echo "machine the 99th percentile and the worst block show the time slices other programs took"
    echo "(about 4 ms each); the median is the engine's own:"
    echo
    echo "| case | median, before | now | 99th percentile, before | now | worst, before | now |"
    echo "| --- | ---: | ---: | ---: | ---: | ---: | ---: |"
    for name in "${cases[@]}"; do
        row="| ${label[$name]}"
        for counter in block_median_us block_p99_us block_worst_us; do
            row="$row | $(fmt "${value[before.$name.$counter]}" 1) | $(fmt "${value[now.$name.$counter]}" 1)"
        done
        echo "$row |"
    done
    echo
    # Two medians from different moments of a busy machine compare badly: the sweep is set
    # against the static case in the run each was least disturbed in.
    echo "The sweep costs $(ratio "${instructions[now.cutAndSizeSweep]}" "${instructions[now.defaults]}") the instructions of the default settings" \
        "and $(ratio "${value[now.cutAndSizeSweep.least_block_median_us]}" "${value[now.defaults.least_block_median_us]}") their median block" \
        "(before: $(ratio "${instructions[before.cutAndSizeSweep]}" "${instructions[before.defaults]}")" \
        "and $(ratio "${value[before.cutAndSizeSweep.least_block_median_us]}" "${value[before.defaults.least_block_median_us]}")), each in its least disturbed run."
    before_asleep="$(fmt "${value[before.asleep]}" 1)"
    [ "$before_asleep" = "n/a" ] || before_asleep="$before_asleep µs"
    echo "Ten instances asleep on silent tracks take $(fmt "${value[now.asleep]}" 1) µs per host block for all ten" \
        "(before: $before_asleep)."
} > "$report"

# Inclusive instructions of each function in callgrind file $1, as "count<TAB>name" lines; the
# name without its arguments (overloads: the largest), the benchmark's own frames left out.
function_counts() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2> /dev/null | awk '
        /^ *[0-9,]+ \([0-9.]+%\) / {
            count = $1; gsub(",", "", count)
            name = $0
            sub(/^ *[0-9,]+ \([^)]*\) +/, "", name)
            sub(/ \[[^]]*\]$/, "", name)
            sub(/^[^:]*:/, "", name)
            gsub(/\(anonymous namespace\)::/, "", name)
            sub(/\(.*$/, "", name)
            if (name == "" || name ~ /^(PROGRAM TOTALS|benchmark|std::|main$|0x|__libc|wholeEngine|silentInstances)/) next
            if (!(name in best) || count + 0 > best[name]) best[name] = count + 0
        }
        END { for (n in best) print best[n] "\t" n }'
}

# Per stereo sample of the second iteration: the two-iteration run less the one-iteration run.
function_counts_per_sample() {
    local one="$runs/cg-$1-defaults-1.cg" two="$runs/cg-$1-defaults-2.cg"
    [ -f "$one" ] && [ -f "$two" ] || return 0
    awk -F '\t' -v n="$samples_per_iteration" 'NR == FNR { first[$2] = $1; next }
        { printf "%.0f\t%s\n", ($1 - first[$2]) / n, $2 }' \
        <(function_counts "$one") <(function_counts "$two")
}

if [ $parts -eq 1 ]; then
    function_counts_per_sample before > "$runs/parts-before.tsv"
    function_counts_per_sample now > "$runs/parts-now.tsv"
    {
        echo
        echo "Default settings, instructions per stereo sample of each function with what it calls"
        echo "(what the compiler inlined counts in its caller):"
        echo
        echo "| function | before | now |"
        echo "| --- | ---: | ---: |"
        awk -F '\t' 'FILENAME ~ /before/ { before[$2] = $1; next }
            { now[$2] = $1 }
            END {
                for (f in before) if (!(f in now)) now[f] = "n/a"
                for (f in now) {
                    if (!(f in before)) before[f] = "n/a"
                    larger = now[f] == "n/a" ? before[f] : before[f] == "n/a" ? now[f] : now[f] > before[f] ? now[f] : before[f]
                    print larger "\t" f "\t" before[f] "\t" now[f]
                }
            }' "$runs/parts-before.tsv" "$runs/parts-now.tsv" \
            | sort -t "$(printf '\t')" -k1,1gr \
            | awk -F '\t' '$3 == "n/a" || $3 >= 20 || $4 == "n/a" || $4 >= 20 { printf "| `%s` | %s | %s |\n", $2, $3, $4 }'
    } >> "$report"
fi

cat "$report"
say "written to ${report#"$root"/}"

if [ $update_readme -eq 1 ]; then
    begin='<!-- engine-speed table: scripts/engine-speed.sh --readme -->'
    end='<!-- end of engine-speed table -->'
    if grep -qxF "$begin" README.md && grep -qxF "$end" README.md; then
        awk -v begin="$begin" -v end="$end" -v report="$report" '
            $0 == begin { print; while ((getline line < report) > 0) print line; skip = 1; next }
            $0 == end { skip = 0 }
            !skip' README.md > README.md.new && mv README.md.new README.md
        say "README.md updated"
    else
        say "README.md has no engine-speed markers; left alone"
    fi
fi
