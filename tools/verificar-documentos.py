#!/usr/bin/env python3
"""Checks that the documents are a true map of the tree.

The documents: the top-level README.md, docs/ARCHITECTURE.md, docs/FEATURES.md
and every README.md of a room (any tracked README.md below the top).

- Paths. Every path a document names exists: a word in backticks whose first
  folder is a top-level folder of the tree (`pos/TotaisVenda.h`; a name
  without an extension stands for its header and source, a wildcard must
  match something), and every relative link (resolved from the document's
  folder). A bare source file name in backticks (`TotaisVenda.h`,
  `…Bench.cpp` excepted) must be the name of some file of the tree; the
  extensions checked are those of our own sources (.h .cpp .py .sh .cmake
  .qss), not the names of files the program writes at run time.
- Names. A word in backticks that is one C++ name (optionally qualified with
  `::`, optionally followed by its arguments) is checked part by part:
  - a part shaped as this program's type names (`T` + an upper-case letter,
    as `TNFe`, `TQvNFe`, `Tfrmprinc`, `Tqrnf`, `Tdm`; or `E` + an upper-case
    letter, the exceptions) must be declared as a type somewhere in the
    sources (class, struct, union, enum, namespace, `using X =`, `typedef`,
    `QV_ENUM(X, …)`, `QV_MODELO(X, …)`), or, for the few routines that share that shape
    (`TEFArquivo_Venda`), be called or defined as `X(`;
  - any other CamelCase part (an upper-case first letter, lower-case letters
    and a later upper-case letter, no `_`: `DataSet`, `GravarVenda`) must be
    a word of some source of the tree (a type, routine, member or value of
    ours); names of one word (`Abrir`) are not checked;
  - names that are not ours are skipped: Qt's (`Q` + upper case: `QDialog`),
    and the short list NOT_OURS below (libraries', tools' and standards'
    names).
- The library table of docs/ARCHITECTURE.md (the section LIBRARY_TABLE) names
  every library the build makes, each after the libraries it links, and its
  "may depend on" column lists exactly the project libraries its
  qv_add_library declares.

Prints each difference and exits non-zero when there is one. With --raiz
<folder> it checks another tree (its tests use small ones).
"""
import argparse
import fnmatch
import glob
import os
import re
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAIN_DOCS = ["README.md", "docs/FEATURES.md", "docs/ARCHITECTURE.md"]
# Paths a document names that the tree does not hold on purpose: written by a
# script or at run time.
WRITTEN_LATER: set = set()
LIBRARY_TABLE = "## Rooms"
SOURCE_EXTENSIONS = (".h", ".cpp", ".py", ".sh", ".cmake", ".qss")
# CamelCase or T-shaped names in the documents that are not ours: libraries,
# tools, protocols and the makers of devices the program speaks to.
NOT_OURS = {
    "GoogleTest", "LeakSanitizer", "AddressSanitizer", "UndefinedBehaviorSanitizer",
    "SoftHSM", "SoftHsm", "PostgreSQL", "OpenSSL", "WinINet", "WinHTTP", "JavaScript",
    "PayGo", "MercadoPago", "GerenciaNet", "PagSeguro", "LucasTec",
    # types of the authority's schemas
    "TCOrgaoIBGE", "TLatitude", "TLongitude",
}

CAMEL = re.compile(r"^[A-Z][a-z0-9]+(?:[A-Z][A-Za-z0-9]*)+$")
# T or E, an upper-case letter, and lower case before any "_" (`TItem_Venda_NFCe`
# is a type, `TOTAL_Vl_Prod` a column).
TYPE_SHAPED = re.compile(r"^(?:T[A-Z]|T(?:frm|qr|frl|dm)|E[A-Z])[A-Za-z0-9]*[a-z]")
IDENTIFIER = r"[A-Za-z_]\w*"
QUALIFIED = re.compile(rf"^(?:{IDENTIFIER}::)*{IDENTIFIER}(?:\(.*\))?$")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def tracked_files(top):
    try:
        out = subprocess.run(["git", "-C", top, "ls-files"], capture_output=True, text=True, check=True).stdout
        files = [f for f in out.splitlines() if f]
        if files:
            return files
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for folder, dirs, names in os.walk(top):
        dirs[:] = [d for d in dirs if d not in (".git",) and not d.startswith("build")]
        for n in names:
            found.append(os.path.relpath(os.path.join(folder, n), top))
    return found


def documents(top, files):
    docs = [d for d in MAIN_DOCS if os.path.exists(os.path.join(top, d))]
    docs += sorted(f for f in files if os.path.basename(f) == "README.md" and f != "README.md")
    return docs


def top_folders(top):
    return {n for n in os.listdir(top) if os.path.isdir(os.path.join(top, n)) and n != ".git"
            and not n.startswith("build")}


