/*
 * Turns a stored label layout into printer commands in etq.txt and sends that file as a raw job.
 * ImprimirEtiqueta loads the layout, its elements and the source rows, then takes one of two
 * paths: LinhasScript builds command lines that EscreverScript writes, or ImprimirPeloDriver sets
 * up a shared LabelPrinter and calls it for each element. Both paths get an element's text from
 * Valor, so lookup, formatting and cutting are the same in each. CriarCamposEtiqueta stands apart:
 * it fills the field catalogue that elements refer to through dado_campo.
 */
#include "printing/Etiquetas.h"

#include "core/Database.h"
#include "core/FieldText.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/Windows1252.h"
#include "core/udm.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/TextoImpressao.h"
#include "platform/labelprinter/LabelPrinter.h"
#include "printing/LinhasDocumento.h"
#include "printing/TextPrinting.h"

#include <QFile>
#include <QSet>

using linhasdoc::Linha;

namespace {

// The script writer, the driver's port and the raw job all take the path from here, so they agree
// on one file.
QString ArquivoEtiqueta() { return ProgramFolder::file(QStringLiteral("etq.txt")); }

// A value without the characters that would end or add a printer command.
QString SemControles(const QString& t)
{
    QString out;
    out.reserve(t.size());
    // "AB\r\nC" becomes "ABC". A CR left inside a value would close its script line early, and a
    // character 2 would begin a new command.
    for (const QChar c : t)
        if (c.unicode() >= 0x20)
            out += c;
    return out;
}

// An integer column; `padrao` when empty or not a number.
int Inteiro(const Linha& l, const char* coluna, int padrao)
{
    // toInt rejects empty text, "abc" and also "2.5", so all of these give `padrao`; a stored 0
    // stays 0.
    bool ok = false;
    const int v = l.valor(coluna).toString().trimmed().toInt(&ok);
    return ok ? v : padrao;
}

QString Z(int v, int n) { return ZerosAEsquerda(v, n); }

// The data sources' rows, read once per label.
struct Fontes {
    RowSet produto, cliente, sistema, promocao;
    // Source 0 is literal text and is handled in Valor before this is called. A number outside 1
    // to 4 gives null, which Valor prints as empty. The pointer refers into this object and must
    // not outlive it.
    const RowSet* da(int fonte) const
    {
        switch (fonte) {
        case 1: return &produto;
        case 2: return &cliente;
        case 3: return &sistema;
        case 4: return &promocao;
        default: return nullptr;
        }
    }
};

Fontes LerFontes(const FontesEtiqueta& f)
{
    // A source whose key was not given keeps an empty RowSet, so elements bound to it print empty
    // instead of failing.
    Database& banco = dm().dbdados;
    Fontes out;
    if (f.produto)
        out.produto = banco.Select(QStringLiteral("select * from produtos where codigo=?"), {*f.produto});
    if (f.cliente)
        out.cliente = banco.Select(QStringLiteral("select * from cliente where codigo=?"), {*f.cliente});
    out.sistema = banco.Select(QStringLiteral("select * from sistema"));
    // The left join keeps the promotion row even when its product no longer exists; the product
    // columns are then null and print empty.
    if (f.promocao)
        out.promocao = banco.Select(
            QStringLiteral("select prod7.*, produtos.descricao, produtos.un, produtos.ref, produtos.barra, "
                           "produtos.marca, produtos.custo, produtos.venda, produtos.qtde from prod7 left join "
                           "produtos on produtos.codigo=prod7.codigo where prod7.numero=?"),
            {*f.promocao});
    return out;
}

// The value text of an element (steps 3 and 4): a missing source row, catalogue
// row or column prints as empty.
QString Valor(const Linha& e, const Fontes& fontes)
{
    const int fonte = Inteiro(e, "dado_fonte", 0);
    QVariant v;
    FieldType tipoCampo = FieldType::Unknown;
    int formato = 0;
    // `formato` stays 0 for a literal, so a mask on the element has effect only on values read
    // from a source row.
    if (fonte == 0) {
        v = e.valor("dado_literal");
    } else if (const RowSet* rs = fontes.da(fonte); rs && !rs->rows.empty() && !e.nulo("dado")) {
        formato = Inteiro(e, "DataType", 0);
        // `dado` holds a column name. A negative index means the row has no such column; `v` then
        // stays null and the text ends up empty.
        const int i = rs->fieldIndex(e.valor("dado").toString());
        if (i >= 0) {
            v = rs->rows.front().at(i);
            tipoCampo = rs->fields[i].type;
        }
    }
    QString texto;
    if (!v.isNull()) {
        const std::string mascara = e.valor("dado_mascara").toString().toStdString();
        // DataType picks the formatting. Catalogue entry 8 (`venda`, type 1) goes through
        // TextoValorBr with the element's mask, while entry 14 (`nome`, type 0) falls to the
        // default and is converted by its column type.
        switch (formato) {
        case 1:
        case 2: texto = QString::fromStdString(qvfiscal::TextoValorBr(v.toDouble(), mascara)); break;
        case 3: texto = v.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
        case 4:
        case 5:
        case 6: {
            // ToModelDate needs a complete date and time. A bare date gets midnight; a bare time,
            // which QVariant does not convert to QDateTime, gets the day 30/12/1899.
            QDateTime momento = v.toDateTime();
            if (v.typeId() == QMetaType::QDate)
                momento = QDateTime(v.toDate(), QTime(0, 0));
            else if (v.typeId() == QMetaType::QTime)
                momento = QDateTime(QDate(1899, 12, 30), v.toTime());
            // The element's own mask wins; this default counts only when the mask is empty.
            const std::string padrao = formato == 4 ? "DD/MM/YYYY" : formato == 5 ? "hh:nn:ss" : "DD/MM/YYYY hh:nn:ss";
            texto = QString::fromStdString(
                qvfiscal::TextoDataHoraBr(ToModelDate(momento), mascara.empty() ? padrao : mascara));
            break;
        }
        default: texto = FieldValueToText(v, tipoCampo); break;
        }
    }
    // Control characters go before the cut, so they take up no positions in it.
    texto = SemControles(texto);
    // Only text elements are cut; bar codes and QR codes keep the whole value.
    if (Inteiro(e, "operacao", 0) == 0) {
        const int p = Inteiro(e, "dado_pinicio", 1), f = Inteiro(e, "dado_pfim", 1);
        // Takes f - p characters from the 1-based position p. The added spaces let a short value
        // fill its width: "ABC" with 1 and 5 gives "ABC" plus one space. When p is not below f, as
        // with the defaults 1 and 1, the text stays whole.
        if (p < f)
            texto = (texto + QString(f, u' ')).mid(p - 1, f - p);
    }
    return texto;
}

// Script mode: the lines of the file, each followed by CR LF when written.
QStringList LinhasScript(const Linha& layout, const RowSet& elementos, const Fontes& fontes, int copias)
{
    const QString stx(QChar(2)), cr(QChar(13));
    QStringList out{stx + QStringLiteral("L") + cr};
    // Units 0 and 3 write the `m` command, 1 and 2 the `n` command. An empty unit becomes -1 here,
    // so neither is written.
    const int unidade = Inteiro(layout, "ETQ_Unidade", -1);
    if (unidade == 0 || unidade == 3)
        out << stx + QStringLiteral("m") + cr;
    else if (unidade == 1 || unidade == 2)
        out << stx + QStringLiteral("n") + cr;
    out << QStringLiteral("H") + layout.valor("ETQ_Temperatura").toString() << QStringLiteral("D11");
    // Layout offsets added to every element's position: ETQ_PY 10 with Vertical 25 gives "0035".
    const int px = Inteiro(layout, "ETQ_PX", 0), py = Inteiro(layout, "ETQ_PY", 0);
    for (const Row& row : elementos.rows) {
        const Linha e(&elementos, &row);
        const QString v = Z(py + Inteiro(e, "Vertical", 0), 4), h = Z(px + Inteiro(e, "Horizontal", 0), 4);
        // Orientacao is stored from 0 but the script counts from 1.
        const QString rot = QString::number(Inteiro(e, "Orientacao", 0) + 1);
        switch (Inteiro(e, "operacao", 0)) {
        case 0:
            // Fields are found by position, hence the zero padding. Orientacao 0, fonte 2,
            // multipliers 1 and 1, SubFonte 0, row 35, column 10 and the value "CAFE" give
            // "121100000350010CAFE".
            out << rot + SemControles(e.valor("fonte").toString()) + QString::number(Inteiro(e, "MultiplicadorH", 1))
                       + QString::number(Inteiro(e, "MultiplicadorV", 1)) + Z(Inteiro(e, "SubFonte", 0), 3) + v + h
                       + Valor(e, fontes) + cr;
            break;
        case 1:
            // Same order as a text line, with the bar-code letter in the font's place, the two bar
            // widths in place of the multipliers and the bar height in place of the subfont.
            out << rot + LetraCodigoBarrasEtiqueta(e.valor("TipoBarras").toString())
                       + QString::number(Inteiro(e, "LarguraBarraLarga", 5))
                       + QString::number(Inteiro(e, "LarguraBarraFina", 5)) + Z(Inteiro(e, "AlturaCodBarras", 90), 3)
                       + v + h + Valor(e, fontes) + cr;
            break;
        case 2:
            // After the position come `B`, width and height in four digits, then horizontal and
            // vertical thickness in three: 200 by 100 with thickness 3 ends in "B02000100003003".
            out << QStringLiteral("1X11000") + v + h + u'B' + Z(Inteiro(e, "Largura", 10), 4)
                       + Z(Inteiro(e, "Altura", 10), 4) + Z(Inteiro(e, "EspessuraHorizontal", 3), 3)
                       + Z(Inteiro(e, "EspessuraVertical", 3), 3) + cr;
            break;
        case 3:
            out << QStringLiteral("1X11000") + v + h + u'L' + Z(Inteiro(e, "Largura", 10), 4)
                       + Z(Inteiro(e, "EspessuraHorizontal", 3), 3) + cr;
            break;
        default: break; // a QR code has no script line
        }
    }
    // The number of copies is part of the job, "Q0003" for three, so the element lines are written
    // once whatever `copias` is.
    out << stx + QStringLiteral("j") + cr << QStringLiteral("Q") + Z(copias, 4) + cr << QStringLiteral("E") + cr
        << stx + QStringLiteral("f220") + cr << stx + QStringLiteral("Q") + cr;
    return out;
}

void EscreverScript(const QStringList& linhas)
{
    QFile f(ArquivoEtiqueta());
    // Append mode also creates a missing file. A failure here throws before anything has been sent
    // to the printer.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw qvfiscal::EQvException("Não foi possível gravar " + ArquivoEtiqueta().toStdString());
    // Windows-1252 gives an accented letter such as ç one byte, where UTF-8 would write two.
    for (const QString& l : linhas)
        f.write(encodeWindows1252(l) + "\r\n");
}

void ImprimirPeloDriver(const Linha& layout, const RowSet& elementos, const Fontes& fontes, int copias)
{
    // The object outlives the call, so every property set below is written again for each label,
    // after Desativar has closed any earlier session. Two calls must not run at the same time.
    static qvlabel::LabelPrinter etiquetadora;
    qvlabel::LabelPrinter& d = etiquetadora;
    d.Desativar();
    // The port is the command file, not a device; ImprimirEtiqueta sends the file once the driver
    // is done.
    d.Porta = ArquivoEtiqueta();
    d.LimparMemoria = true;
    d.Velocidade = Inteiro(layout, "ETQ_Velocidade", -1);
    d.PaginaDeCodigo = Inteiro(layout, "ETQ_PaginaDeCodigo", 0);
    d.Avanco = Inteiro(layout, "ETQ_Avanco", 0);
    // The boolean becomes 1 or 2, never 0; false gives 2.
    d.BackFeed = layout.valor("ETQ_BackFeed").toBool() ? 1 : 2;
    d.DPI = Inteiro(layout, "ETQ_DPI", 0);
    d.MargemEsquerda = Inteiro(layout, "ETQ_MargemEsquerda", 0);
    d.Modelo = Inteiro(layout, "ETQ_Modelo", 0);
    d.Origem = Inteiro(layout, "ETQ_Origem", 0);
    d.Temperatura = Inteiro(layout, "ETQ_Temperatura", 0);
    d.Unidade = Inteiro(layout, "ETQ_Unidade", 0);
    try {
        // The element calls belong between IniciarEtiqueta and FinalizarEtiqueta; Imprimir follows
        // with the copies, and Desativar comes last.
        d.Ativar();
        d.IniciarEtiqueta();
        const int px = Inteiro(layout, "ETQ_PX", 0), py = Inteiro(layout, "ETQ_PY", 0);
        for (const Row& row : elementos.rows) {
            const Linha e(&elementos, &row);
            const int v = py + Inteiro(e, "Vertical", 0), h = px + Inteiro(e, "Horizontal", 0);
            switch (Inteiro(e, "operacao", 0)) {
            case 0: {
                // Empty columns have other defaults here than in script mode: multipliers and bar
                // widths are 0 here, but 1 and 5 there.
                const int rot = Inteiro(e, "Orientacao", 0), mh = Inteiro(e, "MultiplicadorH", 0);
                const int mv = Inteiro(e, "MultiplicadorV", 0), sub = Inteiro(e, "SubFonte", 0);
                const bool reverso = e.valor("ImprimirReverso").toBool();
                // ZPL II receives the font as text, so a letter gets through. The other languages
                // take a number, and a font that is not one becomes 1.
                if (d.Modelo == static_cast<int>(qvlabel::Linguagem::ZPLII))
                    d.ImprimirTexto(rot, e.valor("fonte").toString(), mh, mv, v, h, Valor(e, fontes), sub, reverso);
                else
                    d.ImprimirTexto(rot, Inteiro(e, "fonte", 1), mh, mv, v, h, Valor(e, fontes), sub, reverso);
                break;
            }
            case 1:
                d.ImprimirBarras(Inteiro(e, "Orientacao", 0), Inteiro(e, "TipoBarras", 0),
                                 Inteiro(e, "LarguraBarraLarga", 0), Inteiro(e, "LarguraBarraFina", 0), v, h,
                                 Valor(e, fontes), Inteiro(e, "AlturaCodBarras", 90), Inteiro(e, "ExibeCodigo", 0));
                break;
            case 2:
                // Vertical thickness is passed before horizontal here; the script line writes them
                // the other way round.
                d.ImprimirCaixa(v, h, Inteiro(e, "Largura", 0), Inteiro(e, "Altura", 0),
                                Inteiro(e, "EspessuraVertical", 0), Inteiro(e, "EspessuraHorizontal", 0), 0);
                break;
            case 3: d.ImprimirLinha(v, h, Inteiro(e, "Largura", 0), Inteiro(e, "EspessuraHorizontal", 0)); break;
            case 4:
                d.ImprimirQRCode(v, h, Valor(e, fontes), Inteiro(e, "LarguraModulo", 1), Inteiro(e, "ErrorLevel", 1),
                                 Inteiro(e, "Tipo", 1));
                break;
            default: break;
            }
        }
        d.FinalizarEtiqueta(1, 0);
        d.Imprimir(copias, d.Avanco);
        d.Desativar();
    } catch (const qvlabel::ErroEtiquetadora& erro) {
        // The session is closed on failure too. The driver's error then leaves as EQvException,
        // the type the header promises; any command file left behind is removed at the start of
        // the next call.
        d.Desativar();
        throw qvfiscal::EQvException(erro.mensagem.toStdString());
    }
}

// One `etiq2` row. `codigo` is the key that `etiq1.dado_campo` stores, so changing a code here
// would point saved layouts at another field. `fonte` is the number Fontes::da takes, and `tipo`
// is the DataType that Valor switches on.
struct CampoCatalogo {
    int codigo;
    int fonte;
    // Holds accented UTF-8 text, while `dado` is a plain ASCII column name; hence the two
    // different conversions on insert.
    const char* descricao;
    const char* dado;
    int tipo;
};

// clang-format off
const CampoCatalogo kCatalogo[] = {
    {1, 1, "Referência", "ref", 0}, {2, 1, "Descrição", "descricao", 0}, {3, 1, "UN", "un", 0},
    {4, 1, "Marca / Fábricante", "marca", 0}, {5, 1, "Cód.Barras", "barra", 0}, {6, 1, "NCM", "ncm", 0},
    {7, 1, "Custo R$", "custo", 1}, {8, 1, "Valor de venda R$", "venda", 1}, {9, 1, "Estoque", "qtde", 1},
    {10, 1, "Grupo", "linha", 0}, {11, 1, "Código da Balança", "codigo_balanca", 2},
    {12, 2, "Código", "codigo", 2}, {13, 2, "ID Barras", "id", 0}, {14, 2, "Nome do Cliente", "nome", 0},
    {15, 2, "Endereço", "endereco", 0}, {16, 2, "Número do endereço", "numero", 0},
    {17, 2, "Complemento", "complemento", 0}, {18, 2, "Bairro", "bairro", 0}, {19, 2, "CEP", "cep", 0},
    {20, 2, "Cidade", "cidade", 0}, {21, 2, "UF", "uf", 0}, {22, 2, "Telefone", "fone", 0},
    {23, 2, "Email", "email", 0}, {24, 2, "Email p/XML NFe", "email_nfe", 0}, {25, 2, "CNPJ / CPF", "cnpj", 0},
    {26, 2, "Insc.Estadual / RG", "ie", 0}, {27, 2, "Referência Endereço", "referencia", 0},
    {28, 2, "Nome Fantasia", "fantasia", 0}, {29, 2, "Dt.Cadastro", "datacadastro", 4},
    {30, 2, "Limite de Crédito R$", "limite_de_credito", 1}, {31, 2, "Taxa entrega R$", "vl_frete", 1},
    {32, 2, "Dia p/Fechar conta", "dia_limite_compra", 2}, {33, 2, "Dia p/Vencimento", "dia_vencimento_compra", 2},
    {34, 3, "Nome Fantasia", "fantasia", 0}, {35, 3, "Razão Social", "razao", 0}, {36, 3, "CNPJ", "cnpj", 0},
    {37, 3, "Insc. Estadual", "ie", 0}, {38, 3, "Endereço", "endereco", 0}, {39, 3, "Numero Endereço", "nro", 0},
    {40, 3, "Complemento", "complemento", 0}, {41, 3, "Bairro", "bairro", 0}, {42, 3, "Cidade", "cidade", 0},
    {43, 3, "UF", "uf", 0}, {44, 3, "CEP", "cep", 0}, {45, 3, "Telefone", "telefone", 0},
    {46, 3, "Email", "email", 0}, {47, 3, "CNPJ Aut.XML", "autXML_CNPJCPF", 0},
};
// clang-format on

} // namespace

