#!/usr/bin/env python3
"""Fails when a quoted #include of engine/, sdk/, tools/, app/ or a game folder breaks the include matrix.

The matrix is the table between the layers markers in docs/LAYERS.md: each row names a folder or file and the
folders (or narrower paths) it may include besides itself. A file follows its longest matching row. Usage:
check_includes.py REPO_ROOT
"""
import os
import re
import sys

CHECKED = ("engine", "sdk", "tools", "app", "frame", "data", "board", "ui", "hud", "meta", "features",
           "miniboard", "services", "uimodule")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
BEGIN, END = "<!-- layers:begin -->", "<!-- layers:end -->"
EVERYTHING = "everything"


def read_matrix(doc_path):
    """{source prefix: set of allowed prefixes, or None for everything}."""
    with open(doc_path, encoding="utf-8") as doc:
        text = doc.read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{doc_path}: no table between {BEGIN} and {END}")
    matrix = {}
    for line in text.split(BEGIN, 1)[1].split(END, 1)[0].splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].startswith("`"):
            continue
        source = cells[0].strip("`")
        allowed = re.findall(r"`([^`]+)`", cells[1])
        matrix[source] = None if EVERYTHING in cells[1] else set(allowed)
    return matrix


def row_of(path, matrix):
    best = None
    for source in matrix:
        if (path == source or path.startswith(source)) and (best is None or len(source) > len(best)):
            best = source
    return best


def own_folder(path):
    return path.split("/", 1)[0] + "/"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    doc_path = os.path.join(root, "docs", "LAYERS.md")
    matrix = read_matrix(doc_path)
    faults = []
    checked_files = 0
    for top in CHECKED:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                row = row_of(path, matrix)
                if row is None:
                    faults.append(f"{path}: no row of docs/LAYERS.md covers this file")
                    continue
                allowed = matrix[row]
                checked_files += 1
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match or allowed is None:
                            continue
                        target = match.group(1)
                        if "/" not in target:
                            faults.append(f"{path}:{number}: \"{target}\" is not rooted at the repository")
                        elif not target.startswith(own_folder(path)) and not any(
                                target.startswith(prefix) for prefix in allowed):
                            rule = ", ".join(sorted(allowed)) or "nothing outside itself"
                            faults.append(f"{path}:{number}: includes \"{target}\"; {row} may include {rule}")
    for fault in faults:
        print(fault)
    print(f"{checked_files} files checked, {len(faults)} faults (rules: docs/LAYERS.md)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
