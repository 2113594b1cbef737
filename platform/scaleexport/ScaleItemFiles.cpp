#include "platform/scaleexport/ScaleItemFiles.h"

#include <QLocale>

#include <cmath>

namespace {

// Which layout each model writes. The makers publish the files, not which
// of the management programs' versions the list's three Toledo entries and
// three Urano entries mean; this is the reading kept until a shop shows
// otherwise: "Toledo" is the classic TXITENS.TXT, "Toledo MGV5" and "Toledo
// MGV6" the ITENSMGV.TXT that MGV6 and MGV7 read (the fixed part and the
// tail), "ToledoMGV5 v.1" the ITENSMGV.TXT fixed part alone (the older
// versions of the file end there), "Urano" the PRODUTOS.TXT of Urano's
// management program. UranoS, Urano URF32 and Ramuza have no published
// layout.
constexpr struct {
    ModeloCargaBalanca modelo;
    LeiauteBalanca leiaute;
} kLeiautes[] = {
    {ModeloCargaBalanca::modFilizola, LeiauteBalanca::FilizolaCadtxt},
    {ModeloCargaBalanca::modToledo, LeiauteBalanca::ToledoTxitens},
    {ModeloCargaBalanca::modUrano, LeiauteBalanca::UranoProdutos},
    {ModeloCargaBalanca::modUranoS, LeiauteBalanca::Nenhum},
    {ModeloCargaBalanca::modToledoMGV5, LeiauteBalanca::ToledoItensmgv},
    {ModeloCargaBalanca::modToledoMGV6, LeiauteBalanca::ToledoItensmgv},
    {ModeloCargaBalanca::modUranoURF32, LeiauteBalanca::Nenhum},
    {ModeloCargaBalanca::modRamuza, LeiauteBalanca::Nenhum},
    {ModeloCargaBalanca::modToledoMGV5Ver1, LeiauteBalanca::ToledoItensmgvFixo},
};

// The widths that vary by layout.
struct Campos {
    int descricao; // characters of description
    qint64 maiorPreco; // in cents
    int maiorValidade; // days; -1: the layout carries none
};

Campos CamposDe(LeiauteBalanca leiaute)
{
    switch (leiaute) {
    case LeiauteBalanca::FilizolaCadtxt: return {22, 9'999'999, 999};
    case LeiauteBalanca::ToledoTxitens: return {25, 999'999, 999};
    // 998 and 999 mean something else in ITENSMGV: days go up to 990.
    case LeiauteBalanca::ToledoItensmgv:
    case LeiauteBalanca::ToledoItensmgvFixo: return {50, 999'999, 990};
    case LeiauteBalanca::UranoProdutos: return {20, 99'999'999, -1};
    case LeiauteBalanca::Nenhum: break;
    }
    return {};
}

QByteArray Numero(qint64 n, int largura) { return QByteArray::number(n).rightJustified(largura, '0'); }

QString Reais(qint64 centavos)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<double>(centavos) / 100, 'f', 2);
}

} // namespace

LeiauteBalanca LeiauteDoModelo(ModeloCargaBalanca modelo)
{
    for (const auto& l : kLeiautes)
        if (l.modelo == modelo)
            return l.leiaute;
    return LeiauteBalanca::Nenhum;
}

QString ArquivoDoLeiaute(LeiauteBalanca leiaute)
{
    switch (leiaute) {
    case LeiauteBalanca::FilizolaCadtxt: return QStringLiteral("CADTXT.TXT");
    case LeiauteBalanca::ToledoTxitens: return QStringLiteral("TXITENS.TXT");
    case LeiauteBalanca::ToledoItensmgv:
    case LeiauteBalanca::ToledoItensmgvFixo: return QStringLiteral("ITENSMGV.TXT");
    case LeiauteBalanca::UranoProdutos: return QStringLiteral("PRODUTOS.TXT");
    case LeiauteBalanca::Nenhum: break;
    }
    return {};
}

QByteArray TextoDeBalanca(const QString& texto, int largura)
{
    QByteArray t;
    for (const QChar c : texto.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const char16_t u = c.toUpper().unicode();
        t += u >= 0x20 && u < 0x7F && u != '|' ? static_cast<char>(u) : ' ';
    }
    return t.trimmed().left(largura).leftJustified(largura, ' ');
}

RegistroBalanca Registro(LeiauteBalanca leiaute, const ItemCargaBalanca& item)
{
    const Campos campos = CamposDe(leiaute);
    const qint64 centavos = std::llround(item.ValorVenda * 100);
    const QString quem = QStringLiteral("%1 %2: ").arg(item.Codigo).arg(item.Descricao.trimmed());
    if (item.Codigo < 1 || item.Codigo > 999'999)
        return {{}, quem + QStringLiteral("código de balança acima de 999999")};
    if (centavos < 0 || centavos > campos.maiorPreco)
        return {{},
                quem
                    + QStringLiteral("preço %1 fora do campo (até %2)").arg(Reais(centavos), Reais(campos.maiorPreco))};
    if (campos.maiorValidade >= 0 && (item.Validade < 0 || item.Validade > campos.maiorValidade))
        return {{},
                quem
                    + QStringLiteral("validade de %1 dias fora do campo (até %2)")
                          .arg(item.Validade)
                          .arg(campos.maiorValidade)};
    const bool peso = item.Tipo == TipoVendaBalanca::tpvPeso;
    const QByteArray codigo = Numero(item.Codigo, 6);
    const QByteArray validade = Numero(item.Validade, 3);
    const QByteArray descricao = TextoDeBalanca(item.Descricao, campos.descricao);
    switch (leiaute) {
    case LeiauteBalanca::FilizolaCadtxt:
        return {codigo + (peso ? 'P' : 'U') + descricao + Numero(centavos, 7) + validade, {}};
    case LeiauteBalanca::ToledoTxitens:
        // Department, label and kind of sale (0 weight, 1 unit), then as ITENSMGV.
        return {Numero(item.SetorCodigo, 2) + Numero(item.ModeloEtiqueta, 2) + (peso ? '0' : '1') + codigo
                    + Numero(centavos, 6) + validade + descricao,
                {}};
    case LeiauteBalanca::ToledoItensmgv:
    case LeiauteBalanca::ToledoItensmgvFixo: {
        QByteArray r = Numero(item.SetorCodigo, 2) + (peso ? '0' : '1') + codigo + Numero(centavos, 6) + validade
                       + descricao; // D1 and D2, the description running on
        r += "000000"
             "0000"
             "000000"; // extra information, image and nutrition table: none
        r += item.Validade > 0 ? '1' : '0'; // print the expiry date
        r += '0'; // print the packing date
        r += QByteArray(156 - r.size(), '0'); // supplier, lot, codes, tare, fractioner, fields, EAN, glazing: none
        if (leiaute == LeiauteBalanca::ToledoItensmgv)
            r += "|00|" + QByteArray(70, ' ') + QByteArray(25, '0') + "||0||";
        return {r, {}};
    }
    case LeiauteBalanca::UranoProdutos:
        return {codigo + '*' + (peso ? '0' : '6') + descricao + Numero(centavos / 100, 6) + ','
                    + Numero(centavos % 100, 2) + "00000" + 'D',
                {}};
    case LeiauteBalanca::Nenhum: break;
    }
    return {{}, quem + QStringLiteral("modelo sem leiaute")};
}
