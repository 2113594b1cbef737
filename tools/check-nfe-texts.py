#!/usr/bin/env python3
"""Compares the NF-e texts of the design documents with the code.

    tools/check-nfe-texts.py <folder of the design texts> [--verbose]

The checks, one line per finding:

- layout: every element row of the writer's group tables (tables with the
  columns Element / ID / Format / Size / Occ / Description, and the rows given
  in running text as "`tag` (ID X, `tcY`, a-b, Occ n, "description")") must
  have a descriptor in fiscal/nfe/NFeLayout*.h with the same tag and id and
  the same kind, size, occurrence and description. Occurrences that the texts
  compute ("UF", "R938", "1 or 0", ...) are not compared.
- rules: every business rule (code, message) of the rule tables and every log
  label must appear, character for character, in fiscal/nfe/Regras*.cpp.
- codes: every "member "code"" pair of the code tables of the NF-e code
  module (also the event codes, event schemas and service names) must
  appear as a row {member, "code"} in fiscal/nfe/NFeCodes.h.
- descriptions: every text of the print-description lists must be a literal
  of fiscal/nfe/DescricaoNFe.cpp.
- texts: every quoted text of the writer, reader, model and nfeProc
  sections (messages, alert descriptions, fixed values) must be a literal of
  fiscal/nfe or fiscal/base.
- model: every class of the object model must list the properties of the
  texts, in their order and with their types (fiscal/nfe QV_CAMPOS_ lists).

Prints nothing and exits 0 when the code agrees with the texts; exits 1
otherwise, also when a check found nothing to compare.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
NFE = ROOT / "fiscal" / "nfe"


# ---------------------------------------------------------------- the code

def cpp_strings(text):
    """The concatenated value of adjacent C++ string literals."""
    parts = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    return "".join(p.replace('\\"', '"').replace("\\\\", "\\") for p in parts)


def split_args(body):
    """Top-level comma-separated arguments of a brace initialiser."""
    args, depth, cur, in_str = [], 0, "", False
    i = 0
    while i < len(body):
        c = body[i]
        if in_str:
            cur += c
            if c == "\\":
                cur += body[i + 1]
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            cur += c
        elif c in "({[":
            depth += 1
            cur += c
        elif c in ")}]":
            depth -= 1
            cur += c
        elif c == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
        else:
            cur += c
        i += 1
    if cur.strip():
        args.append(cur.strip())
    return args


ROW = re.compile(
    r'\{\s*"(\w+)",\s*((?:\w+\s+)?"[^"]*"),\s*(tc\w+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*'
    r'((?:"(?:[^"\\]|\\.)*"\s*)+)(?:,\s*([\w:]+))?\s*\}')


def layout_descriptors():
    """List of dicts: tag, id, kind, min, max, occ, desc, fmt (every row of
    the descriptor headers, plain constants and rows of aggregates alike; an
    id built from a macro's letter is expanded for every instance)."""
    out = []
    for path in sorted(NFE.glob("NFeLayout*.h")):
        # a macro's continued lines read as one line, however they are laid out
        text = re.sub(r"\\\n\s*", " ", path.read_text())
        aliases = dict(re.findall(r"constexpr TFormatoLayout (\w+) = TFormatoLayout::(\w+);", text))
        letters = re.findall(r'= QV_LAYOUT_\w+\("[^"]*",\s*"(\w+)"\)', text)
        for m in ROW.finditer(text):
            fmt = "Fixo"
            if m.group(8):
                f = m.group(8).replace("TFormatoLayout::", "")
                fmt = aliases.get(f, f)
            idtext = m.group(2)
            pm = re.match(r'^(\w+)\s+"([^"]*)"$', idtext)
            ids = [l + pm.group(2) for l in letters] if pm else [cpp_strings(idtext)]
            for rid in ids:
                out.append({
                    "file": path.name, "tag": m.group(1), "id": rid, "kind": m.group(3),
                    "min": int(m.group(4)), "max": int(m.group(5)), "occ": int(m.group(6)),
                    "desc": cpp_strings(m.group(7)), "fmt": fmt,
                })
    return out


# ---------------------------------------------------------------- the texts

def sections(folder, title_pattern):
    """(title, text) of every section whose heading matches."""
    out = []
    for md in sorted(pathlib.Path(folder).glob("*.md")):
        cur_title, cur = None, []
        for line in md.read_text().splitlines():
            if line.startswith("# "):
                if cur_title is not None:
                    out.append((cur_title, "\n".join(cur)))
                cur_title = line[2:] if re.search(title_pattern, line) else None
                cur = []
            elif cur_title is not None:
                cur.append(line)
        if cur_title is not None:
            out.append((cur_title, "\n".join(cur)))
    return out


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def unquote(s):
    s = s.strip()
    m = re.match(r'^"(.*)"', s)
    return m.group(1) if m else s


def ticks(s):
    return s.replace("`", "").strip()


def description_of(cell):
    cell = cell.strip()
    if cell in ("", "-", "(none)", "none (empty)", "none"):
        return ""
    m = re.match(r'^"(.*?)"(?:\s|$|\()', cell + " ")
    if m:
        return m.group(1)
    return None  # not a plain description


def parse_occ(cell):
    c = cell.strip()
    if c == "1":
        return 1
    if c in ("0", "0-1"):
        return 0
    return None


def parse_size(cell):
    m = re.match(r"^(\d+)-(\d+)(?:/(\d+))?$", cell.strip())
    if not m:
        return None
    return int(m.group(1)), int(m.group(2))


def parse_kind(cell):
    c = ticks(cell)
    if c in ("FormatoValor4ou2",):
        return ("tcDe4", "Valor4ou2")
    if c == "FormatoValor10ou4":
        return ("tcDe10", "Valor10ou4")
    if c == "FormatoAliq4ou2":
        return (None, "Aliq4ou2")
    if re.match(r"^tc\w+$", c):
        return (c, None)
    return None


HEADER_KEYS = {
    "element": "tag", "id": "id", "format": "kind", "size": "size", "occ": "occ", "occ.": "occ",
    "description": "desc", "group": "group",
}


def table_rows(text):
    """Element rows of the tables with an element column."""
    rows = []
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("|") and i + 1 < len(lines) and re.match(r"^\|[\s|:-]+\|$", lines[i + 1]):
            head = [h.lower() for h in cells(line)]
            i += 2
            body = []
            while i < len(lines) and lines[i].startswith("|"):
                body.append(cells(lines[i]))
                i += 1
            if "element" not in head:
                continue
            cols = {}
            ids = []
            for n, h in enumerate(head):
                if h in HEADER_KEYS and HEADER_KEYS[h] not in cols:
                    cols[HEADER_KEYS[h]] = n
                elif h.endswith(" id") or h.startswith("id "):
                    ids.append(n)
                elif h.startswith("description"):
                    cols["desc"] = n
            for r in body:
                if len(r) != len(head):
                    continue
                tags = [ticks(t) for t in r[cols["tag"]].split(" / ")]
                if not all(re.match(r"^\w+$", t) for t in tags):
                    # "`IPI`/`vIPIDevol`" names the leaf after the slash
                    t = ticks(r[cols["tag"]])
                    if "/" in t and re.match(r"^\w+/\w+$", t):
                        tags = [t.split("/")[1]]
                    else:
                        continue
                if "id" in cols:
                    id_cells = [r[cols["id"]]]
                else:
                    id_cells = [r[n] for n in ids]
                row_ids = []
                for c in id_cells:
                    c = unquote(c)
                    row_ids.extend(x.strip() for x in re.split(r";|/", c) if x.strip())
                descs = [None]
                if "desc" in cols:
                    dc = r[cols["desc"]]
                    if " / " in dc and len(tags) > 1:
                        descs = [description_of(x) for x in dc.split(" / ")]
                    else:
                        descs = [description_of(dc)]
                kind = parse_kind(r[cols["kind"]]) if "kind" in cols else None
                size = parse_size(r[cols["size"]]) if "size" in cols else None
                occ = parse_occ(r[cols["occ"]]) if "occ" in cols else None
                if "kind" in cols and kind is None:
                    continue  # a group row or a routine row
                if not id_cells:
                    row_ids = [None]
                for n, tag in enumerate(tags):
                    desc = descs[n] if n < len(descs) else descs[-1]
                    if len(tags) > 1 and len(row_ids) == len(tags):
                        its = [row_ids[n]]
                    elif len(tags) == 1:
                        its = row_ids or [None]
                    else:
                        its = row_ids
                    for rid in its:
                        rows.append({"tag": tag, "id": rid, "kind": kind, "size": size, "occ": occ,
                                     "desc": desc, "src": "|".join(r)[:90]})
            continue
        i += 1
    return rows


INLINE = re.compile(
    r"`(\w+)`(?:[^`\n]{0,60}?)[(:]\s*(?:only when[^:]*:\s*)?ID \"?([#\w.]+)\"?, `(\w+)`, (\d+)-(\d+), Occ (\d)(?:[^,\n]*)?, \"([^\"]*)\"")


def inline_rows(text):
    rows = []
    for m in INLINE.finditer(text):
        rows.append({"tag": m.group(1), "id": m.group(2), "kind": (m.group(3), None),
                     "size": (int(m.group(4)), int(m.group(5))), "occ": int(m.group(6)),
                     "desc": m.group(7), "src": m.group(0)[:90]})
    return rows


def compare(row, d):
    """Differences between one text row and one descriptor."""
    diffs = []
    kind, fmt = row["kind"] if row["kind"] else (None, None)
    if kind and d["kind"] != kind:
        diffs.append("kind %s, code %s" % (kind, d["kind"]))
    if fmt and d["fmt"] != fmt:
        diffs.append("format %s, code %s" % (fmt, d["fmt"]))
    if row["size"] and (d["min"], d["max"]) != row["size"]:
        diffs.append("size %d-%d, code %d-%d" % (row["size"] + (d["min"], d["max"])))
    if row["occ"] is not None and d["occ"] != row["occ"]:
        diffs.append("occurrence %d, code %d" % (row["occ"], d["occ"]))
    if row["desc"] is not None and d["desc"] != row["desc"]:
        diffs.append('description "%s", code "%s"' % (row["desc"], d["desc"]))
    return diffs


def check_layout(folder, verbose):
    descs = layout_descriptors()
    by_tag = {}
    for d in descs:
        by_tag.setdefault(d["tag"], []).append(d)
    findings = []
    rows = []
    for title, text in sections(folder, r"XML writer"):
        rows += table_rows(text)
        rows += inline_rows(text)
    seen = set()
    for row in rows:
        key = (row["tag"], row["id"], row["kind"], row["size"], row["occ"], row["desc"])
        if key in seen:
            continue
        seen.add(key)
        tally("layout")
        cands = [d for d in by_tag.get(row["tag"], []) if row["id"] is None or d["id"] == row["id"]]
        if not cands:
            findings.append("layout: no field %s %s  [%s]" % (row["tag"], row["id"], row["src"]))
            continue
        best = min((compare(row, d) for d in cands), key=len)
        if best:
            findings.append("layout: %s %s: %s" % (row["tag"], row["id"], "; ".join(best)))
        elif verbose:
            print("ok %s %s" % (row["tag"], row["id"]))
    return findings


# ---------------------------------------------------------------- rules

def check_rules(folder, verbose):
    code = "".join(cpp_strings_all(p) for p in sorted(NFE.glob("Regras*.cpp")))
    findings = []
    for title, text in sections(folder, r"pre-validation"):
        for line in text.splitlines():
            if not re.match(r"^\| \d{3} \|", line):
                continue
            c = cells(line)
            tally("rules")
            msg = unquote(c[-1]) if c[-1].startswith('"') else None
            if msg and msg not in code:
                findings.append("rules: %s message not found: %s" % (c[0], msg))
            elif verbose:
                print("ok message %s" % c[0])
        for line in text.splitlines():
            if not re.match(r"^[A-H]: \d{3} \"", line):
                continue
            for chunk in re.split(r"(?:^[A-H]: |; )(?=\d{3} \")", line):
                if not chunk:
                    continue
                number, rest = chunk[:3], chunk[5:]
                label = rest[:rest.rfind('"')]
                # a label built at run time is given as "text" + value + "text"
                for piece in re.split(r'" \+ [^"]*\+ "|" followed by.*', label):
                    if piece and piece not in code:
                        findings.append("rules: %s label not found: %s" % (number, piece))
                    elif verbose:
                        print("ok label %s" % number)
    return findings


def cpp_strings_all(path):
    """Every string literal of a source (comments skipped, adjacent literals
    joined), one per line."""
    text = path.read_text()
    token = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*|\'(?:[^\'\\]|\\.)\'', re.S)
    out = [cpp_strings(m.group(0)) for m in token.finditer(text) if m.group(0).startswith('"')]
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- codes

