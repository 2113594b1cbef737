/*
 * Reads the XML of a supplier's NF-e into a plain purchase record and describes that record as
 * text. LerCompraNFe loads the note, turns down what is not a single purchase note, has its
 * authorship checked and only then copies supplier, items and instalments. A note that could not
 * be verified is still copied in full before it is marked, so DescreveCompraNFe can show its data;
 * the other refusals return early with little more than the text and the reason.
 */
#include "products/CompraNFe.h"

#include "core/AbntRounding.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/TextRoutines.h"
#include "fiscal/services/AutoriaNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"

#include <cmath>

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Zero stands for a date not filled in and becomes a null date, which prints as empty text.
QDate dia(qvfiscal::TDateTime t) { return t == 0 ? QDate() : FromModelDate(t).date(); }

// Works on its own copy and returns it, so whatever was read before the refusal goes along with
// the reason.
CompraNFe recusa(CompraNFe c, RecusaCompraNFe r, const char* motivo)
{
    c.recusa = r;
    c.motivo = QString::fromUtf8(motivo);
    return c;
}

} // namespace

double CustoUnitarioCompra(double vProd, double vFrete, double vSeg, double vICMSST, double vIPI, double vOutro,
                           double vDesc, double qCom)
{
    // For example, 100 of goods + 10 freight + 5 IPI - 3 discount = 112; over 12 units that is
    // 9.333. With a quantity of zero or less the whole total is the cost, which avoids the
    // division.
    const double total = vProd + vFrete + vSeg + vICMSST + vIPI + vOutro - vDesc;
    return ArredondaABNT(qCom > 0 ? total / qCom : total, 3);
}

CompraNFe LerCompraNFe(qvfiscal::TQvNFe& nfe, const std::string& texto)
{
    CompraNFe c;
    // Empties the caller's component first: notes left from an earlier load would otherwise count
    // in the checks below. Anything the caller had loaded there is lost.
    nfe.NotasFiscais().Clear();
    nfe.EventoNFe().Evento.Clear();
    c.xml = texto;
    if (!nfe.NotasFiscais().LoadFromString(texto) || nfe.NotasFiscais().Count() == 0)
        return recusa(c, RecusaCompraNFe::NaoENota, "o arquivo não contém uma NF-e");
    // The file is archived as it came: it must be the one note checked.
    if (nfe.NotasFiscais().Count() > 1)
        return recusa(c, RecusaCompraNFe::NaoAutorizada, "o arquivo contém mais de uma NF-e");
    qvfiscal::NotaFiscal& nota = nfe.NotasFiscais().Items(0);
    const qvfiscal::TNFe& n = nota.NFe();
    c.chave = Q(n.procNFe.chNFe).trimmed();
    // A consumer's note is a sale to a person, never a shop's purchase.
    if (n.Ide.modelo == 65)
        return recusa(c, RecusaCompraNFe::NaoECompra, "uma NFC-e (modelo 65) não é nota de compra");
    const qvfiscal::TAutoriaNFe autoria = qvfiscal::VerificarAutoriaNFe(nfe, nota);
    // Only a definite refusal stops here. NaoVerificada is handled at the end, after the data has
    // been copied.
    if (autoria.situacao == qvfiscal::TSituacaoAutoria::Recusada)
        return recusa(c, RecusaCompraNFe::NaoAutorizada, autoria.motivo.c_str());

    c.emissao = dia(n.Ide.dEmi);
    c.documento = QString::number(n.Ide.nNF);
    c.destinatario = Q(n.Dest.CNPJCPF);
    c.vNF = n.Total.ICMSTot.vNF.toDouble();
    FornecedorCompraNFe& f = c.fornecedor;
    const auto& e = n.Emit.EnderEmit;
    f.cnpj = Q(n.Emit.CNPJCPF);
    f.nome = RemoveAcentos(Q(n.Emit.xNome));
    f.fantasia = RemoveAcentos(Q(n.Emit.xFant));
    f.ie = Q(n.Emit.IE);
    f.endereco = RemoveAcentos(Q(e.xLgr));
    f.numero = Q(e.nro);
    f.complemento = Q(e.xCpl);
    f.bairro = RemoveAcentos(Q(e.xBairro));
    // Zero means no CEP and gives an empty text, not "0".
    f.cep = e.CEP == 0 ? QString() : QString::number(e.CEP);
    f.cidade = RemoveAcentos(Q(e.xMun));
    f.uf = Q(e.UF);
    f.fone = Q(e.fone);

    for (int i = 0; i < n.Det.Count(); ++i) {
        const auto& d = n.Det[i];
        const auto& p = d.Prod;
        ItemCompraNFe it;
        it.nItem = p.nItem;
        it.cProd = RemoveAcentos(Q(p.cProd));
        it.xProd = RemoveAcentos(Q(p.xProd));
        it.NCM = Q(p.NCM);
        it.CEST = Q(p.CEST);
        it.CFOP = Q(p.CFOP);
        it.cEAN = Q(p.cEAN);
        it.cEANTrib = Q(p.cEANTrib);
        it.uCom = Q(p.uCom);
        it.uTrib = Q(p.uTrib);
        it.qCom = p.qCom.toDouble();
        it.vUnCom = p.vUnCom;
        it.vProd = p.vProd.toDouble();
        it.vFrete = p.vFrete.toDouble();
        it.vSeg = p.vSeg.toDouble();
        it.vDesc = p.vDesc.toDouble();
        it.vOutro = p.vOutro.toDouble();
        it.vICMSST = d.Imposto.ICMS.vICMSST.toDouble();
        it.vBCSTRet = d.Imposto.ICMS.vBCSTRet.toDouble();
        it.vICMSSTRet = d.Imposto.ICMS.vICMSSTRet.toDouble();
        it.pST = d.Imposto.ICMS.pST.toDouble();
        it.vIPI = d.Imposto.IPI.vIPI.toDouble();
        // Uses the amounts just copied, so it must come after them.
        it.custo = CustoUnitarioCompra(it.vProd, it.vFrete, it.vSeg, it.vICMSST, it.vIPI, it.vOutro, it.vDesc, it.qCom);
        c.itens.push_back(it);
    }
    for (int i = 0; i < n.Cobr.Dup.Count(); ++i) {
        const auto& d = n.Cobr.Dup[i];
        c.parcelas.push_back({Q(d.nDup), dia(d.dVenc), d.vDup.toDouble()});
    }
    double parcelas = 0;
    for (const ParcelaCompraNFe& p : c.parcelas)
        parcelas += p.vDup;
    // Compared in whole cents, because sums of doubles can differ in the last bits: 33.33 + 33.33
    // + 33.34 against 100.00 gives 10000 on both sides. A difference only sets a notice and does
    // not refuse the note; without instalments nothing is compared.
    if (!c.parcelas.empty() && std::llround(parcelas * 100) != std::llround(c.vNF * 100))
        c.aviso = QStringLiteral("As parcelas da nota somam R$ %1 e o total da nota é R$ %2.")
                      .arg(FormataValor(parcelas).trimmed(), FormataValor(c.vNF).trimmed());
    if (autoria.situacao == qvfiscal::TSituacaoAutoria::NaoVerificada)
        return recusa(c, RecusaCompraNFe::NaoVerificada, autoria.motivo.c_str());
    c.recusa = RecusaCompraNFe::Nenhuma;
    return c;
}

