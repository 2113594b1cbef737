#!/usr/bin/env python3
"""Compares the event texts of the design documents with the code.

    tools/check-event-texts.py <folder of the design texts> [--verbose]

The checks, one line per finding:

- types: every row of the event-type tables (code, member, descEvento,
  print description, request file name) against the code table of
  fiscal/nfe/NFeCodes.h, the text table of fiscal/services/EventoClass.cpp
  and TEventoNFe::ObterNomeArquivo; the texts of the other documents' types
  given in running text likewise.
- schemas: every row of the event service's schema table against
  SchemaDoEvento (fiscal/services/NFeEnvEvento.cpp).
- fields: every element of the infEvento, detEvento and tax-reform item
  tables that names its field ID (with its size and occurrence when the
  text gives them) must be written with that ID, tag, size and occurrence
  by fiscal/services/EventoNFe*.cpp.
- model: the property tables and "fields in order" lists of the event
  classes against the QV_CAMPOS_ lists of fiscal/services/EventoClass.h.
- texts: every quoted text of the event sections (messages, fixed texts,
  file names, log lines) must be a literal of fiscal/services, fiscal/base
  or fiscal/nfe.

Prints nothing and exits 0 when the code agrees with the texts; exits 1
otherwise, also when a check found nothing to compare.
"""
import importlib.util
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SERVICES = ROOT / "fiscal" / "services"

# The reading of the texts' sections and C++ literals is shared with the
# NF-e check.
_spec = importlib.util.spec_from_file_location("nfetexts", pathlib.Path(__file__).with_name("check-nfe-texts.py"))
nfetexts = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(nfetexts)
sections, cells, ticks, cpp_strings, cpp_strings_all, tally = (
    nfetexts.sections, nfetexts.cells, nfetexts.ticks, nfetexts.cpp_strings, nfetexts.cpp_strings_all,
    nfetexts.tally)

DOCUMENTS = r"Event documents|Tax-reform event groups"
ALL_EVENT_SECTIONS = r"Event documents|Event return|Tax-reform event groups|Event service"

# Texts of the fiscal integrator, which this program never attaches, and
# format patterns that the code writes field by field.
NOT_LITERALS = {"NumeroNFCe", "DataHoraNFCeGerado", "ValorNFCe", "versaoDados", "yyyymmddhhnnss",
                "DD/MM/YYYY hh:nn:ss", "yyyy-mm-dd", "every", "0.00", "1.00"}


# ---------------------------------------------------------------- the code

def event_codes():
    text = (ROOT / "fiscal" / "nfe" / "NFeCodes.h").read_text()
    return set(re.findall(r"\{(te\w+),\s*\"(-?\d+)\"\}", text))


def event_texts():
    """member -> (descEvento, print description or None for the same)."""
    text = (SERVICES / "EventoClass.cpp").read_text()
    out = {}
    for m in re.finditer(r"\{(te\w+),\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+),\s*(nullptr|(?:\"(?:[^\"\\]|\\.)*\"\s*)+)\}",
                         text):
        out[m.group(1)] = (cpp_strings(m.group(2)), None if m.group(3) == "nullptr" else cpp_strings(m.group(3)))
    return out


def file_names():
    """member -> (kind, suffix) of ObterNomeArquivo, kind "idLote" or "key"."""
    text = (SERVICES / "EventoNFe.cpp").read_text()
    body = text[text.index("TEventoNFe::ObterNomeArquivo"):]
    body = body[:body.index("\n}\n")]
    out, pending = {}, []
    for line in body.splitlines():
        pending += re.findall(r"case (te\w+):", line)
        m = re.search(r"return (.*)\"([^\"]+)\"", line)
        if m and pending:
            kind = "key" if "porChave" in m.group(1) else "idLote"
            for t in pending:
                out[t] = (kind, m.group(2))
            pending = []
    return out


def schemas():
    text = (SERVICES / "NFeEnvEvento.cpp").read_text()
    return dict(re.findall(r"\{(te\w+),\s*(sch\w+)\}", text))


KIND_OF = {"tcStr": "text", "tcInt": "integer", "tcInt64": "integer", "tcDe2": "2", "tcDe4": "4", "tcDe6": "6",
           "tcDat": "date"}