NOT_INFORMED = {
    "TDeterminacaoBaseIcmsST": "dbisNaoInformado",
    "TMotivoDesoneracaoICMS": "mdiNaoInformado",
    "TBandeiraCartao": "bcNaoInformado",
}


def check_codes(folder, verbose):
    header = (NFE / "NFeCodes.h").read_text()
    pairs = set()
    for m in re.finditer(r"\{(\w+),\s*\"([^\"]*)\"\}", header):
        pairs.add((m.group(1), m.group(2)))
    findings = []
    for title, text in sections(folder, r"NF-e code tables|NF-e service, event"):
        for line in text.splitlines():
            if not line.startswith("| `T") or line.startswith(("| `TextoPara", "| `Tentar")):
                continue
            c = cells(line)
            if len(c) < 3:
                continue
            typ = ticks(c[0])
            members = c[2] if len(c) >= 4 else c[-1]
            for m in re.finditer(r"\b(\w+) (\"[^\"]*\"|\(empty\))", members):
                member, codetext = m.group(1), m.group(2)
                tally("codes")
                if member == "255":
                    # the not-informed row: a constant of its own in the code
                    member = NOT_INFORMED.get(typ, member)
                codetext = "" if codetext == "(empty)" else codetext.strip('"')
                if (member, codetext) not in pairs:
                    findings.append('codes: %s: no row {%s, "%s"}' % (typ, member, codetext))
                elif verbose:
                    print("ok %s %s" % (typ, member))
        # event codes ("110110" teCCe), event schemas (schEnvCCe "e110110")
        # and the service name of each layout
        found = re.findall(r'"(-?\d{5,6})" (te\w+)', text)
        found += [(c, m) for m, c in re.findall(r"\b(sch\w+) \"(e\d{6})\"", text)]
        found += [(c, m) for m, c in re.findall(r"^\| (Lay\w+) \| \"(\w+)\" \|", text, re.M)]
        for codetext, member in found:
            tally("codes")
            if (member, codetext) not in pairs:
                findings.append('codes: no row {%s, "%s"}' % (member, codetext))
            elif verbose:
                print("ok %s %s" % (member, codetext))
    return findings


