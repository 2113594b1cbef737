#!/usr/bin/env python3
"""Compares the texts and records of the fiscal web services' design
documents with the code.

    tools/check-service-texts.py <folder of the design texts> [--verbose]

The checks, one line per finding:

- texts: every text in double quotes of the sections of the web services,
  their records, the NF-e component, the note collection, the NF-e settings
  and the IBPT table (messages, log and failure texts, file suffixes, SOAP
  actions, namespaces, element names) must be found, character for
  character, inside one string literal of fiscal/ (adjacent literals are
  joined; "\\r\\n" of the texts is CR LF). A text with %s/%d placeholders is
  compared piece by piece: every piece between placeholders must be inside
  one literal. Texts that name a format, a value or something the
  program does not write itself are listed in IGNORED with the reason.
- records: every name in backticks of the first column of a data-model table
  (and of a "fields ..." sentence of a record) must be an identifier of the
  header that declares the record's class (or of the headers it includes from
  fiscal/).

Prints nothing and exits 0 when the code agrees with the texts; exits 1
otherwise, also when a check found nothing to compare.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FISCAL = ROOT / "fiscal"

# The sections (by number) whose texts and records are the services'.
SECTIONS = ["6.101", "6.102", "6.103", "6.104", "6.105", "6.106", "6.108", "6.109", "6.110", "6.113",
            "6.115", "6.116", "6.117", "6.118", "6.119", "6.120"]

# Quoted texts that are not texts of the program, with the reason.
IGNORED = {
    # formats of dates and numbers, described rather than written
    "yyyymmddhhnnss": "date format", "DD/MM/YYYY hh:nn:ss": "date format", "DD/MM/YYYY": "date format",
    "YYYY-MM-DD": "date format", "yyyy-mm-dd": "date format", "0.00": "number format", "0.##": "number format",
    "hh:nn:ss": "time format", "-03:00": "offset form",
    # values the texts quote as examples
    "4.00": "example version", "1.00": "example version", "2.00": "example version", "3.10": "example version",
    "1.01": "example version", "3.00": "example version",
    "ns2": "example prefix", "12.50": "example amount", "000001": "example id",
    "43298765432987654329876543298765432": "weights of a modulo-11 check digit, computed by the shared routine",
    "abc": "example value", "\\": "the folder separator of the old platform (paths are joined with /)",
    # the names of the old platform's resource
    "QVNFESERVICOS": "resource name of the old platform (the list is compiled in)",
    # event folder examples (written by the event-type table)
    "Cancelamento": "example folder", "CCe": "example folder",
    "0024": "example of padding", "n digits": "wording", "NFeAutorizacao_4.00": "example key",
    "handled": "wording", "processed": "wording", "confirmed": "wording",
    "NotaFiscal": "the collection's name path of the old platform",
    # composed from the namespace declaration or the version digit
    "<enviNFe xmlns=": "written as \"<enviNFe \" + the namespace declaration",
    "|2|": "written as \"|\" + the version + \"|\"",
    # the synchronous answer is read by the XML parser whatever its root
    # name: no renaming of retEnviNFe/retConsReciNFe is needed
    "retEnviNFe": "no renaming (parser)", "retConsReciNFe": "no renaming (parser)",
    # the fiscal integrator is never attached in this program
    "Resposta do Integrador inválida": "no integrator", "NFCE": "integrator component name",
    "NfeStatusServico2Soap12": "integrator method", "NfeAutorizacaoLote12": "integrator method",
    "NfeRetAutorizacaoLote12": "integrator method", "NfeConsulta2Soap12": "integrator method",
    "NfeInutilizacao2Soap12": "integrator method", "CadConsultaCadastro2Soap12": "integrator method",
    "NumeroNFCe": "integrator parameter", "DataHoraNFCeGerado": "integrator parameter",
    "ValorNFCe": "integrator parameter",
}

# Texts quoted in a sentence that only composes them with other values.
PIECES = re.compile(r"%[sd]")


# ---------------------------------------------------------------- the code

def cpp_literals(text):
    """The C++ string literals of a source text, adjacent ones joined,
    escapes turned into their characters."""
    out = []
    text = re.sub(r"//[^\n]*", "", text)
    pattern = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"((?:\s*(?:u8)?"(?:[^"\\\n]|\\.)*")*)')
    for m in pattern.finditer(text):
        parts = [m.group(1)] + re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(2))
        s = "".join(parts)
        s = (s.replace("\\r", "\r").replace("\\n", "\n").replace('\\"', '"').replace("\\t", "\t")
             .replace("\\\\", "\\"))
        out.append(s)
    return out


def code_literals():
    lits = []
    for path in sorted(FISCAL.rglob("*")):
        if path.suffix in (".h", ".cpp", ".ini"):
            text = path.read_text(errors="replace")
            lits.extend(cpp_literals(text) if path.suffix != ".ini" else text.splitlines())
    return lits


def header_of(cls):
    """The header that declares the class or struct, else None."""
    pat = re.compile(r"^\s*(?:class|struct|enum(?: class)?)\s+" + re.escape(cls) + r"\b[^;]*$", re.M)
    alias = re.compile(r"^\s*(?:using\s+" + re.escape(cls) + r"\s*=|QV_ENUM\(" + re.escape(cls) + r"\b)", re.M)
    for path in sorted(FISCAL.rglob("*.h")):
        text = path.read_text(errors="replace")
        if pat.search(text) or alias.search(text):
            return path
    return None


def identifiers_near(header):
    """Identifiers of a header and of the fiscal headers it includes."""
    text = header.read_text(errors="replace")
    for inc in re.findall(r'#include "(fiscal/[^"]+)"', text):
        p = ROOT / inc
        if p.exists():
            text += p.read_text(errors="replace")
    return set(re.findall(r"\b\w+\b", text))


# ---------------------------------------------------------------- the texts

def sections(folder):
    """{number: text} of the sections of interest."""
    out = {}
    for md in sorted(pathlib.Path(folder).glob("*.md")):
        cur, buf = None, []
        for line in md.read_text().splitlines():
            m = re.match(r"^# \w+ (\d+\.\d+):", line)
            if line.startswith("# "):
                if cur:
                    out[cur] = "\n".join(buf)
                cur = m.group(1) if m and m.group(1) in SECTIONS else None
                buf = []
            elif cur:
                buf.append(line)
        if cur:
            out[cur] = "\n".join(buf)
    return out


def quoted_texts(text):
    """Texts in double quotes ("..." with \\" inside), outside backticks."""
    text = re.sub(r"`[^`]*`", "``", text)
    return [m.group(1).replace('\\"', '"') for m in re.finditer(r'"((?:[^"\\\n]|\\.)+)"', text)]


def text_findings(parts, literals, compared):
    findings = []
    seen = set()
    for num, body in parts.items():
        # A text may be quoted with the quotes of the C++ sources ("... \"%s\" ...").
        for t in quoted_texts(body):
            if t in seen or t in IGNORED or not t.strip():
                continue
            seen.add(t)
            compared.append(t)
            t = t.replace("\\r\\n", "\r\n")
            if not PIECES.search(t) or any(t in lit for lit in literals):
                if not any(t in lit for lit in literals):
                    findings.append(f"text {num}: \"{t}\"")
                continue
            # Composed with values: a piece that follows a value must start a
            # literal, one that a value follows must end one (so a blank
            # added or lost next to a value is seen).
            pieces = PIECES.split(t)
            for i, piece in enumerate(pieces):
                if not piece.strip() or piece in IGNORED:
                    continue
                starts, ends = i > 0, i < len(pieces) - 1
                if not any(piece in lit and (not starts or lit.startswith(piece)) and (not ends or lit.endswith(piece))
                           for lit in literals):
                    findings.append(f"text {num}: \"{t}\" (piece \"{piece}\")")
                    break
    return findings


def table_blocks(text):
    """(preceding paragraph, [first-column cells]) of every table."""
    lines = text.splitlines()
    out = []
    i = 0
    while i < len(lines):
        if lines[i].startswith("|") and i + 1 < len(lines) and re.match(r"^\|[\s|:-]+\|$", lines[i + 1]):
            j = i - 1
            while j >= 0 and not lines[j].strip():
                j -= 1
            para = []
            while j >= 0 and lines[j].strip() and not lines[j].startswith("|"):
                para.insert(0, lines[j])
                j -= 1
            head = lines[i].lower()
            i += 2
            first = []
            while i < len(lines) and lines[i].startswith("|"):
                first.append(lines[i].strip().strip("|").split("|")[0].strip())
                i += 1
            out.append((" ".join(para), head, first))
        else:
            i += 1
    return out


def record_findings(parts, checked):
    findings = []
    for num, body in parts.items():
        # Tables of properties and fields of a class named in the paragraph
        # before them.
        for para, head, first in table_blocks(body):
            if not re.search(r"\|\s*(property|field|property / field|field / property)\b", head):
                continue
            m = re.search(r"`(T\w+|NotaFiscal)`", para)
            if not m:
                continue
            cls = m.group(1)
            header = header_of(cls)
            if not header:
                findings.append(f"record {num}: class {cls} not declared")
                continue
            ids = identifiers_near(header)
            for cell in first:
                for name in re.findall(r"`(\w+)`", cell):
                    checked.append(f"{cls}.{name}")
                    if name not in ids:
                        findings.append(f"record {num}: {cls}.{name} missing in {header.relative_to(ROOT)}")
        # Sentences that list a record's names: "`TClass` (...): `a`, `b`
        # (...), ..." or "... fields `a`, `b`".
        for m in re.finditer(r"^\*?`(T\w+|NotaFiscal)`\*?(.*)$", body, re.M):
            cls, rest = m.group(1), m.group(2)
            # Outside parentheses: what describes an owned record or a type
            # is not a name of this record.
            flat = rest
            while True:
                nxt = re.sub(r"\([^()]*\)", "", flat)
                if nxt == flat:
                    break
                flat = nxt
            fm = re.search(r"(?:\bfields(?: in order)?:?|:)\s*(`.*)", flat)
            if not fm:
                continue
            header = header_of(cls)
            if not header:
                findings.append(f"record {num}: class {cls} not declared")
                continue
            ids = identifiers_near(header)
            for name in re.findall(r"`(\w+)`", fm.group(1)):
                if name.startswith("T") and name[1:2].isupper() or name.startswith("A") and name[1:2].isupper():
                    continue  # a type or a construction parameter
                checked.append(f"{cls}.{name}")
                if name not in ids:
                    findings.append(f"record {num}: {cls}.{name} missing in {header.relative_to(ROOT)}")
    return findings


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    parts = sections(sys.argv[1])
    missing = [s for s in SECTIONS if s not in parts]
    if missing:
        print("sections not found: " + ", ".join(missing))
        return 2
    checked, compared = [], []
    findings = text_findings(parts, code_literals(), compared) + record_findings(parts, checked)
    # Silence must mean agreement, not that nothing was recognised.
    if not compared:
        findings.append("texts: nothing compared (no quoted text found in the sections)")
    if not checked:
        findings.append("records: nothing compared (no record table found in the sections)")
    for f in findings:
        print(f.replace("\r\n", "\\r\\n"))
    if "--verbose" in sys.argv:
        print(f"{len(findings)} finding(s); record names checked: {' '.join(checked)}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