def path_exists(top, path):
    if any(c in path for c in "*?["):
        return bool(glob.glob(os.path.join(top, path)))
    full = os.path.join(top, path)
    # A name without an extension stands for its header and source.
    return os.path.exists(full) or bool(glob.glob(full + ".*"))


def backticked(text):
    return re.findall(r"`([^`\n]+)`", text)


def check_paths(top, docs, files, problems):
    folders = top_folders(top)
    basenames = {os.path.basename(f) for f in files}
    for doc in docs:
        text = read(os.path.join(top, doc))
        doc_dir = os.path.dirname(doc)
        names = set()
        bare = set()
        for code in backticked(text):
            for word in code.split():
                word = word.strip("(),;:")
                if "/" in word and word.split("/")[0] in folders:
                    names.add(word)
                elif "/" not in word and word.endswith(SOURCE_EXTENSIONS) and "…" not in word and \
                        not word.startswith("."):
                    bare.add(word)
        for link in re.findall(r"\]\(([^)\s]+)\)", text):
            if "://" not in link and not link.startswith("#"):
                names.add(os.path.normpath(os.path.join(doc_dir, link.split("#")[0])))
        for name in sorted(names):
            if any(c in name for c in "<>…") or name.startswith("build"):
                continue
            if name.rstrip("/") in WRITTEN_LATER:
                continue
            if not path_exists(top, name.rstrip("/")):
                problems.append(f"{doc}: `{name}` does not exist")
        for name in sorted(bare):
            if any(c in name for c in "*?["):
                if not any(fnmatch.fnmatch(b, name) for b in basenames):
                    problems.append(f"{doc}: no file matches `{name}`")
            elif name not in basenames:
                problems.append(f"{doc}: no file is named `{name}`")


def source_names(top, files):
    """(type names declared, names called or defined as routines, every word) of the sources."""
    types, routines, words = set(), set(), set()
    declaration = re.compile(
        r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?|namespace)\s+(?:\[\[[^\]]*\]\]\s*)?"
        r"(?:[A-Z][A-Z0-9_]*_EXPORT\s+)?(\w+)"
        r"|\busing\s+(\w+)\s*="
        r"|\btypedef\b[^;{]*?\b(\w+)\s*;"
        r"|\bQV_(?:ENUM|MODELO)\(\s*(\w+)")
    for f in files:
        if not (f.endswith(SOURCE_EXTENSIONS) or os.path.basename(f) in ("CMakeLists.txt", ".clang-tidy")):
            continue
        try:
            text = read(os.path.join(top, f))
        except OSError:
            continue
        words.update(re.findall(r"\w+", text))
        if f.endswith((".h", ".cpp")):
            for m in declaration.finditer(text):
                types.update(g for g in m.groups() if g)
            routines.update(re.findall(r"\b(\w+)\s*\(", text))
    return types, routines, words


def check_names(top, docs, files, problems):
    types, routines, words = source_names(top, files)
    for doc in docs:
        text = read(os.path.join(top, doc))
        seen = set()
        for code in backticked(text):
            code = code.strip()
            if not QUALIFIED.match(code):
                continue
            for part in code.split("(")[0].split("::"):
                if part in seen or part in NOT_OURS or re.match(r"^Q[A-Z]", part):
                    continue
                seen.add(part)
                if TYPE_SHAPED.match(part):
                    if part not in types and part not in routines:
                        problems.append(f"{doc}: `{part}` is declared nowhere in the sources")
                elif CAMEL.match(part) and part not in words:
                    problems.append(f"{doc}: `{part}` is named nowhere in the sources")


def cmake_libraries(top, files):
    """{library: (folder, [project libraries it links])} from qv_add_library."""
    libs = {}
    for f in files:
        if os.path.basename(f) != "CMakeLists.txt":
            continue
        rel = os.path.dirname(f) or "."
        if rel.split("/")[0] in ("tests", "bench", "tools"):
            continue
        text = re.sub(r"#.*", "", read(os.path.join(top, f)))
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


def check_library_table(top, files, problems):
    path = os.path.join(top, "docs/ARCHITECTURE.md")
    if not os.path.exists(path):
        return
    text = read(path)
    if LIBRARY_TABLE not in text:
        problems.append(f"docs/ARCHITECTURE.md: no section {LIBRARY_TABLE!r} with the library table")
        return
    start = text.index(LIBRARY_TABLE)
    rows = []
    for line in text[start:].splitlines()[1:]:
        if line.startswith("## "):
            break
        if line.startswith("| `"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            rows.append(cells)
    libs = cmake_libraries(top, files)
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


def check(top):
    files = tracked_files(top)
    docs = documents(top, files)
    problems = []
    check_paths(top, docs, files, problems)
    check_names(top, docs, files, problems)
    check_library_table(top, files, problems)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--raiz", default=TOP, help="the tree to check (this repository by default)")
    problems = check(os.path.abspath(parser.parse_args().raiz))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
