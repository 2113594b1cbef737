#!/usr/bin/env python3
"""Tests of tools/verificar-documentos.py on small trees: one whose documents
are true passes, and each kind of stale name (a path, a bare file name, a
link, a type, a routine or class in CamelCase) fails naming it."""
import importlib.util
import os
import tempfile
import textwrap
import unittest

AQUI = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("verificar_documentos", os.path.join(AQUI, "verificar-documentos.py"))
verificar = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(verificar)

# A room with one library, one form and one routine, and the map that lists it.
ARVORE = {
    "README.md": "# Loja\n\nThe map: `docs/ARCHITECTURE.md`.\n",
    "docs/ARCHITECTURE.md": textwrap.dedent("""\
        # Architecture

        ## Rooms

        | folder | library | what it holds | reference | may depend on |
        |---|---|---|---|---|
        | `caixa/` | `qv_caixa` | the drawer | [caixa](../caixa/README.md) | — |
        """),
    "caixa/CMakeLists.txt": "qv_add_library(NAME qv_caixa UI SOURCES ugaveta.cpp ugaveta.h)\n",
    "caixa/ugaveta.h": textwrap.dedent("""\
        #pragma once
        class Tfrmgaveta {
        public:
            void btabrirClick();
        };
        bool AbrirGaveta(int vezes);
        """),
    "caixa/ugaveta.cpp": '#include "caixa/ugaveta.h"\nbool AbrirGaveta(int) { return true; }\n',
}
VERDADEIRO = textwrap.dedent("""\
    # The drawer

    `Tfrmgaveta` (`caixa/ugaveta.h`, `ugaveta.cpp`) opens it through
    `AbrirGaveta(vezes)` (`Tfrmgaveta::btabrirClick`); the screen is a
    `QDialog`. Back to [the map](../docs/ARCHITECTURE.md).
    """)


def arvore(readme):
    pasta = tempfile.TemporaryDirectory()
    for nome, texto in dict(ARVORE, **{"caixa/README.md": readme}).items():
        caminho = os.path.join(pasta.name, nome)
        os.makedirs(os.path.dirname(caminho), exist_ok=True)
        with open(caminho, "w", encoding="utf-8") as f:
            f.write(texto)
    return pasta


class VerificarDocumentos(unittest.TestCase):
    def test_true_documents_pass(self):
        with arvore(VERDADEIRO) as raiz:
            self.assertEqual(verificar.check(raiz), [])

    def test_each_stale_name_is_reported(self):
        casos = [
            ("a path", "`caixa/ugaveta.h`", "`caixa/usangria.h`", "`caixa/usangria.h` does not exist"),
            ("a bare source name", "`ugaveta.cpp`", "`usangria.cpp`", "no file is named `usangria.cpp`"),
            ("a link", "(../docs/ARCHITECTURE.md)", "(../docs/MAPA.md)", "`docs/MAPA.md` does not exist"),
            ("a form", "`Tfrmgaveta` (", "`Tfrmsangria` (", "`Tfrmsangria` is declared nowhere"),
            ("a qualified member's class", "`Tfrmgaveta::btabrirClick`", "`Tfrmcaixa::btabrirClick`",
             "`Tfrmcaixa` is declared nowhere"),
            ("a routine", "`AbrirGaveta(vezes)`", "`AbrirSangria(vezes)`", "`AbrirSangria` is named nowhere"),
        ]
        for nome, verdadeiro, velho, problema in casos:
            with self.subTest(nome), arvore(VERDADEIRO.replace(verdadeiro, velho)) as raiz:
                problemas = verificar.check(raiz)
                self.assertEqual(len(problemas), 1, problemas)
                self.assertIn("caixa/README.md", problemas[0])
                self.assertIn(problema, problemas[0])

    def test_the_room_table_is_the_builds(self):
        with arvore(VERDADEIRO) as raiz:
            with open(os.path.join(raiz, "caixa/CMakeLists.txt"), "a", encoding="utf-8") as f:
                f.write("qv_add_library(NAME qv_caixa_ui UI DEPENDS qv_caixa SOURCES ugaveta.cpp)\n")
            self.assertEqual(verificar.check(raiz), ["library table: qv_caixa_ui (caixa) is not in it"])


if __name__ == "__main__":
    unittest.main()
