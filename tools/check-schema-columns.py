#!/usr/bin/env python3
"""Lists every column that a statement of the design texts writes but the
schema manifest lacks.

    tools/check-schema-columns.py <folder of the design texts> [--verbose]

Reads every *.md of the folder, finds the statements "insert into T(a,b,...)"
and "update T set a=...,b=..." (also when the text is split by concatenated
values) and compares their columns with the manifest (core/Schema*Tables.cpp) and
core/SettingsColumns.h. Prints one line "table.column" per missing column and
exits 1 when there is any, or when it compared nothing; prints nothing when
the manifest is complete.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TYPES = "AutoInc|Integer|LargeInt|Float|String|Memo|Boolean|Date|Time|TimeStamp"


def manifest():
    """table (lower case) -> set of columns (lower case)."""
    tables = {}
    macros = {}
    settings = (ROOT / "core/SettingsColumns.h").read_text()
    current = None
    for line in settings.splitlines():
        m = re.match(r"#define (QV_\w+_COLUMNS)\(X\)", line)
        if m:
            current = macros.setdefault(m.group(1), set())
            continue
        m = re.match(r"\s*X\((\w+),\s*(?:%s),\s*\d+\)" % TYPES, line)
        if m and current is not None:
            current.add(m.group(1).lower())
    source = "\n".join(p.read_text() for p in sorted((ROOT / "core").glob("Schema*Tables.cpp")))
    table = None
    for line in source.splitlines():
        m = re.match(r'\s*\{"(\w+)",\s*(?:Banco|Local),', line)
        if m:
            table = tables.setdefault(m.group(1).lower(), set())
            mm = re.search(r"(QV_\w+_COLUMNS)\(", line)
            if mm:
                table |= macros[mm.group(1)]
            continue
        m = re.match(r'\s*\{"(\w+)",\s*(?:%s)\b' % TYPES, line)
        if m and table is not None:
            table.add(m.group(1).lower())
    return tables


INSERT = re.compile(r"insert\s+into\s+(\w+)\s*\(([^()]*)\)", re.I)
UPDATE = re.compile(r"update\s+(\w+)\s+set\s+", re.I)
# a concatenated value inside a quoted statement: " + anything + "
CONCAT = re.compile(r'"\s*\+.*?\+\s*"')
END = re.compile(r"\bwhere\b|;|\n|\"\s*(?:\)|\.|,|$| [a-z])", re.I)
IDENT = re.compile(r"^[A-Za-z_]\w*$")


def statements(text):
    """Yields (table, column) for every written column."""
    for m in INSERT.finditer(text):
        cols = [c.strip() for c in m.group(2).split(",")]
        if cols and all(IDENT.match(c) for c in cols):
            for c in cols:
                yield m.group(1), c
    for m in UPDATE.finditer(text):
        rest = text[m.end():m.end() + 2000]
        rest = CONCAT.sub("", rest.split("\n", 1)[0])
        end = END.search(rest)
        segment = rest[: end.start()] if end else rest
        for a in re.finditer(r"(?:^|,)\s*([A-Za-z_]\w*)\s*=", segment):
            yield m.group(1), a.group(1)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    verbose = "--verbose" in sys.argv
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    known = manifest()
    missing = {}
    compared = 0
    for path in sorted(pathlib.Path(args[0]).glob("*.md")):
        for table, column in statements(path.read_text(encoding="utf-8")):
            t = table.lower()
            if t not in known:
                # "update the ... set" in prose, or a placeholder table
                if verbose:
                    print("unknown table %s (%s)" % (table, path.name), file=sys.stderr)
                continue
            compared += 1
            if column.lower() not in known[t]:
                missing.setdefault((t, column.lower()), "%s.%s" % (table, column))
    for key in sorted(missing):
        print(missing[key])
    # Silence must mean a complete manifest, not that nothing was read.
    if not known or not compared:
        print("nothing compared: no manifest table or no statement of a known table found in %s" % args[0])
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