def written_fields():
    """Set of (id, tag, kind, min, max, occ) that the event writers write,
    with the helpers of the writer expanded."""
    code = "".join(p.read_text() for p in sorted(SERVICES.glob("EventoNFe*.cpp")))
    out = set()

    def add(fid, tag, kind, lo, hi, occ):
        out.add((fid, tag, KIND_OF.get(kind, kind), int(lo), int(hi), int(occ)))

    ids = r'(?:\w+\s*\?\s*"(\w+)"\s*:\s*"(\w+)"|"(\w+)")'
    for m in re.finditer(r"Campo\(\s*[^,]+,\s*(tc\w+),\s*" + ids + r",\s*\"(\w+)\",\s*(\d+),\s*(\d+),\s*(\d)", code):
        for fid in filter(None, m.group(2, 3, 4)):
            add(fid, m.group(5), m.group(1), m.group(6), m.group(7), m.group(8))
    for m in re.finditer(r"\bautor\(\s*\"(\w+)\",\s*\"(\w+)\",\s*\"(\w+)\"", code):
        add(m.group(1), "cOrgaoAutor", "tcInt", 1, 2, 1)
        add(m.group(2), "tpAutor", "tcStr", 1, 1, 1)
        add(m.group(3), "verAplic", "tcStr", 1, 20, 1)
    for m in re.finditer(r"\bvalores\(\s*\w+,\s*\"(\w+)\",\s*\"(\w+)\"", code):
        add(m.group(1), "vIBS", "tcDe2", 1, 15, 1)
        add(m.group(2), "vCBS", "tcDe2", 1, 15, 1)
    for m in re.finditer(r"\bestoque\(\s*\w+,\s*\"(\w+)\",\s*\"(\w+)\",[^;]*?\"(\w+)\",\s*\"(\w+)\",[^;]*?(?:,\s*(\d+))?\)",
                         code):
        add(m.group(1), m.group(2), "tcDe4", 1, m.group(5) or 15, 1)
        add(m.group(3), m.group(4), "tcStr", 1, 6, 1)
    for m in re.finditer(r"CriaNoCNPJouCPF\(\s*\"(\w+)\",\s*\"(\w+)\"", code):
        out.add((m.group(1), "CNPJ", None, None, None, None))
        out.add((m.group(2), "CPF", None, None, None, None))
    return out


def model_lists():
    text = (SERVICES / "EventoClass.h").read_text()
    lists = {}
    for m in re.finditer(r"#define QV_CAMPOS_(\w+)\(X\)((?:[^\n]*\\\n)*[^\n]*)", text):
        body = m.group(2).replace("\\\n", " ")
        lists[m.group(1)] = [f for f in re.findall(r"X\(\s*\w+,\s*(\w+)", body)]
    accessors = {}
    for m in re.finditer(r"class (T\w+) \{\npublic:\n(.*?)\n(?:private:|\};)", text, re.S):
        lists[m.group(1)] = re.findall(r"^    [\w:<>]+ (\w+)(?: = [^;]*)?;", m.group(2), re.M)
        # a property read through an accessor, declared apart from the data
        accessors[m.group(1)] = set(re.findall(r"^    \w+ (\w+)\(\) const;", m.group(2), re.M))
    return lists, accessors


# ---------------------------------------------------------------- checks

