#!/usr/bin/env python3
"""Writes the NF-e/NFC-e services list the program carries
(fiscal/services/QvNFeServicos.ini) from the authorities' published
addresses kept in data/enderecos-sefaz.json.

    tools/gerar-lista-servicos.py [--saida <arquivo>] [--verificar]

--verificar writes nothing: it exits 1 when the list in the tree is not what
this script makes of the data (run it after changing either).

The data maps "mod55"/"mod65" and a place (a state, or AN, SVAN, SVCAN,
SVCRS and SVRS for model 55) to "homologacao"/"producao" and each of those
to the services' addresses. A state served by a shared authorizer carries
that authorizer's addresses: the list names the shared one instead (Usar=),
so that a change of the authorizer's address is one change. The faults the
data is known to have are corrected below (CORRECOES), each with its reason;
DATA_DA_LISTA is the day the addresses were last compared with the
authorities' pages, and the list carries it (section [Lista]).
"""
import argparse
import json
import pathlib
import sys
from urllib.parse import urlparse

ROOT = pathlib.Path(__file__).resolve().parent.parent
DADOS = ROOT / "data" / "enderecos-sefaz.json"
LISTA = ROOT / "fiscal" / "services" / "QvNFeServicos.ini"

DATA_DA_LISTA = "2026-12-18"
FONTE = ("enderecos publicados pelas autoridades: a relacao de servicos web do Portal Nacional da NF-e "
         "(AN, SVAN, SVRS, SVC-AN, SVC-RS e os autorizadores proprios dos estados) e o portal da NFC-e de "
         "cada estado (autorizacao, QR Code e consulta)")

UFS = ["AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
       "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"]
AMBIENTES = [("P", "producao"), ("H", "homologacao")]

# Service of the data -> key stem and version of the list.
CHAVES = [
    ("NFeStatusServico", "NfeStatusServico", "4.00"),
    ("NFeAutorizacao", "NfeAutorizacao", "4.00"),
    ("NFeRetAutorizacao", "NfeRetAutorizacao", "4.00"),
    ("NFeConsultaProtocolo", "NfeConsultaProtocolo", "4.00"),
    ("NFeInutilizacao", "NfeInutilizacao", "4.00"),
    ("NFeConsultaCadastro", "NfeConsultaCadastro", "4.00"),
    ("NFeRecepcaoEvento", "RecepcaoEvento", "4.00"),
    ("CscNFCe", "AdministrarCSCNFCe", "1.00"),
    ("RecepcaoEPEC", "EventoEPEC", "1.00"),
    ("NFeDistribuicaoDFe", "NFeDistribuicaoDFe", "1.01"),
]
# The consumer's addresses of an NFC-e, one per QR-code version (the
# addresses did not change with version 3).
CONSUMIDOR = [("NFeConsultaQR", "URL-QRCode"), ("urlChave", "URL-ConsultaNFCe")]
VERSOES_QR = ["", "2.00", "3.00"]

# Corrections of the data, by (model, place, environment, service): the
# address to use; None removes what the data gives.
_AN = {
    "producao": {
        "NFeRecepcaoEvento": "https://www.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
        "NFeDistribuicaoDFe": "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx",
    },
    "homologacao": {
        "NFeRecepcaoEvento": "https://hom1.nfe.fazenda.gov.br/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
        "NFeDistribuicaoDFe": "https://hom1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx",
    },
}


def correcoes():
    c = {}
    # The national environment takes the recipient's and the national events
    # and distributes the documents; the data repeats SVAN's addresses there.
    for amb in ("producao", "homologacao"):
        for servico in ("NFeStatusServico", "NFeAutorizacao", "NFeRetAutorizacao", "NFeConsultaProtocolo",
                        "NFeInutilizacao", "NFeConsultaCadastro"):
            c[("mod55", "AN", amb, servico)] = None
        for servico, url in _AN[amb].items():
            c[("mod55", "AN", amb, servico)] = url
    # AP's consumer addresses are missing from the data.
    c[("mod65", "AP", "producao", "NFeConsultaQR")] = "https://www.sefaz.ap.gov.br/nfce/nfcep.php"
    c[("mod65", "AP", "homologacao", "NFeConsultaQR")] = "https://www.sefaz.ap.gov.br/nfcehml/nfce.php"
    for amb in ("producao", "homologacao"):
        c[("mod65", "AP", amb, "urlChave")] = "www.sefaz.ap.gov.br/nfce/consulta"
    # SP's homologation consultation address is its own, not production's.
    c[("mod65", "SP", "homologacao", "urlChave")] = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"
    return c


# Shared authorizers, recognised by the host of a state's authorization.
def autorizador(modelo, servicos):
    host = urlparse(servicos.get("NFeAutorizacao", "")).netloc
    if host in ("nfe.svrs.rs.gov.br", "nfe-homologacao.svrs.rs.gov.br", "nfce.svrs.rs.gov.br",
                "nfce-homologacao.svrs.rs.gov.br"):
        return "SVRS"
    if host in ("www.sefazvirtual.fazenda.gov.br", "hom.sefazvirtual.fazenda.gov.br"):
        return "SVAN"
    return None


def carregar():
    dados = json.loads(DADOS.read_text(encoding="utf-8"))
    # SVC-RS is nested one level more in the data.
    svcrs = dados["mod55"]["SVCRS"]
    if "mod55" in svcrs:
        dados["mod55"]["SVCRS"] = svcrs["mod55"]
    for (modelo, lugar, amb, servico), url in correcoes().items():
        secao = dados[modelo].setdefault(lugar, {}).setdefault(amb, {})
        if url is None:
            secao.pop(servico, None)
        else:
            secao[servico] = url
    return dados


