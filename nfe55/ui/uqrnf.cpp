/*
 * Builds the printed listing of NF-e documents in two stages. The rows are first copied as text
 * from a data set into linhas_, then Paginas joins them with the title, the columns and the
 * summary figures. The caller sets the public strings before asking for the pages, since they are
 * not worked out from the rows.
 */
#include "nfe55/ui/uqrnf.h"

#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/PrintJob.h"

namespace {

// NF.Nr., Emissão, the recipient (code and name, then CPF/CNPJ and IE under
// the same head), the five values, the nature and the situation.
const std::vector<ColunaLista> kColunas = {
    {"NF.Nr.", 0, 30, true},
    {"Emissão", 34, 50, false},
    {"Cliente ( Destinatário ) ", 86, 116, false},
    {"", 204, 70, false},
    {"Vl.Prod.R$", 276, 48, true},
    {"Frete R$", 326, 40, true},
    {"Base ST R$", 368, 52, true},
    {"Vl ICMS ST", 422, 52, true},
    {"Vl.NF. R$", 476, 48, true},
    {"Desp.R$", 526, 38, true},
    {"Natureza da Operação", 568, 96, false},
    {"Situação", 666, 52, false},
};

} // namespace

void Tqrnf::AdicionarLinhas(DataSet& nfe)
{
    const int posicao = nfe.RecNo();
    const auto texto = [&nfe](const char* coluna) {
        return nfe.FieldByName(QLatin1String(coluna)).AsString().trimmed();
    };
    const auto valor = [&nfe](const char* coluna) {
        return FormataValor(nfe.FieldByName(QLatin1String(coluna)).AsFloat()).trimmed();
    };
    // Controls stay disabled during the walk so that attached grids don't follow it row by row.
    // Lines are appended, so a second call adds to those of the first.
    nfe.DisableControls();
    for (nfe.First(); !nfe.Eof(); nfe.Next()) {
        const QString codigo = texto("codigo");
        const QString nNF = texto("nNF");
        // The twelve values follow the order of kColunas. A number or code of "0" prints as blank:
        // code 12 with name ANA gives "12 ANA", code 0 gives "ANA".
        linhas_.push_back({nNF == QLatin1String("0") ? QString() : nNF, texto("dEmi"),
                           (codigo == QLatin1String("0") ? QString() : codigo + u' ') + texto("nome"),
                           (texto("cnpj") + u' ' + texto("ie")).trimmed(), valor("Total_ICMSTot_vProd"),
                           valor("Total_ICMSTot_vFrete"), valor("Total_ICMSTot_vBCST"), valor("Total_ICMSTot_vST"),
                           valor("Total_ICMSTot_vNF"), valor("Total_ICMSTot_vOutro"), texto("natOp"), texto("status")});
    }
    // Restored only when there was a current row.
    if (posicao > 0)
        nfe.SetRecNo(posicao);
    nfe.EnableControls();
}

qvreport::PageDocument Tqrnf::Paginas() const
{
    RelatorioLista r;
    r.titulo = titulo;
    r.colunas = kColunas;
    r.linhas = linhas_;
    const QString zero = QStringLiteral("0,00");
    // These figures arrive as formatted text and are printed unchanged; one left unset prints
    // empty.
    r.rodape = {{QStringLiteral("Base de cálculo do ICMS R$"), zero},
                {QStringLiteral("Valor do ICMS R$"), zero},
                {QStringLiteral("Base de cálculo do ICMS ST R$"), zero},
                {QStringLiteral("Valor do ICMS ST R$"), zero},
                {QStringLiteral("Valor dos produtos R$"), produtos},
                {QStringLiteral("Valor do frete R$"), frete},
                {QStringLiteral("Valor das despesas R$"), despesas},
                {QStringLiteral("Valor total R$"), total},
                {QStringLiteral("Valor dos Produtos sem Pagamento R$"), semPagamento}};
    return PaginasRelatorioLista(r);
}

void Tqrnf::MostrarOuImprimir() const
{
    qvreport::PrintOptions opcoes;
    // The setting is read at each call, so a change applies to the next listing.
    opcoes.preview = PathSettings(dm().dblocal).get(PathField::NFe_DANFE_Mostrar_preview);
    qvreport::showOrPrint(Paginas(), opcoes);
}
