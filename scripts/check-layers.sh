#!/usr/bin/env bash
# Checks every #include "..." of the tracked .cc and .h files of the folders named in
# scripts/layers.txt against the edges it allows. Prints each include that is not allowed
# and fails; says nothing when all are. Another tree can be given as ROOT: its own
# scripts/layers.txt is read (tests/scripts/check_layers_test.sh does so).
# Usage: scripts/check-layers.sh [ROOT]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'EOF'
import os
import re
import subprocess
import sys

root = sys.argv[1]
rules_name = "scripts/layers.txt"


def fail_rules(line_no, message):
    print(f"{rules_name}:{line_no}: {message}", file=sys.stderr)
    sys.exit(2)


def tracked_sources():
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.cc", "*.h"],
                             check=True, capture_output=True, text=True).stdout
        return sorted(p for p in out.split("\0") if p)
    except (OSError, subprocess.CalledProcessError):
        # Not a checkout (an unpacked tree): every source file there counts.
        found = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            for name in names:
                if name.endswith((".cc", ".h")):
                    found.append(os.path.relpath(os.path.join(top, name), root))
        return sorted(found)


files = tracked_sources()
file_set = set(files)

# component -> (allowed folder components, allowed single files)
rules = {}
entries = []  # (line number, component, right-hand names) for the checks after reading
with open(os.path.join(root, rules_name), encoding="utf-8") as f:
    for line_no, line in enumerate(f, 1):
        text = line.split("#", 1)[0].strip()
        if not text:
            continue
        if ":" not in text:
            fail_rules(line_no, f"'{text}' is not 'folder: allowed ...'")
        left, right = text.split(":", 1)
        component = left.strip().strip("/")
        if not component or " " in component:
            fail_rules(line_no, f"'{left.strip()}' is not one folder")
        if component in rules:
            fail_rules(line_no, f"{component} is listed twice")
        rules[component] = None
        entries.append((line_no, component, right.split()))

for line_no, component, names in entries:
    folders, single = set(), set()
    for name in names:
        name = name.strip("/")
        if name in rules:
            folders.add(name)
        elif name in file_set:
            single.add(name)
        else:
            # A name that is neither would silently allow nothing: a typo or a stale line.
            fail_rules(line_no, f"{name} is neither a listed folder nor a tracked file")
    rules[component] = (folders, single)

# Longest listed prefix first, so that manager/studies claims its files before manager.
by_length = sorted(rules, key=len, reverse=True)


def component_of(path):
    for c in by_length:
        if path.startswith(c + "/"):
            return c
    return None


include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
violations = 0
for path in files:
    here = component_of(path)
    if here is None:
        continue
    folders, single = rules[here]
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for line_no, line in enumerate(f, 1):
            m = include.match(line)
            if not m:
                continue
            name = m.group(1)
            # A quoted include is looked for beside the including file first, as the compiler
            # does, then from the top of the tree.
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            target = beside if beside in file_set else os.path.normpath(name)
            there = component_of(target)
            if there == here or there in folders or target in single:
                continue
            print(f"{path}:{line_no}: {here} includes {target} (not allowed)")
            violations += 1
sys.exit(1 if violations else 0)
EOF