def chaves(servicos, modelo):
    linhas = []
    for servico, radical, versao in CHAVES:
        url = servicos.get(servico, "")
        if url:
            linhas.append("%s_%s=%s" % (radical, versao, url))
    return linhas


def consumidor(servicos):
    linhas = []
    for servico, radical in CONSUMIDOR:
        url = servicos.get(servico, "")
        if not url:
            raise SystemExit("sem %s: %s" % (servico, servicos))
        for v in VERSOES_QR:
            linhas.append("%s=%s" % (radical + ("_" + v if v else ""), url))
    return linhas


def wsdl(uf):
    return "WSDL=WSDL_V4_SP" if uf == "SP" else "WSDL=WSDL_V4"


def gerar():
    dados = carregar()
    out = [
        "; Lista de servicos dos documentos NF-e (modelo 55) e NFC-e (modelo 65).",
        ";",
        "; Secoes <documento>_<local>_<ambiente> (P producao, H homologacao). Uma chave",
        "; <servico>_<versao> guarda o endereco HTTPS daquela versao do servico; Usar",
        "; manda procurar em outra secao; WSDL e SoapAction nomeiam as secoes com o",
        "; namespace e a acao SOAP de cada servico (\"*\" = sem acao).",
        ";",
        "; Gerada por tools/gerar-lista-servicos.py a partir de data/enderecos-sefaz.json",
        "; (nao editar a mao). Uma lista mais nova se instala pelas configuracoes da NFC-e,",
        "; como QvNFeServicos.ini na pasta do programa, que substitui esta.",
        "",
        "[Lista]",
        "Data=" + DATA_DA_LISTA,
        "Fonte=" + FONTE,
        "",
    ]

    def secao(nome, linhas):
        out.append("[%s]" % nome)
        out.extend(linhas)
        out.append("")

    for letra, amb in AMBIENTES:
        for uf in UFS:
            servicos = dados["mod55"][uf][amb]
            compartilhado = autorizador("mod55", servicos)
            if compartilhado:
                linhas = ["Usar=NFe_%s_%s" % (compartilhado, letra)]
            else:
                linhas = [wsdl(uf)] + (["SoapAction=SOAP_V4_BA"] if uf == "BA" else []) + chaves(servicos, "mod55")
            secao("NFe_%s_%s" % (uf, letra), linhas)
        for lugar, nome in (("SVAN", "SVAN"), ("SVRS", "SVRS"), ("SVCAN", "SVC-AN"), ("SVCRS", "SVC-RS"),
                            ("AN", "AN")):
            secao("NFe_%s_%s" % (nome, letra), [wsdl(lugar)] + chaves(dados["mod55"][lugar][amb], "mod55"))
        svrs65 = None
        for uf in UFS:
            servicos = dados["mod65"][uf][amb]
            compartilhado = autorizador("mod65", servicos)
            if compartilhado == "SVRS":
                svrs65 = svrs65 or servicos
                linhas = ["Usar=NFCe_SVRS_%s" % letra] + consumidor(servicos)
            elif compartilhado:
                raise SystemExit("NFC-e de %s num autorizador sem NFC-e: %s" % (uf, compartilhado))
            else:
                linhas = [wsdl(uf)] + chaves(servicos, "mod65") + consumidor(servicos)
            secao("NFCe_%s_%s" % (uf, letra), linhas)
        # The shared NFC-e authorizer: its addresses as the states it serves
        # carry them (it has no consumer addresses of its own).
        secao("NFCe_SVRS_%s" % letra, [wsdl("SVRS")] + chaves(svrs65, "mod65"))

    metodos = [("NfeStatusServico", "NFeStatusServico4", "nfeStatusServicoNF"),
               ("NfeAutorizacao", "NFeAutorizacao4", "nfeAutorizacaoLote"),
               ("NfeRetAutorizacao", "NFeRetAutorizacao4", "nfeRetAutorizacaoLote"),
               ("NfeConsultaProtocolo", "NFeConsultaProtocolo4", "nfeConsultaNF"),
               ("NfeInutilizacao", "NFeInutilizacao4", "nfeInutilizacaoNF"),
               ("CadConsultaCadastro", "CadConsultaCadastro4", "consultaCadastro"),
               ("RecepcaoEvento", "NFeRecepcaoEvento4", "nfeRecepcaoEvento")]
    raiz = "http://www.portalfiscal.inf.br/nfe/wsdl/"
    for nome in ("WSDL_V4", "WSDL_V4_SP"):
        secao(nome, ["%s_4.00=%s%s" % (k, raiz, w) for k, w, _ in metodos])
    for nome in ("SOAP_V4", "SOAP_V4_SP", "SOAP_V4_BA"):
        secao(nome, ["%s_4.00=%s%s/%s" % (k, raiz, w, a) for k, w, a in metodos])
    return "\n".join(out).rstrip("\n") + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--saida", default=str(LISTA))
    p.add_argument("--verificar", action="store_true")
    a = p.parse_args()
    texto = gerar()
    if a.verificar:
        atual = pathlib.Path(a.saida).read_text(encoding="utf-8")
        if atual != texto:
            print("%s difere do que %s gera" % (a.saida, pathlib.Path(__file__).name))
            return 1
        return 0
    pathlib.Path(a.saida).write_text(texto, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
