#!/usr/bin/env bash
# Refuses an #include that reaches a higher layer, or a sibling of the same layer, naming the line.
# Layers, lowest first: engine < platform < foundation < board, services < screens
#                       < challenge, meta, battlepass < app.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(engine platform foundation board services screens challenge meta battlepass app)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' --include='*.h' --include='*.cpp' \
    "${present[@]}" | awk '
    BEGIN {
        split("engine=0 platform=1 foundation=2 board=3 services=3 screens=4 challenge=5 meta=5 battlepass=5 app=6", pairs, " ")
        for (i in pairs) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] }
    }
    {
        split($0, parts, ":"); file = parts[1]; line = parts[2]
        text = substr($0, length(file) + length(line) + 3)
        split(file, path, "/"); own = path[1]
        target = text; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
        if (!(target in rank) || target == own) next
        if (rank[target] >= rank[own]) {
            printf "%s:%s: %s may not include %s (%s)\n", file, line, own, target, text
            bad = 1
        }
    }
    END {
        if (bad) { print "Layer check failed: route the need through a seam declared in the lower layer and wire it in app/." > "/dev/stderr"; exit 1 }
        print "layer check: ok"
    }'
