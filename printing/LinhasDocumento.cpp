/*
 * Turns database rows into the lists of lines that receipts are assembled from. A select is kept
 * in a Registro, whose Linha reads columns by name and passes their text through TextoLiteral; the
 * block builders then align that text and put bold or expanded tags around it. They only return
 * lines and print nothing themselves. Some builders query on their own, such as EnderecoEntrega
 * for cli2 and LinhasNumeroVenda for cupom5, so building a document needs the database as well as
 * the row it was given.
 */
#include "printing/LinhasDocumento.h"

#include "core/HoraDaLoja.h"

#include "core/Database.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/ComprovanteVenda.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

using qvescpos::TextoLiteral;

namespace linhasdoc {

Database& banco() { return dm().dbdados; }

// A default-built Linha has no row set, so the index stays -1 and row_ is never dereferenced. An
// unknown column takes the same path, so a misspelt name prints as blank instead of failing.
QVariant Linha::valor(const char* coluna) const
{
    const int i = rs_ ? rs_->fieldIndex(QString::fromLatin1(coluna)) : -1;
    return i >= 0 ? row_->at(i) : QVariant();
}

QString Linha::texto(const char* coluna) const { return TextoLiteral(valor(coluna).toString()); }

// Takes a date, a date-time or ISO text: 2024-03-05 gives 05/03/2024. NULL or a value that does
// not convert gives an empty text.
QString Linha::data(const char* coluna) const
{
    const QVariant v = valor(coluna);
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString Linha::hora(const char* coluna) const
{
    const QTime t = valor(coluna).toTime();
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// The date is required and the time is optional. Without a valid date the result is empty; without
// a valid time it is the bare date, which skips DataHoraImpressa because there is no full moment
// to hand over.
QString Linha::momento(const char* colunaData, const char* colunaHora) const
{
    const QVariant d = valor(colunaData);
    const QDate dia = d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
    if (!dia.isValid())
        return {};
    const QTime hora = valor(colunaHora).toTime();
    if (!hora.isValid())
        return dia.toString(QStringLiteral("dd/MM/yyyy"));
    return DataHoraImpressa(QDateTime(dia, hora));
}

// The Linha returned by Registro::linha() points into this row set, so the Registro must outlive
// it; calling linha() on a temporary and keeping the result would leave it dangling.
Registro LerRegistro(const QString& sql, const SqlParams& params)
{
    Registro r;
    r.rs = banco().Select(sql, params);
    return r;
}

// The left joins keep the sale when it has no client, seller or observations; those columns then
// read as NULL. The aliases nro, referencia_endereco and telefone are the names
// LinhasEnderecoCliente looks up, and nro also keeps the client's number apart from the sale's own
// numero.
Registro LerVenda(int numero)
{
    return LerRegistro(
        QStringLiteral("select c.numero, c.data, c.hora, c.codigo, c.codigo_func, c.tipo_de_venda, "
                       "c.endereco_entrega, c.produtos, c.desconto, c.arredondamento, c.encargos, c.vl_frete, "
                       "c.total, c.nfce_numero, cl.nome, cl.endereco, cl.numero as nro, cl.complemento, cl.bairro, "
                       "cl.cidade, cl.uf, cl.referencia as referencia_endereco, cl.fone as telefone, cl.cnpj, cl.ie, "
                       "cl.limite_de_credito, u.nome as nome_func, o.obs1_venda, o.obs2_venda, o.obs3_venda, "
                       "o.obs4_venda from cupom c left join cliente cl on cl.codigo=c.codigo "
                       "left join usuarios u on u.codigo=c.codigo_func left join cupom6 o on o.numero=c.numero "
                       "where c.numero=?"),
        {numero});
}

QString Regra(QChar c, int w) { return RepeteCaractere(c, w); }
QString Dinheiro(double v) { return FormataValor(v); }
// For places with their own alignment, where the padding of the 14-character form would take up
// the width.
QString DinheiroAparado(double v) { return FormataValor(v).trimmed(); }
QString QtdeAparada(double v) { return FormataQtde(v).trimmed(); }
QString NumeroCampo(double v)
{
    // Four decimals are always written first, so only zeros after the point can be stripped: 2.5
    // goes through 2.5000 to 2,5, and 10 goes through 10.0000 to 10 with its own zero kept.
    return QString::number(v, 'f', 4).remove(QRegularExpression("\\.?0+$")).replace(u'.', u',');
}

QStringList LinhasEnderecoCliente(const Linha& c, int w)
{
    QStringList out;
    const auto negrito = [&](const QString& t) { out << TagAtivaNegrito() + t + TagDesativaNegrito(); };
    // The number and complement depend on the street: when endereco is empty, neither is printed.
    if (!c.texto("endereco").isEmpty())
        negrito(AlinhaEsquerda(c.texto("endereco") + u' ' + c.texto("nro") + u' ' + c.texto("complemento"), w));
    if (!c.texto("bairro").isEmpty())
        negrito(AlinhaEsquerda(c.texto("bairro"), w));
    if (!c.texto("cidade").isEmpty())
        negrito(AlinhaEsquerda(c.texto("cidade") + u' ' + c.texto("uf"), w));
    if (!c.texto("referencia_endereco").isEmpty())
        negrito(c.texto("referencia_endereco"));
    if (TemAlgarismo(c.texto("telefone")))
        out << AlinhaEsquerda(c.texto("telefone"), w);
    if (!c.texto("cnpj").isEmpty())
        out << QStringLiteral("CNPJ / CPF ") + c.texto("cnpj");
    if (!c.texto("ie").isEmpty())
        out << QStringLiteral("Insc.Estadual / RG ") + c.texto("ie");
    return out;
}

QStringList LinhasNumeroVenda(int numero)
{
    if (!PathSettings(dm().dblocal).get(PathField::imprimir_guia_producao_venda))
        return {QStringLiteral("Nro.......:") + ZerosAEsquerda(numero, 9)};
    // A NULL order prints as 0, since toInt() on a null value gives 0.
    const QVariant ordem =
        banco().SelectValue(QStringLiteral("select ordem_no_turno from cupom5 where numero=?"), {numero});
    return {QStringLiteral("Nro..:") + ZerosAEsquerda(numero, 9), QStringLiteral("Ordem do dia.:") + TagAtivaExpandido()
                                                                      + QString::number(ordem.toInt())
                                                                      + TagDesativaExpandido()};
}

QStringList Observacoes(const Linha& l)
{
    QStringList out;
    for (const char* obs : {"obs1_venda", "obs2_venda", "obs3_venda", "obs4_venda"})
        if (!l.texto(obs).isEmpty())
            out << l.texto(obs);
    return out;
}

QString LinhaOperador()
{
    const EstadoTerminalImpressao terminal = TerminalImpressao::atual();
    // The operator's name does not come through a Linha, so TextoLiteral has to be applied here.
    return QStringLiteral("Operador..:") + QString::number(terminal.operador_codigo) + u' '
           + TextoLiteral(terminal.operador_nome);
}

QStringList EnderecoEntrega(const Linha& venda, int w)
{
    QStringList out;
    if (venda.inteiro("endereco_entrega") <= 0)
        return out;
    const RowSet rs =
        banco().Select(QStringLiteral("select * from cli2 where indice=?"), {venda.inteiro("endereco_entrega")});
    if (rs.rows.empty())
        return out;
    // Points into rs, which must stay alive until the last line is built.
    const Linha e(&rs, &rs.rows.front());
    // Fetched once for the whole block, because each tag call reads the settings again and on
    // model 7 also queries iescpos.
    const QString ea = TagAtivaExpandido(), ed = TagDesativaExpandido();
    out << Regra(u'=', w) << ea + QStringLiteral("ENDERECO DE ENTREGA") + ed << Regra(u'=', w) << Espacos(w);
    // Only NULL drops a line; an empty text still prints its label. The state has no line of its
    // own, so it disappears together with a NULL cidade.
    const auto linha = [&](const char* coluna, const QString& rotulo, const QString& resto = QString()) {
        if (!e.nulo(coluna))
            out << ea + rotulo + e.texto(coluna) + resto + ed;
    };
    linha("endereco", QString());
    linha("numero", QStringLiteral("Numero "));
    linha("complemento", QStringLiteral("Complemento "));
    linha("bairro", QStringLiteral("Bairro :"));
    linha("cidade", QStringLiteral("Cidade :"), u' ' + e.texto("uf"));
    linha("referencia", QStringLiteral("Referencia :"));
    out << Regra(u'-', w);
    return out;
}

QString TipoDeVenda(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("VENDA POR INTERNET");
    case 2: return QStringLiteral("TELE ATENDIMENTO");
    case 3: return QStringLiteral("ENTREGA A DOMICILIO");
    case 4: return QStringLiteral("VENDA FORA DO ESTABELECIMENTO");
    case 5: return QStringLiteral("OUTRA FORMA DE VENDA");
    default: return QString();
    }
}

QStringList LinhasTipoDeVenda(int tipo, int w)
{
    const QString nome = TipoDeVenda(tipo);
    // A type outside 1 to 5 yields no lines at all, so no rule is left without a title above it.
    if (nome.isEmpty())
        return {};
    const int largura = tipo == 1 ? ImpressoraTexto().ColunasFonteExpandida() : LarguraImpressoraExpandida();
    return {TagAtivaExpandido() + CentralizaLinha(nome, largura) + TagDesativaExpandido(), Regra(u'=', w)};
}

QStringList LinhasComplementos(const RowSet& complementos, int regra)
{
    if (complementos.rows.empty())
        return {};
    QStringList out{Regra(u'-', regra)};
    for (const Row& cr : complementos.rows) {
        const Linha c(&complementos, &cr);
        // A complement with a value above zero shares its line with the price, 27 positions for
        // the description and 6 for the value. A zero, negative or NULL value shows no price and
        // gives the description 33.
        if (c.numero("valor") > 0)
            out << QStringLiteral("   - ") + AlinhaEsquerda(c.texto("descricao"), 27) + u' '
                       + AlinhaEsquerda(DinheiroAparado(c.numero("valor")), 6);
        else
            out << QStringLiteral("   - ") + AlinhaEsquerda(c.texto("descricao"), 33);
    }
    out << Regra(u'-', regra);
    return out;
}

} // namespace linhasdoc
