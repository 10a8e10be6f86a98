#!/usr/bin/env python3
"""Checks the naming rule (README, "Contributing") on what a branch changes.

Runs clang-tidy's identifier-naming check, configured in .clang-tidy, over the lines of the
game's sources (core/ ... framework/) that differ from the merge base with main, so that
every declaration written or rewritten follows the rule while untouched code keeps its old
names until someone works on it. Needs the compile commands of a configured build tree.

    tools/check_naming.py [build-tree]      (default: build-test)

Exit status: 0 when no changed line breaks the rule (or there is nothing to check, or
clang-tidy is not installed, which it says), 1 otherwise.
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

FOLDERS = ["core", "platform", "object", "physics", "graphics", "sound", "ai", "game",
           "interface", "network", "editor", "framework"]
HUNK = re.compile(r"^@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@")


def git(root, *arguments):
    return subprocess.run(["git", "-C", root] + list(arguments), check=True,
                          capture_output=True, text=True).stdout


def changed_lines(root, base):
    """{relative path: [[first, last], ...]} of the added or changed lines."""
    diff = git(root, "diff", "-U0", "--no-color", "--diff-filter=AMR", base, "--",
               *[folder + "/" for folder in FOLDERS])
    lines = {}
    current = None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            current = name[2:] if name.startswith("b/") else None
            if current and not current.endswith((".cpp", ".h")):
                current = None
            continue
        match = HUNK.match(line)
        if match and current:
            first = int(match.group(1))
            count = int(match.group(2) or "1")
            if count:
                lines.setdefault(current, []).append([first, first + count - 1])
    return lines


def check(tidy, root, build, path, ranges):
    # GCC-only options in the compile commands (-Wno-restrict) are no finding of Clang's.
    command = [tidy, "-p", build, "--quiet", "--extra-arg=-Wno-unknown-warning-option",
               "-line-filter=" + json.dumps([{"name": path, "lines": ranges}]),
               "--header-filter=" + re.escape(path) + "$",
               os.path.join(root, path)]
    result = subprocess.run(command, capture_output=True, text=True, cwd=root)
    return path, result.returncode, result.stdout


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    build = os.path.join(root, sys.argv[1] if len(sys.argv) > 1 else "build-test")
    tidy = shutil.which("clang-tidy")
    if not tidy:
        print("clang-tidy is not installed: the naming rule is not checked")
        return 0
    if not os.path.isfile(os.path.join(build, "compile_commands.json")):
        print("no compile commands in %s: configure the build tree first" % build)
        return 1
    base = None
    for branch in ("main", "origin/main"):
        try:
            base = git(root, "merge-base", "HEAD", branch).strip()
            break
        except subprocess.CalledProcessError:
            continue
    if not base:
        print("no main branch to compare with: the naming rule is not checked")
        return 0
    lines = changed_lines(root, base)
    if not lines:
        print("Naming rule: no changed lines of the game's sources to check.")
        return 0

    failed = []
    jobs = int(os.environ.get("KOV_JOBS", os.cpu_count() or 1))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = [pool.submit(check, tidy, root, build, path, ranges)
                   for path, ranges in sorted(lines.items())]
        for future in futures:
            path, code, output = future.result()
            findings = [line for line in output.splitlines()
                        if re.search(r"(warning|error):", line)]
            if code != 0 or findings:
                failed.append(path)
                print(output.rstrip() or "%s: clang-tidy failed (%d)" % (path, code))

    if failed:
        print("\nNaming rule broken in %d file(s): %s" % (len(failed), ", ".join(failed)))
        return 1
    print("Naming rule: %d changed file(s) follow it." % len(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