QString DescreveCompraNFe(const CompraNFe& c)
{
    // An unverified note passes this test and is described in full, with its reason on the first
    // line.
    if (!c.aceita() && c.recusa != RecusaCompraNFe::NaoVerificada)
        return QStringLiteral("Recusada: %1\n").arg(c.motivo);
    const auto v = [](double x, int casas) { return QString::number(x, 'f', casas); };
    const FornecedorCompraNFe& f = c.fornecedor;
    QString s;
    if (!c.aceita())
        s += QStringLiteral("Não verificada: %1\n").arg(c.motivo);
    if (!c.aviso.isEmpty())
        s += QStringLiteral("Aviso: %1\n").arg(c.aviso);
    s += QStringLiteral("fornecedor|%1|%2|%3|%4, %5 %6|%7|%8|%9/%10|%11|IE %12\n")
             .arg(f.cnpj, f.nome, f.fantasia, f.endereco, f.numero, f.complemento, f.bairro, f.cep, f.cidade, f.uf,
                  f.fone, f.ie);
    // %1 appears twice, so the key also names the XML file.
    s += QStringLiteral("compra|chave %1|emissao %2|documento %3|vNF %4|destinatario %5|arquivo %1.xml\n")
             .arg(c.chave, c.emissao.toString(Qt::ISODate), c.documento, v(c.vNF, 2), c.destinatario);
    for (const ItemCompraNFe& i : c.itens)
        s += QStringLiteral("item %1|%2|%3|%4 %5|custo %6|barra %7|ncm %8|cest %9|cfop %10\n")
                 .arg(QString::number(i.nItem), i.cProd, i.xProd, v(i.qCom, 4), i.uTrib, v(i.custo, 3), i.cEANTrib,
                      i.NCM, i.CEST)
                 .arg(i.CFOP);
    for (const ParcelaCompraNFe& p : c.parcelas)
        s += QStringLiteral("parcela %1|%2|%3\n").arg(p.nDup, p.dVenc.toString(Qt::ISODate), v(p.vDup, 2));
    return s;
}
