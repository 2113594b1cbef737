#!/usr/bin/env python3
"""Checks that the documents are a true map of the tree.

- Every path the README, docs/FEATURES.md and docs/ARCHITECTURE.md name (in
  backticks or as a link) exists; a path with a wildcard matches something.
- The library table of docs/ARCHITECTURE.md ("Layers and folders") names
  every library the build makes, each after the libraries it links, and its
  "may depend on" column lists exactly the project libraries its
  qv_add_library declares.

Prints each difference and exits non-zero when there is one.
"""
import glob
import os
import re
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = ["README.md", "docs/FEATURES.md", "docs/ARCHITECTURE.md"]
# Paths a document names that the tree does not hold on purpose: written by a
# script or at run time.
WRITTEN_LATER = {
    "data/icp-brasil/cadeia-icp-brasil.pem",  # scripts/fetch-icp-brasil-chain.sh
}
TABLE_TITLE = "## Layers and folders"


def top_folders():
    return {n for n in os.listdir(TOP) if os.path.isdir(os.path.join(TOP, n)) and n not in ("build", ".git")}


def path_exists(path):
    if any(c in path for c in "*?["):
        return bool(glob.glob(os.path.join(TOP, path)))
    full = os.path.join(TOP, path)
    # A name without an extension stands for its header and source.
    return os.path.exists(full) or bool(glob.glob(full + ".*"))


def check_paths(problems):
    folders = top_folders()
    for doc in DOCS:
        text = open(os.path.join(TOP, doc), encoding="utf-8").read()
        doc_dir = os.path.dirname(doc)
        names = set()
        for code in re.findall(r"`([^`\n]+)`", text):
            for word in code.split():
                word = word.strip("(),;:")
                if "/" in word and word.split("/")[0] in folders:
                    names.add(word)
        for link in re.findall(r"\]\(([^)\s]+)\)", text):
            if "://" not in link and not link.startswith("#"):
                names.add(os.path.normpath(os.path.join(doc_dir, link)))
        for name in sorted(names):
            if any(c in name for c in "<>…") or name.startswith("build"):
                continue
            if name.rstrip("/") in WRITTEN_LATER:
                continue
            if not path_exists(name.rstrip("/")):
                problems.append(f"{doc}: `{name}` does not exist")


def cmake_libraries():
    """{library: (folder, [project libraries it links])} from qv_add_library."""
    libs = {}
    for path in glob.glob(os.path.join(TOP, "**", "CMakeLists.txt"), recursive=True):
        rel = os.path.relpath(os.path.dirname(path), TOP)
        if rel.split(os.sep)[0] in ("build", "tests", "bench", "tools"):
            continue
        text = re.sub(r"#.*", "", open(path, encoding="utf-8").read())
        for m in re.finditer(r"qv_add_library\((.*?)\)", text, re.S):
            words = m.group(1).split()
            name = words[words.index("NAME") + 1]
            deps = []
            if "DEPENDS" in words:
                for w in words[words.index("DEPENDS") + 1 :]:
                    if w in ("SOURCES", "QT", "UI", "GLOB", "NO_UNITY"):
                        break
                    deps.append(w)
            for t in re.finditer(r"target_link_libraries\(\s*" + name + r"\s+\w+\s+([^)]*)\)", text):
                deps += t.group(1).split()
            libs[name] = (rel, [d for d in deps if d.startswith("qv_")])
    return libs


def check_library_table(problems):
    text = open(os.path.join(TOP, "docs/ARCHITECTURE.md"), encoding="utf-8").read()
    start = text.index(TABLE_TITLE)
    rows = []
    for line in text[start:].splitlines()[1:]:
        if line.startswith("## "):
            break
        if line.startswith("| `"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            rows.append(cells)
    libs = cmake_libraries()
    folder_of = {name: folder for name, (folder, _) in libs.items()}
    seen = []
    for cells in rows:
        names = [n for n in re.findall(r"`([^`]+)`", cells[1]) if n in libs]
        may = set(re.findall(r"`([^`]+)`", cells[-1]))
        for name in names:
            folder, deps = libs[name]
            for dep in deps:
                if dep not in seen:
                    problems.append(f"library table: {name} comes before {dep}, which it links")
            declared = {folder_of[d] for d in deps}
            if may != declared:
                missing = ", ".join(sorted(declared - may)) or "-"
                extra = ", ".join(sorted(may - declared)) or "-"
                problems.append(f"library table: {name} may depend on: missing {missing}; not linked {extra}")
            seen.append(name)
    for name in sorted(set(libs) - set(seen)):
        problems.append(f"library table: {name} ({folder_of[name]}) is not in it")


def main():
    problems = []
    check_paths(problems)
    check_library_table(problems)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