def check_types(folder, verbose):
    codes, texts, names = event_codes(), event_texts(), file_names()
    findings = []
    for title, text in sections(folder, DOCUMENTS):
        for line in text.splitlines():
            c = cells(line)
            if len(c) < 3 or not re.match(r"^\d{6}(, \d{6})*$", c[0]) or "`te" not in c[1]:
                continue
            members = re.findall(r"`(te\w+)`", c[1])
            desc = nfetexts.unquote(c[2])
            doc = (title.endswith("Event documents"))
            printed = nfetexts.unquote(c[3]) if doc else desc
            if printed == "same":
                printed = desc
            for code, member in zip(c[0].split(", "), members):
                tally("types")
                if (member, code) not in codes:
                    findings.append('types: no code row {%s, "%s"}' % (member, code))
                have = texts.get(member)
                if not have:
                    findings.append("types: %s has no texts" % member)
                    continue
                if have[0] != desc:
                    findings.append('types: %s descEvento "%s", code "%s"' % (member, desc, have[0]))
                want_print = printed if doc or member not in (
                    "teManifPedTransfCredIBSSucessao", "teManifPedTransfCredCBSSucessao") else ""
                got_print = have[0] if have[1] is None else have[1]
                if got_print != want_print:
                    findings.append('types: %s print text "%s", code "%s"' % (member, want_print, got_print))
                if doc:
                    fm = re.match(r'^(idLote|key) \+ "([^"]+)"$', c[4])
                    want = (fm.group(1), fm.group(2)) if fm else None
                    if names.get(member) != want:
                        findings.append("types: %s file name %s, code %s" % (member, want, names.get(member)))
                elif member in names:
                    findings.append("types: %s has a file name in the code" % member)
                if verbose:
                    print("ok type %s" % member)
        # the other documents' types: `teX` "desc" / "PRINT"; ... and `teY` ...
        for m in re.finditer(r"((?:`te\w+`(?:,| and)? ?)+)\"([^\"]+)\"(?: / \"([^\"]+)\")?", text):
            for member in re.findall(r"`(te\w+)`", m.group(1)):
                have = texts.get(member)
                if member in ("teNaoMapeado",):
                    continue
                want = (m.group(2), m.group(3) or m.group(2))
                if have is None or (have[0], have[1] or have[0]) != want:
                    if have is not None and have[0] == want[0] and m.group(3) is None:
                        continue  # a row of the type table quoted again in the text
                    findings.append("types: %s texts %s, code %s" % (member, want, have))
    return findings


def check_schemas(folder, verbose):
    have = schemas()
    findings = []
    for title, text in sections(folder, r"Event service"):
        for line in text.splitlines():
            c = cells(line)
            if len(c) != 3 or not c[1].startswith("sch"):
                continue
            for member, schema in zip(re.findall(r"te\w+", c[0]), re.findall(r"sch\w+", c[1])):
                tally("schemas")
                if have.get(member) != schema:
                    findings.append("schemas: %s is %s, code %s" % (member, schema, have.get(member)))
                elif verbose:
                    print("ok schema %s" % member)
    return findings


FIELD = re.compile(r"`(\w+)`([^`;]*?)\((H?P\d+\w?)(?:[^)]*)\)")


def text_fields(text):
    """(id, tag, kind or None, min, max, occ) of the field mentions that name
    an ID."""
    out = []
    defaults = {"cOrgaoAutor": ("integer", 1, 2, 1), "tpAutor": ("text", 1, 1, 1), "verAplic": ("text", 1, 20, 1)}
    for line in text.splitlines():
        c = cells(line)
        # the infEvento table: element | ID | type, size, occurrence
        if len(c) >= 3 and re.match(r"^H?P\d+", c[1]):
            tags = re.findall(r"`(\w+)`", c[0])
            for tag, fid, part in zip(tags, c[1].split(" / "), re.split(r" / (?=\d)", c[2])):
                size = re.search(r"(\d+)\.\.(\d+)", part) or re.search(r"(\d+)\.\.(\d+)", c[2])
                kind = "integer" if c[2].startswith("integer") else "text"
                out.append((fid, tag, kind, int(size.group(1)), int(size.group(2)), 1))
            continue
        for m in FIELD.finditer(line):
            tag, between, fid = m.group(1), m.group(2), m.group(3)
            inner = m.group(0)[m.group(0).index("(" + fid):]
            seg = between + inner
            size = re.search(r"(\d+)\.\.(\d+)", seg)
            places = re.search(r"(\d) places", seg)
            kind = places.group(1) if places else (
                "integer" if "integer" in seg else "date" if "date" in seg else "text" if "text" in seg else None)
            occ = 1 if re.search(r"\br\b|required", seg) else 0 if re.search(r"\bo\b", seg) else None
            if "(field ID" in line or line.startswith("| `g"):
                occ = 1 if occ is None else occ  # item groups: all children required
            if size is None and tag in defaults:
                kind, lo, hi, occ = defaults[tag]
                out.append((fid, tag, kind, lo, hi, occ))
            elif size:
                out.append((fid, tag, kind, int(size.group(1)), int(size.group(2)), occ))
            else:
                out.append((fid, tag, None, None, None, None))
    return out


# Fields the code writes under the tag the authority's schema names, where the
# design text gives another one.
SCHEMA_TAGS = {("nItem", "HP32"): "nItemDFeRef"}


