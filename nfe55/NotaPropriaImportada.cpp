/*
 * Takes in an NF-e of the shop that was issued elsewhere: it checks the note's signature and
 * issuer, archives its XML on the server and records it in `nfe` as a document already sent.
 * RecusaDaNotaImportada is a separate step that GravarNotaPropriaImportada does not repeat, so a
 * caller has to run it first and stop on a reason. The note's ID ties the parts together, giving
 * the file name, the stored key and the row to update. Only the header row is written, not items
 * or installments.
 */
#include "nfe55/NotaPropriaImportada.h"

#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/QtModelDate.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/services/AutoriaNFe.h"
#include "fiscal/services/HoraDaNota.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/LeituraNFe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"

#include <string>

namespace {

using leituranfe::Q;

// A date of the note as the note names it (the machine may run in another zone).
QVariant Dia(const qvfiscal::TNFe& nota, qvfiscal::TDateTime hora, const char* tag)
{
    // A date the note does not carry becomes a typed null, not a made-up day.
    if (hora == qvfiscal::DataNaoInformada)
        return QVariant(QMetaType(QMetaType::QDate));
    // The day is cut off only after the conversion: a note issued at 23:30 in UTC-3 would already
    // fall on the next day when read in UTC.
    return FromModelDate(qvfiscal::HoraComoNaNota(&dmfiscal().nfe(), nota, hora, tag)).date();
}

// The note holds the CEP as a number, which loses leading zeros: 1234567 becomes "01234567", and 0
// becomes an empty text.
QString Cep(int cep) { return cep > 0 ? QStringLiteral("%1").arg(cep, 8, 10, QChar(u'0')) : QString(); }

} // namespace

// Returns the reason for refusing the note, or an empty text when it passes.
QString RecusaDaNotaImportada(qvfiscal::NotaFiscal& nota)
{
    const qvfiscal::TAutoriaNFe integridade = qvfiscal::VerificarIntegridadeNFe(dmfiscal().nfe(), nota);
    if (!integridade.autentica())
        return Q(integridade.motivo);
    const QString certificado = SomenteNumeros(Q(dmfiscal().nfe().SSL().DadosCertificadoAssinatura().CNPJ()));
    const QString emitente = SomenteNumeros(Q(nota.NFe().Emit.CNPJCPF));
    // Only the first eight digits are compared, the part of a CNPJ that a company's branches
    // share, so a head office certificate may sign a branch's note: 12345678000195 matches
    // 12345678000276. An issuer with an 11-digit CPF is refused, and so is a certificate that
    // yields fewer than eight digits.
    if (certificado.size() < 8 || emitente.size() != 14 || certificado.left(8) != emitente.left(8))
        return QStringLiteral("a nota não foi assinada com um certificado do CNPJ do emitente");
    return {};
}

ColunasNFe TotaisDaNotaImportada(const qvfiscal::TICMSTot& t)
{
    // Copied as the note declares them, without recomputing, so the row agrees with the signed
    // XML.
    return {{QStringLiteral("Total_ICMSTot_vProd"), t.vProd.toDouble()},
            {QStringLiteral("Total_ICMSTot_vNF"), t.vNF.toDouble()},
            {QStringLiteral("Total_ICMSTot_vBC"), t.vBC.toDouble()},
            {QStringLiteral("Total_ICMSTot_vICMS"), t.vICMS.toDouble()},
            {QStringLiteral("Total_ICMSTot_vBCST"), t.vBCST.toDouble()},
            {QStringLiteral("Total_ICMSTot_vST"), t.vST.toDouble()},
            {QStringLiteral("Total_ICMSTot_vIPI"), t.vIPI.toDouble()},
            {QStringLiteral("Total_ICMSTot_vFrete"), t.vFrete.toDouble()},
            {QStringLiteral("Total_ICMSTot_vOutro"), t.vOutro.toDouble()}};
}

QString ArquivarXMLNFe(const QString& texto, const QString& id)
{
    // The ID is the key preceded by "NFe", so dropping three characters leaves the bare key. An
    // empty result tells the caller that the file could not be written.
    const QString nome = id.mid(3) + QStringLiteral(".xml"); // the access key
    return GravaTextoServidor(texto, PastaXMLNFe(), nome) ? nome : QString();
}

int GravarNotaPropriaImportada(const qvfiscal::TNFe& nota, const QString& texto)
{
    const QString id = Q(nota.infNFe.ID);
    const QString nome = ArquivarXMLNFe(texto, id);
    // The file comes first, so a failed write returns 0 with the tables untouched and no row ever
    // names a file that was not saved.
    if (nome.isEmpty())
        return 0;
    const qvfiscal::TEnderDest& end = nota.Dest.EnderDest;
    const qvfiscal::TEntrega& entrega = nota.Entrega;
    ColunasNFe colunas = {
        {QStringLiteral("cNF"), nota.Ide.cNF},
        {QStringLiteral("natOp"), Q(nota.Ide.natOp)},
        {QStringLiteral("serie"), nota.Ide.serie},
        {QStringLiteral("nNF"), nota.Ide.nNF},
        {QStringLiteral("dEmi"), Dia(nota, nota.Ide.dEmi, "dhEmi")},
        {QStringLiteral("dSaiEnt"), Dia(nota, nota.Ide.dSaiEnt, "dhSaiEnt")},
        {QStringLiteral("cnpj"), SomenteNumeros(Q(nota.Dest.CNPJCPF))},
        {QStringLiteral("nome"), Q(nota.Dest.xNome)},
        {QStringLiteral("ie"), Q(nota.Dest.IE)},
        {QStringLiteral("cep"), Cep(end.CEP)},
        {QStringLiteral("endereco"), Q(end.xLgr)},
        {QStringLiteral("nro"), Q(end.nro)},
        {QStringLiteral("complemento"), Q(end.xCpl)},
        {QStringLiteral("bairro"), Q(end.xBairro)},
        {QStringLiteral("cidade"), Q(end.xMun)},
        {QStringLiteral("uf"), Q(end.UF)},
        {QStringLiteral("telefone"), Q(end.fone)},
        {QStringLiteral("enderecoentrega"), Q(entrega.xLgr)},
        {QStringLiteral("bairroentrega"), Q(entrega.xBairro)},
        {QStringLiteral("cidadeentrega"), Q(entrega.xMun)},
        {QStringLiteral("ufentrega"), Q(entrega.UF)},
        {QStringLiteral("enviada"), true},
        {QStringLiteral("cancelada"), false},
        {QStringLiteral("id"), id},
        {QStringLiteral("chave"), id.mid(3)},
        {QStringLiteral("protocolo"), Q(nota.procNFe.nProt)},
        {QStringLiteral("Arquivo_XML_Enviado"), nome},
    };
    colunas += TotaisDaNotaImportada(nota.Total.ICMSTot);
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // `min` yields null when no row has this ID, so one query both chooses between insert and
    // update and gives the row. Importing the same note again therefore updates its document
    // instead of adding another.
    const QVariant existente = banco.SelectValue(QStringLiteral("select min(numero) from nfe where id=?"), {id});
    int numero = 0;
    if (existente.isNull()) {
        numero = InserirLinhaNFe("nfe", colunas, "numero").toInt();
    } else {
        numero = existente.toInt();
        AtualizarLinhaNFe(numero, colunas);
    }
    tx.commit();
    return numero;
}
