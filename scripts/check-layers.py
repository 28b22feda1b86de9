#!/usr/bin/env python3
"""Checks every include in src/, and in the programs beside it, against the table of layers
in src/layers.txt.

Fails, naming the file, the line and the edge, when a source includes a header of a folder
its row does not name, or a toolkit header outside the folders allowed to; also when a
folder with sources has no row, or a row names a folder that does not exist.

Usage: check-layers.py [ROOT]   (ROOT: the source tree, this repository by default)
"""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".cpp"}
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>/]+)/")
ROW = re.compile(r"^([\w/-]+):(.*)$")
TOOLKIT_ROW = re.compile(r"^toolkit\s+([^:]+):(.*)$")
# Programs of their own beside src/ (Vorlane in monitor/). Their folders are named from the
# repository's root ("monitor/bus"), those of src/ from src/ ("core/base").
PROGRAMS_BESIDE_SRC = ("monitor",)


class Table:
    def __init__(self):
        self.allowed = {}  # folder -> list of allowed patterns ("core/*" or a folder)
        self.toolkits = {}  # header family -> folders allowed to include it


def read_table(path):
    table = Table()
    problems = []
    for number, raw in enumerate(path.read_text().splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        toolkit = TOOLKIT_ROW.match(line)
        row = ROW.match(line)
        if toolkit:
            for family in toolkit.group(1).split():
                table.toolkits[family] = toolkit.group(2).split()
        elif row:
            table.allowed[row.group(1)] = row.group(2).split()
        else:
            problems.append(f"{path}:{number}: not a row: {raw.strip()}")
    return table, problems


def folder_of(path, root):
    """The folder as the table names it: from src/ inside it, else from the root."""
    folder = path.parent
    if folder.is_relative_to(root / "src"):
        return folder.relative_to(root / "src").as_posix()
    return folder.relative_to(root).as_posix()


def shown_folder(folder):
    """The folder's path from the repository's root, for messages."""
    return folder if folder.split("/")[0] in PROGRAMS_BESIDE_SRC else f"src/{folder}"


def allows(patterns, folder):
    for pattern in patterns:
        if pattern.endswith("/*") and folder.startswith(pattern[:-1]):
            return True
        if pattern == folder:
            return True
    return False


def included_folder(include, source, root):
    """The folder that a quoted include names (beside the source, from src/, or a program
    beside src/ from the root); None when it names no file there."""
    candidates = [source.parent / include, root / "src" / include]
    if include.split("/")[0] in PROGRAMS_BESIDE_SRC:
        candidates.append(root / include)
    for candidate in candidates:
        if candidate.is_file():
            return folder_of(candidate.resolve(), root)
    return None


def check(root):
    root = root.resolve()
    src = root / "src"
    table_path = src / "layers.txt"
    table, problems = read_table(table_path)
    trees = [src] + [root / program for program in PROGRAMS_BESIDE_SRC]
    sources = sorted(p for tree in trees for p in tree.rglob("*")
                     if p.suffix in SOURCE_SUFFIXES and p.is_file())
    folders = {folder_of(p, root) for p in sources}

    for folder in sorted(folders - table.allowed.keys()):
        problems.append(f"{shown_folder(folder)}: the folder has no row in src/layers.txt")
    named = set(table.allowed)
    for patterns in list(table.allowed.values()) + list(table.toolkits.values()):
        named.update(p for p in patterns if not p.endswith("/*"))
    for folder in sorted(named - folders):
        problems.append(f"src/layers.txt names {shown_folder(folder)}, which holds no sources")

    for source in sources:
        folder = folder_of(source, root)
        patterns = table.allowed.get(folder, [])
        shown = source.relative_to(root).as_posix()
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), start=1):
            quoted = QUOTED_INCLUDE.match(line)
            if quoted:
                target = included_folder(quoted.group(1), source, root)
                if target is not None and target != folder and not allows(patterns, target):
                    problems.append(
                        f"{shown}:{number}: includes {quoted.group(1)}: "
                        f"the edge {folder} -> {target} is not in src/layers.txt")
                continue
            angled = ANGLED_INCLUDE.match(line)
            if angled and angled.group(1) in table.toolkits:
                family = angled.group(1)
                if folder not in table.toolkits[family]:
                    problems.append(
                        f"{shown}:{number}: includes <{family}/...>: toolkit headers of "
                        f"{family} belong in {', '.join(table.toolkits[family])} only")
    return problems


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} include(s) or rows against src/layers.txt")
        return 1
    print("layers: every include follows src/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