def check_texts(folder, verbose):
    """Every quoted text of the writer, reader, model and nfeProc sections
    (messages, alert descriptions, fixed values) must be a literal of the
    NF-e or fiscal base sources. Markup, format patterns and the "%s" of a
    message pattern are left out."""
    sources = sorted((ROOT / "fiscal" / "nfe").glob("*.*")) + sorted((ROOT / "fiscal" / "base").glob("*.*"))
    code = "".join(cpp_strings_all(p) for p in sources)
    findings = []
    pattern = r"NF-e XML writer|NF-e XML reader|NF-e object model|item and item-tax model|nfeProc builder"
    for title, text in sections(folder, pattern):
        for line in text.splitlines():
            for t in re.findall(r'(?:^|[\s(|,:])"([^"\n]{3,}?)"(?=[\s).,;|]|$)', line):
                if t.startswith(("<", "#")) or "%s" in t or re.fullmatch(r"[yYmMdDhns:.0-]+", t):
                    continue
                tally("texts")
                if t not in code:
                    findings.append('texts: "%s" not found' % t)
                elif verbose:
                    print("ok text %s" % t)
    return findings


def check_descriptions(folder, verbose):
    """Every quoted text of the print-description lists must be a literal of
    DescricaoNFe.cpp."""
    code = cpp_strings_all(NFE / "DescricaoNFe.cpp")
    findings = []
    for title, text in sections(folder, r"NF-e print descriptions"):
        body = text.split("**Algorithms**")[-1].split("**Failure handling**")[0]
        for line in body.splitlines():
            for t in re.findall(r'"([^"]+)"', line):
                tally("descriptions")
                if t not in code:
                    findings.append('descriptions: "%s" not found' % t)
                elif verbose:
                    print("ok description %s" % t)
    return findings