QString LetraCodigoBarrasEtiqueta(const QString& tipoBarras)
{
    // The comparison is on text, not on the number: " 5 " matches after trimming, "05" does not.
    const QString t = tipoBarras.trimmed();
    if (t == u"0")
        return QStringLiteral("F");
    if (t == u"4")
        return QStringLiteral("E");
    if (t == u"5")
        return QStringLiteral("A");
    return {};
}

void ImprimirEtiqueta(int layout, const FontesEtiqueta& fontesEtiqueta, int copias)
{
    // A file left by a print that failed midway would otherwise go out ahead of this label,
    // because the script is appended.
    QFile::remove(ArquivoEtiqueta());
    Database& banco = dm().dbdados;
    const linhasdoc::Registro etiqueta =
        linhasdoc::LerRegistro(QStringLiteral("select * from etiquetas where codigo=?"), {layout});
    if (!etiqueta.existe())
        return;
    // The left join keeps elements without a catalogue field, such as boxes, lines and literals.
    // The elements are drawn in qv_id order.
    const RowSet elementos =
        banco.Select(QStringLiteral("select etiq1.*, etiq2.dado, etiq2.DataType from etiq1 left join etiq2 on "
                                    "etiq2.codigo=etiq1.dado_campo where etiq1.numero=? order by etiq1.qv_id"),
                     {layout});
    const Fontes fontes = LerFontes(fontesEtiqueta);
    const Linha l = etiqueta.linha();
    if (l.valor("ETQ_Impressao_por_Script").toBool())
        EscreverScript(LinhasScript(l, elementos, fontes, copias));
    else
        ImprimirPeloDriver(l, elementos, fontes, copias);
    // The file is there only if the chosen path wrote it; without the check a missing file would
    // be sent.
    if (QFile::exists(ArquivoEtiqueta())) {
        ImprimirArquivoRawEtiqueta(ArquivoEtiqueta(), true);
        QFile::remove(ArquivoEtiqueta());
    }
}

void CriarCamposEtiqueta()
{
    Database& banco = dm().dbdados;
    QSet<int> presentes;
    // Only the code is compared, so a row whose description or type was edited still counts as
    // present.
    for (const Row& r : banco.Select(QStringLiteral("select codigo from etiq2")).rows)
        presentes.insert(r.at(0).toInt());
    bool falta = false;
    for (const CampoCatalogo& c : kCatalogo)
        falta = falta || !presentes.contains(c.codigo);
    // With nothing missing, no transaction is opened.
    if (!falta)
        return;
    Transaction t(banco);
    for (const CampoCatalogo& c : kCatalogo)
        if (!presentes.contains(c.codigo))
            banco.Exec(QStringLiteral("insert into etiq2 (codigo, dado_fonte, descricao, dado, DataType) values "
                                      "(?, ?, ?, ?, ?)"),
                       {c.codigo, c.fonte, QString::fromUtf8(c.descricao), QString::fromLatin1(c.dado), c.tipo});
    // Reached only when every insert succeeded.
    t.commit();
}