def check_fields(folder, verbose):
    written = written_fields()
    findings = []
    for title, text in sections(folder, DOCUMENTS):
        body = text.split("**Algorithms**")[-1]
        for fid, tag, kind, lo, hi, occ in text_fields(body):
            tally("fields")
            tag = SCHEMA_TAGS.get((tag, fid), tag)
            cands = [w for w in written if w[0] == fid and w[1] == tag]
            if not cands:
                findings.append("fields: %s %s is not written" % (tag, fid))
                continue
            ok = any((lo is None or w[3] is None or (w[3], w[4]) == (lo, hi))
                     and (occ is None or w[5] is None or w[5] == occ)
                     and (kind is None or w[2] is None or w[2] == kind or (kind == "text" and w[2] == "integer"
                                                                            and tag == "tpEvento"))
                     for w in cands)
            if not ok:
                findings.append("fields: %s %s is %s %s..%s occ %s, code %s" % (
                    tag, fid, kind, lo, hi, occ, sorted((w[2], w[3], w[4], w[5]) for w in cands)))
            elif verbose:
                print("ok field %s %s" % (tag, fid))
    return findings


def check_model(folder, verbose):
    lists, accessors = model_lists()
    findings = []

    def compare(cls, names):
        tally("model")
        names = [n for n in names if n not in accessors.get(cls, ())]
        have = lists.get(cls)
        if have is None:
            findings.append("model: class %s not found" % cls)
        elif have != names:
            findings.append("model: %s properties %s, code %s" % (cls, names, have))
        elif verbose:
            print("ok model %s" % cls)

    for title, text in sections(folder, r"Event documents|Event return|Tax-reform event groups"):
        lines = text.splitlines()
        for i, line in enumerate(lines):
            m = re.match(r"^\*`(T\w+)`\*.*(?:fields in (?:declaration )?order|Properties)", line)
            if not m or m.group(1) not in lists:
                continue
            if ": `" in line:  # the fields listed in the sentence
                listed = re.split(r"\.(?:\s|$)", line.split(":", 1)[1])[0]
                flat = re.sub(r"\([^()]*(?:\([^()]*\)[^()]*)*\)", "", listed)
                names = re.findall(r"`(\w+)`", flat)
                compare(m.group(1), names)
                continue
            names = []
            for row in lines[i + 1:]:
                if row.startswith("| `"):
                    names += re.findall(r"`(\w+)`", cells(row)[0])
                elif names and not row.startswith("|"):
                    break
            compare(m.group(1), names)
        # the tax-reform lists: property | list | item | item fields in order
        for line in lines:
            c = cells(line)
            if len(c) == 4 and c[2].startswith("`Tg"):
                flat = re.sub(r"\([^()]*(?:\([^()]*\)[^()]*)*\)", "", c[3])
                names = re.findall(r"`(\w+)`", flat)
                if "`gIBS` and `gCBS`" in c[3]:
                    names = ["nItem", "vBC", "gIBS", "gCBS"]
                compare(ticks(c[2]), names)
                for sub in re.finditer(r"\(`(TgControle\w+)`: ([^)]*)\)", c[3]):
                    compare(sub.group(1), re.findall(r"`(\w+)`", sub.group(2)))
    return findings


def check_texts(folder, verbose):
    sources = [p for d in ("services", "base", "nfe") for p in sorted((ROOT / "fiscal" / d).glob("*.*"))
               if p.suffix in (".cpp", ".h")]
    code = "".join(cpp_strings_all(p) for p in sources).replace("\\r", "\r").replace("\\n", "\n")
    findings = []
    for title, text in sections(folder, ALL_EVENT_SECTIONS):
        for line in text.splitlines():
            for t in re.findall(r'"([^"\n]+?)"', line):
                if t in NOT_LITERALS or t.startswith("<"):
                    continue
                tally("texts")
                parts = [p for p in t.replace("\\r", "\r").replace("\\n", "\n").split("%s") if p.strip()]
                missing = [p for p in parts if p not in code]
                if missing:
                    findings.append('texts: "%s" not found' % t)
                elif verbose:
                    print("ok text %s" % t)
    return findings


def main():
    return nfetexts.run_checks(__doc__, [check_types, check_schemas, check_fields, check_model, check_texts])


if __name__ == "__main__":
    sys.exit(main())
