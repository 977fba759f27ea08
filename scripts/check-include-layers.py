#!/usr/bin/env python3
"""Checks that the program's libraries include only what they link.

Every file under app/DIR belongs to the targets that app/DIR/CMakeLists.txt
defines. An #include "app/OTHER/..." in it must name a directory whose
library one of those targets links, directly or through others: a header
from a library that isn't linked compiles today and breaks the day that
header gains a source file, and an include that goes up the layers (a low
library reading a high one's header) hides a cycle. Prints each offence;
exits 1 when there is one.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
APP = ROOT / "app"

TARGET = re.compile(r"add_(?:library|executable)\(\s*([A-Za-z0-9_-]+)")
LINK = re.compile(r"target_link_libraries\(\s*([A-Za-z0-9_-]+)([^)]*)\)", re.S)
SOURCES = re.compile(r"add_(?:library|executable)\(\s*([A-Za-z0-9_-]+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"app/([A-Za-z0-9_]+)/', re.M)


def main() -> int:
    targets_of = {}  # directory -> its targets
    links = {}  # target -> targets it links
    for cmake in sorted(APP.glob("*/CMakeLists.txt")):
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        targets_of[cmake.parent.name] = TARGET.findall(text)
    # app/CMakeLists.txt defines some targets itself, from sources in
    # folders of their own ("vault/value_vault.cpp").
    top = re.sub(r"#[^\n]*", "", (APP / "CMakeLists.txt").read_text())
    for target, sources in SOURCES.findall(top):
        for directory in set(re.findall(r"(?:^|\s)([A-Za-z0-9_]+)/[A-Za-z0-9_]+\.cpp", sources)):
            targets_of.setdefault(directory, []).append(target)
    for cmake in [APP / "CMakeLists.txt", *sorted(APP.glob("*/CMakeLists.txt"))]:
        text = re.sub(r"#[^\n]*", "", cmake.read_text())
        for target, rest in LINK.findall(text):
            words = [w for w in rest.split() if w not in ("PUBLIC", "PRIVATE", "INTERFACE")]
            links.setdefault(target, set()).update(words)

    def reach(target, seen=None):
        seen = set() if seen is None else seen
        for linked in links.get(target, ()):
            if linked not in seen:
                seen.add(linked)
                reach(linked, seen)
        return seen

    offences = []
    for directory, targets in sorted(targets_of.items()):
        if not targets:
            continue
        reachable = set(targets)
        for target in targets:
            reachable |= reach(target)
        for source in sorted((APP / directory).rglob("*")):
            if source.suffix not in (".cpp", ".hpp") or not source.is_file():
                continue
            for other in INCLUDE.findall(source.read_text(errors="replace")):
                if other == directory or other not in targets_of:
                    continue
                if not targets_of[other] or not reachable & set(targets_of[other]):
                    offences.append(f"{source.relative_to(ROOT)} includes app/{other}/ but "
                                    f"{' '.join(targets)} link(s) none of {' '.join(targets_of[other]) or '(no target)'}")
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
