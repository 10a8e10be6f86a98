#!/usr/bin/env python3
"""Prints the include graph between the top-level folders and fails on a back edge.

The folders stand in tiers, each allowed to include its own and the lower tiers:

    core <- platform <- object <- physics <- graphics sound ai <- game
         <- interface network <- editor <- framework

Within a tier one folder may include another as long as no cycle forms. Every quoted
#include of a source or header names its folder by its first path part, so the graph
comes straight from the include lines. The tests are held to the same order: a file under
tests/<folder>/ may include only <folder> and what is below it, counting what the shared
helpers of tests/support include on its behalf, and the folders of its own tier that its
sources include (tests/e2e starts the whole program and may include anything).

Exit status: 0 when every edge runs downwards, 1 otherwise (each offending include listed).
"""

import os
import re
import sys

TIERS = [
    ["core"],
    ["platform"],
    ["object"],
    ["physics"],
    ["graphics", "sound", "ai"],
    ["game"],
    ["interface", "network"],
    ["editor"],
    ["framework"],
]
TIER_OF = {folder: index for index, tier in enumerate(TIERS) for folder in tier}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        return INCLUDE.findall(handle.read())


def source_files(root, folder):
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def game_folder_of(include):
    head = include.split("/", 1)[0]
    return head if head in TIER_OF and "/" in include else None


def support_header(root, include):
    """The tests/support file an include names, or None."""
    for prefix in ("support/", "tests/support/"):
        if include.startswith(prefix):
            path = os.path.join(root, "tests", "support", include[len(prefix):])
            return path if os.path.isfile(path) else None
    return None


def folders_reached(root, path, seen):
    """Game folders that a test file includes, directly or through tests/support."""
    reached = {}
    for include in includes_of(path):
        folder = game_folder_of(include)
        if folder:
            reached.setdefault(folder, include)
            continue
        helper = support_header(root, include)
        if helper and helper not in seen:
            seen.add(helper)
            for folder, via in folders_reached(root, helper, seen).items():
                reached.setdefault(folder, via + " (through " + include + ")")
    return reached


def find_cycle(edges):
    """A list of folders forming a cycle (first and last the same), or None."""
    done = set()

    def visit(node, trail):
        for target in sorted(edges.get(node, ())):
            if target in trail:
                return trail[trail.index(target):] + [target]
            if target not in done:
                found = visit(target, trail + [target])
                if found:
                    return found
        done.add(node)
        return None

    for node in sorted(edges):
        if node not in done:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    counts = {}
    offences = []
    for folder in TIER_OF:
        for path in source_files(root, folder):
            for include in includes_of(path):
                target = game_folder_of(include)
                if not target or target == folder:
                    continue
                counts[(folder, target)] = counts.get((folder, target), 0) + 1
                if TIER_OF[target] > TIER_OF[folder]:
                    offences.append(
                        "%s includes %s: %s stands above %s"
                        % (os.path.relpath(path, root), include, target, folder)
                    )

    print("Folder graph (an arrow points at what is included; the number counts the lines):")
    for folder in sorted(TIER_OF, key=lambda f: (TIER_OF[f], f)):
        targets = sorted(
            (t for (f, t) in counts if f == folder), key=lambda t: (TIER_OF[t], t)
        )
        shown = ", ".join("%s (%d)" % (t, counts[(folder, t)]) for t in targets) or "nothing"
        print("  %-10s -> %s" % (folder, shown))

    same_tier = {}
    for (folder, target) in counts:
        if TIER_OF[folder] == TIER_OF[target]:
            same_tier.setdefault(folder, set()).add(target)
    cycle = find_cycle(same_tier)
    if cycle:
        offences.append("cycle within a tier: " + " -> ".join(cycle))

    tests = os.path.join(root, "tests")
    for folder in sorted(os.listdir(tests)) if os.path.isdir(tests) else []:
        if folder not in TIER_OF:
            continue
        for path in source_files(tests, folder):
            for target, via in sorted(folders_reached(root, path, set()).items()):
                # A folder of the same tier that the folder's own sources include is linked
                # into its tests anyway.
                beside = TIER_OF[target] == TIER_OF[folder] and (folder, target) in counts
                if target != folder and TIER_OF[target] >= TIER_OF[folder] and not beside:
                    offences.append(
                        "%s includes %s: the tests of %s may not reach %s"
                        % (os.path.relpath(path, root), via, folder, target)
                    )

    if offences:
        print("\nIncludes against the folder order:")
        for offence in offences:
            print("  " + offence)
        return 1
    print("\nEvery include runs down the folder order.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
