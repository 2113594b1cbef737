#pragma once
// An authorised NF-e of a shop for the DANFE and event print-out tests:
// three items of 11,00 by default, a recipient whose address number is "0",
// a protocol; events about it; and where the tests keep their PDFs for the screenshots.
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/services/EventoClass.h"
#include "platform/report/PageModel.h"

#include <QFile>
#include <QString>

#include <string>

namespace qvtest {

// The first item of that name on a laid-out page, and its text.
inline const qvreport::PageItem* Achar(const qvreport::Page& p, const QString& nome)
{
    const auto achados = p.find(nome);
    return achados.empty() ? nullptr : achados.front();
}

inline QString TextoDe(const qvreport::Page& p, const QString& nome)
{
    const qvreport::PageItem* i = Achar(p, nome);
    return i ? i->text() : QString();
}

inline const std::string kChaveDANFe = "35250311222333000181550010000010011271828180";

inline void NotaDeTeste(qvfiscal::TNFe& n, int itens = 3)
{
    using namespace qvfiscal;
    n.infNFe.ID = "NFe" + kChaveDANFe;
    n.infNFe.Versao = 4.0;
    n.Ide.serie = 1;
    n.Ide.nNF = 1001;
    n.Ide.natOp = "VENDA DE MERCADORIA";
    n.Ide.dEmi = EncodeDate(2025, 3, 10) + EncodeTime(9, 59, 0);
    n.Ide.dSaiEnt = EncodeDate(2025, 3, 11) + EncodeTime(8, 30, 0);
    n.Ide.tpNF = tnSaida;
    n.Ide.tpEmis = teNormal;
    n.Ide.tpAmb = taProducao;
    n.Ide.cUF = 35;
    n.Emit.CNPJCPF = "11222333000181";
    n.Emit.xNome = "MERCEARIA MODELO LTDA";
    n.Emit.IE = "110042490114";
    n.Emit.CRT = crtRegimeNormal;
    n.Emit.EnderEmit.xLgr = "Rua Um";
    n.Emit.EnderEmit.nro = "100";
    n.Emit.EnderEmit.xBairro = "Centro";
    n.Emit.EnderEmit.cMun = 3550308;
    n.Emit.EnderEmit.xMun = "Sao Paulo";
    n.Emit.EnderEmit.UF = "SP";
    n.Emit.EnderEmit.CEP = 1001000;
    n.Emit.EnderEmit.fone = "1133334444";
    n.Dest.CNPJCPF = "11144477735";
    n.Dest.xNome = "MARIA DA SILVA";
    n.Dest.EnderDest.xLgr = "Rua Dois";
    n.Dest.EnderDest.nro = "0";
    n.Dest.EnderDest.xBairro = "Jardins";
    n.Dest.EnderDest.cMun = 3550308;
    n.Dest.EnderDest.xMun = "Sao Paulo";
    n.Dest.EnderDest.UF = "SP";
    n.Dest.EnderDest.CEP = 1310000;
    for (int i = 0; i < itens; ++i) {
        auto& det = n.Det.New();
        det.Prod.cProd = std::to_string(1000 + i);
        det.Prod.xProd = "PRODUTO DE TESTE NUMERO " + std::to_string(i + 1);
        det.Prod.NCM = "19053100";
        det.Prod.CFOP = "5102";
        det.Prod.uCom = det.Prod.uTrib = "UN";
        det.Prod.qCom = det.Prod.qTrib = Currency::fromDouble(2);
        det.Prod.vUnCom = det.Prod.vUnTrib = 5.5;
        det.Prod.vProd = Currency::fromDouble(11);
        det.Imposto.ICMS.CST = cst00;
        det.Imposto.ICMS.vBC = Currency::fromDouble(11);
        det.Imposto.ICMS.pICMS = Currency::fromDouble(18);
        det.Imposto.ICMS.vICMS = Currency::fromDouble(1.98);
    }
    n.Total.ICMSTot.vProd = Currency::fromDouble(11 * itens);
    n.Total.ICMSTot.vNF = Currency::fromDouble(11 * itens);
    n.Transp.modFrete = mfSemFrete;
    n.procNFe.cStat = 100;
    n.procNFe.nProt = "135250000012345";
    n.procNFe.dhRecbto = EncodeDate(2025, 3, 10) + EncodeTime(10, 0, 5);
}

// An event of the type about the note of key `chave`, answered by the
// authority (135, protocol and registration time).
inline qvfiscal::TInfEventoCollectionItem EventoDeTeste(qvfiscal::TQvTipoEvento tipo,
                                                        const std::string& chave = kChaveDANFe)
{
    using namespace qvfiscal;
    TInfEventoCollectionItem ev;
    TInfEvento& i = ev.InfEvento;
    i.id = "ID" + TipoEventoParaTexto(tipo) + chave + "01";
    i.tpAmb = taProducao;
    i.CNPJ = "11222333000181";
    i.chNFe = chave;
    i.SetcOrgao(35);
    i.dhEvento = EncodeDate(2025, 3, 12) + EncodeTime(14, 30, 0);
    i.tpEvento = tipo;
    i.nSeqEvento = 1;
    i.versaoEvento = "1.00";
    i.detEvento.xJust = "Venda cancelada a pedido do cliente";
    i.detEvento.xCondUso = CondicaoDeUsoCCe;
    i.detEvento.xCorrecao = "Onde se le rua um leia-se rua dois";
    i.detEvento.nProt = "135250000012345";
    ev.RetInfEvento.cStat = 135;
    ev.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
    ev.RetInfEvento.nProt = "135250000099999";
    ev.RetInfEvento.dhRegEvento = EncodeDate(2025, 3, 12) + EncodeTime(14, 30, 5);
    return ev;
}

// With QV_DANFE_PDF_DIR set the file is also kept there under `nome` (for
// the screenshots of the layouts).
inline void GuardarPdf(const QString& arquivo, const QString& nome)
{
    const QByteArray guardar = qgetenv("QV_DANFE_PDF_DIR");
    if (guardar.isEmpty())
        return;
    QFile::remove(QString::fromLocal8Bit(guardar) + QLatin1Char('/') + nome);
    QFile::copy(arquivo, QString::fromLocal8Bit(guardar) + QLatin1Char('/') + nome);
}

} // namespace qvtest