KINDS = {"integer": "I", "text": "S", "double": "D", "currency": "C", "date-time": "DT"}


def model_classes():
    """Class -> [(name, kind, type)] from the QV_CAMPOS_ lists of the model."""
    lists, aliases = {}, {}
    for path in list(NFE.glob("*.h")):
        text = path.read_text()
        for m in re.finditer(r"#define QV_CAMPOS_(\w+)\(X\)((?:[^\n]*\\\n)*[^\n]*)", text):
            body = m.group(2).replace("\\\n", " ")
            fields = []
            for f in re.finditer(r"X\(\s*(\w+),\s*(\w+)(?:,\s*(\w+))?(?:,\s*[^)]*)?\)", body):
                fields.append((f.group(2), f.group(1), f.group(3)))
            lists[m.group(1)] = fields
        for m in re.finditer(r"#define QV_CAMPOS_(\w+) QV_CAMPOS_(\w+)\s*$", text, re.M):
            aliases[m.group(1)] = m.group(2)
    for a, b in aliases.items():
        lists[a] = lists.get(b, [])
    return lists


def model_bullets(text):
    """(class, [(name, type text or None)]) of the model's bullet lines."""
    out = []
    for line in text.splitlines():
        if not line.startswith("- `T"):
            continue
        for part in re.split(r"(?<=\.) (?=`T\w+` \()", line[2:]):
            m = re.match(r"^((?:`T\w+`(?: \([^)]*\))?(?:,| and)? ?)+)(?:, (?:all (\w[\w-]*)|identical))?(?:, [^:]*)?: (.*)$", part)
            if not m:
                continue
            classes = re.findall(r"`(T\w+)`", m.group(1))
            default = m.group(2)
            body = m.group(3)
            if body.startswith(("the same", "a collection")):
                continue
            body = re.split(r"\.(?:\s|$)", body)[0]
            trailing = None
            tm = re.search(r"\((?:these \w+ )?(currency|double)\)\s*$", body)
            if tm:
                trailing = tm.group(1)
                body = body[:tm.start()]
            props = []
            for item in body.split(";"):
                item = item.strip()
                if "computed" in item:
                    continue  # a read-only property computed from others
                im = re.match(r"^`(\w+)`(?: (`T\w+`|integer|text|double|currency|date-time))?", item)
                if not im:
                    continue
                props.append((im.group(1), ticks(im.group(2)) if im.group(2) else None))
            # an untyped run before a "(currency)" ends with the group's kind
            props = [(n, t or trailing or default) for n, t in props]
            for c in classes:
                out.append((c, props, "Every property without a type named is currency" in line))
    return out


def check_model(folder, verbose):
    code = model_classes()
    findings = []
    for title, text in sections(folder, r"NF-e object model|NF-e item and item-tax model"):
        for cls, props, every_currency in model_bullets(text):
            tally("model")
            if cls not in code:
                findings.append("model: class %s not found" % cls)
                continue
            have = code[cls]
            names = [n for n, _ in props]
            if names != [n for n, _, _ in have]:
                findings.append("model: %s properties %s, code %s" % (cls, names, [n for n, _, _ in have]))
                continue
            for (n, t), (_, kind, typ) in zip(props, have):
                t = t or ("currency" if every_currency else None)
                if t is None:
                    continue
                want = KINDS.get(t)
                if want and want != kind:
                    findings.append("model: %s.%s is %s, code %s" % (cls, n, t, kind))
                elif not want and typ != t:
                    findings.append("model: %s.%s is %s, code %s %s" % (cls, n, t, kind, typ))
            if verbose:
                print("ok model %s" % cls)
    return findings


COMPARED = {}


def tally(check):
    """Counts one item a check compared (check_<name> counts as "<name>")."""
    COMPARED[check] = COMPARED.get(check, 0) + 1


def run_checks(usage, checks):
    """Runs each check(folder, verbose) on the command line's folder and
    prints the findings; the exit status of a check tool. A check that
    compared nothing fails too: silence must mean agreement, not that no
    section or row of the texts was found."""
    if len(sys.argv) < 2:
        print(usage.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder = sys.argv[1]
    verbose = "--verbose" in sys.argv
    findings = []
    for check in checks:
        findings += check(folder, verbose)
        name = check.__name__[len("check_"):]
        if not COMPARED.get(name):
            findings.append("%s: nothing compared (no section or row of the texts in %s was recognised)"
                            % (name, folder))
    for f in findings:
        print(f)
    return 1 if findings else 0


def main():
    return run_checks(__doc__, [check_layout, check_rules, check_codes, check_descriptions, check_texts,
                                check_model])


if __name__ == "__main__":
    sys.exit(main())
