/*
 * Gathers miscellaneous shop options in one tab and ties their widgets to columns of several
 * settings stores. The constructor creates the widgets group by group, and ligaCampos then
 * registers them with the binder, which Carregar and Salvar use to read and write them together.
 * The service charge product is kept as a code alone; its reference and description are looked up
 * for display. Importing the tax table and printing the order cards run from their own buttons and
 * do not wait for Salvar.
 */
#include "settings/PaginaDiversas.h"

#include "core/ui/FileDialogs.h"
#include "pos/TabelaIBPT.h"

#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/NeighbourServices.h"
#include "pos/uprinc.h"
#include "settings/PaginaNFCe.h"
#include "core/ui/RadioGroup.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The default movement: items 0 to 7 store 0 to 7, item 8 "Pedido" stores 11.
constexpr int kPedido = 11;

} // namespace

// Builds 500 barcodes of 13 digits: the prefix 520000, the card number padded to six digits and
// the EAN-13 check digit. Card 1 gives 520000000001, whose weighted sum is 5 + 2x3 + 1x3 = 14, so
// the check digit is 6 and the code 5200000000016. Card 500 gives 5 + 6 + 5x3 = 26, hence
// 5200000005004.
QList<QPair<int, QString>> PaginaDiversas::CartoesComanda()
{
    QList<QPair<int, QString>> cartoes;
    for (int i = 1; i <= 500; ++i) {
        const QString doze = S("520000") + ZerosAEsquerda(i, 6);
        cartoes.append({i, doze + DigitoEAN13(doze)});
    }
    return cartoes;
}

PaginaDiversas::PaginaDiversas(Tfrmconfigdados& form) : SettingsPage(form, S("tsdiversas"))
{
    // The button bar is created first but added to the page last, so it stays at the bottom, below
    // the stretch. The extra buttons and the validity label are inserted at positions 0, 1 and 2,
    // ahead of what botoes put there.
    QWidget* barra = botoes(S("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    v->setSpacing(2);
    auto* topo = new QHBoxLayout;
    v->addLayout(topo);

    // The order matters: montaLimites also formats the fields made by montaGlp, and ligaBotoes and
    // ligaCampos use the pointers set by all these calls. A group moved below them would hand over
    // pointers not yet set.
    montaGlp(topo);
    montaTaxa(topo);
    montaLimites(topo);
    montaModos(v);
    montaOpcoes(v);
    montaExternos(v);
    v->addStretch(1);

    btcartoes = new QPushButton(S("Imprimir cartão de comandas / Pré Vendas"), barra);
    btcartoes->setObjectName(S("btcartoes"));
    btcartoes->setMinimumHeight(34);
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(0, btcartoes);
    btimportaribpt = new QPushButton(S("Importar tabela IBPT..."), barra);
    btimportaribpt->setObjectName(S("btimportaribpt"));
    btimportaribpt->setMinimumHeight(34);
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(1, btimportaribpt);
    lbibpt_vigencia = new QLabel(barra);
    lbibpt_vigencia->setObjectName(S("lbibpt_vigencia"));
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(2, lbibpt_vigencia);
    v->addWidget(barra);

    ligaBotoes();
    ligaCampos();
}

// These three percentages get their decimal input, alignment and width in montaLimites, together
// with the money fields.
void PaginaDiversas::montaGlp(QHBoxLayout* topo)
{
    auto* glp = new QGroupBox(S("Composição  ANP 210203001 - GLP"), this);
    auto* gg = new QGridLayout(glp);
    edtglp = campo(gg, "edtglp", S("GLP %"), 0, 0);
    edtglgn = campo(gg, "edtglgn", S("GLGNn %"), 0, 1);
    edtglgi = campo(gg, "edtglgi", S("GLGNi %"), 0, 2);
    topo->addWidget(glp);
}

void PaginaDiversas::montaTaxa(QHBoxLayout* topo)
{
    auto* taxa = new QGroupBox(S("Taxa de serviços em atendimento (10%  para bares e restaurantes)"), this);
    auto* tg = new QGridLayout(taxa);
    cbtipo_taxa = new QComboBox(taxa);
    cbtipo_taxa->setObjectName(S("cbtipo_taxa"));
    cbtipo_taxa->addItems({S("Acrescer valor manualmente"), S("Acrescentar um ítem manualmente"),
                           S("Acrescer valor automaticamente"), S("Acrescentar um ítem automáticamente")});
    teclas(cbtipo_taxa);
    tg->addWidget(cbtipo_taxa, 0, 0, 1, 4);
    edtcodigoprod = campo(tg, "edtcodigoprod", S("Produto"), 1, 0);
    // The code cannot be typed. It arrives from the settings or from a product found through the
    // reference or the picker, so the reference field is the way in.
    edtcodigoprod->setReadOnly(true);
    edtcodigoprod->setFocusPolicy(Qt::NoFocus);
    edtref = campo(tg, "edtref", S("Referência"), 1, 1, 1, 20, kAspas);
    btproduto = reticencias(taxa, "btproduto");
    tg->addWidget(btproduto, 2, 2);
    edtdescprod = campo(tg, "edtdescprod", S("Descrição do produto"), 1, 3);
    edtdescprod->setReadOnly(true);
    edtdescprod->setFocusPolicy(Qt::NoFocus);
    topo->addWidget(taxa, 1);
}

void PaginaDiversas::montaLimites(QHBoxLayout* topo)
{
    auto* limites = new QGroupBox(S("Limite de valores"), this);
    auto* lg = new QGridLayout(limites);
    edtvlmaximoprod = campo(lg, "edtvlmaximoprod", S("Valor máx. produto R$"), 0, 0);
    edtvlmaximovenda = campo(lg, "edtvlmaximovenda", S("Valor máx. p/venda R$"), 0, 1);
    edtsangria = campo(lg, "edtsangria", S("Sangria em R$"), 0, 2);
    topo->addWidget(limites);
    // The list deliberately reaches back to the three GLP percentages, which therefore must exist
    // by now. Like the amounts, they are rewritten as money text when the operator leaves them.
    for (QLineEdit* e : {edtglp, edtglgn, edtglgi, edtvlmaximoprod, edtvlmaximovenda, edtsangria}) {
        decimal(e);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        // Amounts are shown as money text whenever the operator leaves them.
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(FormataTextoValor(e->text()).trimmed()); });
    }
}

void PaginaDiversas::montaModos(QVBoxLayout* v)
{
    auto* meio = new QHBoxLayout;
    v->addLayout(meio);
    // The setting is stored by position, so the order of these two captions is part of the stored
    // data.
    rgmodooperacao = new RadioGroup(S("Modo operacional"), {S("Normal"), S("PDV Touch")}, this, 2);
    rgmodooperacao->setObjectName(S("rgmodooperacao"));
    meio->addWidget(rgmodooperacao);
    // The positions are tied to the conversion in ligaCampos: items 0 to 7 are stored as they
    // stand and item 8 as 11. Inserting or moving a caption would change the meaning of values
    // already stored.
    rgtipomov = new RadioGroup(S("Tipo de movimento padrão"),
                               {S("Local"), S("Internet"), S("Tele Atendimento"), S("Entrega a Domicilio"),
                                S("Fora do Estabelecimento"), S("Orçamento de Venda"), S("Pre Venda"),
                                S("Comanda de consumo"), S("Pedido")},
                               this, 5);
    rgtipomov->setObjectName(S("rgtipomov"));
    meio->addWidget(rgtipomov, 1);
    auto* carne = new QVBoxLayout;
    carne->addWidget(new QLabel(S("Impressão de carnê - Crediário"), this));
    cbcarne = new QComboBox(this);
    cbcarne->setObjectName(S("cbcarne"));
    // Stored by position as well: 0 for "Sempre", 1 for "Perguntar", 2 for "Não imprimir". New
    // choices belong at the end.
    cbcarne->addItems({S("Sempre"), S("Perguntar"), S("Não imprimir")});
    teclas(cbcarne);
    carne->addWidget(cbcarne);
    carne->addStretch(1);
    meio->addLayout(carne);
}

void PaginaDiversas::montaOpcoes(QVBoxLayout* v)
{
    auto* caixas = new QGridLayout;
    caixas->setVerticalSpacing(0);
    v->addLayout(caixas);
    int n = 0;
    // Fills the grid downwards, twelve boxes to a column. The twelfth box (n = 11) lands in row 11
    // of column 0, and the next, cbpainel_pedidos (n = 12), starts column 1 at row 0. The order of
    // the calls below is thus the order on screen, and a new box in the middle shifts those after
    // it.
    auto marca = [&](const char* nome, const char* texto) {
        QCheckBox* cb = caixa(this, nome, S(texto));
        caixas->addWidget(cb, n % 12, n / 12);
        ++n;
        return cb;
    };
    cbsenha = marca("cbsenha", "Usar o controle de senhas de usuários");
    cbalterarestoque = marca("cbalterarestoque",
                             "Permitir ao usuário alterar a quantidade de estoque de produtos na edição do cadastro");
    cbtroco = marca("cbtroco", "Mostrar tela de troco da venda sobreposta");
    cbtouch = marca("cbtouch", "Usar tela cheia quando configurado para operar como TOUCH SCREEN");
    cbverturno = marca("cbverturno", "Ocultar o resumo de fechamento de turno para o usuário");
    cbcadastrarprodcompra =
        marca("cbcadastrarprodcompra", "Cadastrar automaticamente os produtos ao carregar um XML de compra");
    cbdecimais = marca("cbdecimais", "Considerar as casas decimais na digitação de valor unitário  sem o separador "
                                     "decimal ( Para uso com teclado reduzido ).");
    cbcertificado = marca("cbcertificado", "Alertar com antecedência de 30 dias o vencimento do certificado digital "
                                           "para assinar as notas");
    cbcartaofidelidade =
        marca("cbcartaofidelidade", "Habilitar uso de cartão CONVÊNIO - Código de barras 54xxxxxxxxxxDV");
    cbvendasemestoque =
        marca("cbvendasemestoque", "Avisar ao operador quando efetuar a movimentação de produto sem estoque");
    cbcontagem =
        marca("cbcontagem", "Exigir contagem dos valores para fechamento do turno sem mostrar turno ao operador");
    cbtroco_para_valor_elevado = marca(
        "cbtroco_para_valor_elevado", "Solicitar senha para valor de pagamentos elevados  - Troco maior que R$ 200,00");
    cbpainel_pedidos = marca("cbpainel_pedidos", "Apresentar na tela as etapas dos pedidos em para entrega");
    cbautocadastro = marca("cbautocadastro", "Desativar o auto cadastro de produtos pelo XKWB na tela de venda");
    cbprecoprod = marca("cbprecoprod", "Não salvar o preço do produto quando digitar na tela de venda");
    cbxmlcompras = marca("cbxmlcompras", "Ativar o gerenciador de XML de compras ao abrir o sistema");
    cbimprimiresumoconvenio =
        marca("cbimprimiresumoconvenio", "Imprimir resumo de limite e crédito no comprovante de venda a convênio");
    cbviaadicionalconvenio =
        marca("cbviaadicionalconvenio", "Imprimir uma via adicional do comprovante de venda a convênio");
    cb_beep_maior = marca("cb_beep_maior", "Beep maior quando o produto não for encontrado");
    cb_permiteSPag = marca("cb_permiteSPag", "Permite o usuário marcar o produto na NFe como sem Pagamento");
}

// These addresses and commands are plain text settings; this page stores them and does not open or
// run them.
void PaginaDiversas::montaExternos(QVBoxLayout* v)
{
    auto* externos = new QGroupBox(S("Endereços e programas externos"), this);
    auto* xg = new QGridLayout(externos);
    xg->setVerticalSpacing(0);
    edtmapas = campo(xg, "edtmapas", S("Endereço do mapa"), 0, 0, 1, 200);
    edtservicos = campo(xg, "edtservicos", S("Endereço da lista de serviços"), 0, 1, 1, 200);
    edtsuporte = campo(xg, "edtsuporte", S("Contato do suporte"), 0, 2, 1, 60);
    edtatualizador = campo(xg, "edtatualizador", S("Comando do atualizador"), 0, 3, 1, 200);
    edtcompraxml = campo(xg, "edtcompraxml", S("Comando de download dos XML de compra"), 0, 4, 1, 200);
    // The approximate taxes (Lei 12.741): where the table of the shop's state
    // is downloaded; empty, the shop imports its file.
    edtibpt_url = campo(xg, "edtibpt_url", S("Endereço https da tabela IBPT"), 0, 5, 1, 200);
    edtibpt_url->setToolTip(S("Vazio: a tabela IBPT do estado da loja é importada do arquivo CSV"));
    v->addWidget(externos);
}

void PaginaDiversas::ligaBotoes()
{
    // ENTER in the reference searches for the typed text, while the button goes directly to the
    // picker.
    aoEnter(edtref, [this] { BuscarProduto(); });
    connect(btproduto, &QPushButton::clicked, this, [this] { EscolherProduto(); });
    connect(btcartoes, &QPushButton::clicked, this, [this] { ImprimirCartoes(); });
    connect(btimportaribpt, &QPushButton::clicked, this, [this] { ImportarTabelaIBPT(); });
}

// Each binding names a widget, the store and column that hold its value, and how the two are
// converted. A new option needs a line here besides its widget, or it would be neither loaded nor
// saved. Where the standard kinds do not fit, bindCustom takes one function that shows the stored
// value and another that returns the value to store.
void PaginaDiversas::ligaCampos()
{
    using St = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(edtglp, St::Composic, S("pGLP"), K::Money);
    b.bind(edtglgn, St::Composic, S("pGNn"), K::Money);
    b.bind(edtglgi, St::Composic, S("pGNi"), K::Money);
    b.bind(cbtipo_taxa, St::Confignf, S("tipo_taxa_servico"), K::ZeroTextIndex);
    // Of the service charge product only this code is bound; the reference and description next to
    // it are display text that Carregar and usarProduto fill in.
    b.bind(edtcodigoprod, St::Confignf, S("codigo_taxa_servico"), K::Integer);
    b.bind(edtvlmaximoprod, St::Confignf, S("vl_max_prod"), K::Money);
    b.bind(edtvlmaximovenda, St::Confignf, S("vl_max_venda"), K::Money);
    b.bind(cbtroco_para_valor_elevado, St::Confignf, S("Permitir_Troco_Alto"), K::Boolean);
    b.bind(cbautocadastro, St::Confignf, S("Desativar_AutoCadastro"), K::Boolean);
    b.bind(edtsangria, St::Confignf, S("Limite_Sangria"), K::Money);
    b.bind(cb_permiteSPag, St::Confignf, S("permite_prod_Sem_Pag"), K::Boolean);
    b.bind(cbalterarestoque, St::Sistema, S("PRODUTOS_Alterar_Qtde_Manual"), K::Boolean);
    b.bind(cbsenha, St::Sistema, S("PEDIR_SENHA"), K::Boolean);
    b.bind(cbtroco, St::Path, S("apresentar_Tela_Fim_Venda"), K::Boolean);
    // The column holds a screen format rather than a boolean. The box is ticked for the text "1",
    // blanks around it ignored; anything else, including an empty value, shows it unticked. Saving
    // writes 1 or 0.
    b.bindCustom(
        cbtouch, St::Path, S("Formato_de_tela"),
        [](QWidget* w, const QVariant&, const QString& t) {
            static_cast<QCheckBox*>(w)->setChecked(t.trimmed() == QStringLiteral("1"));
        },
        [](QWidget* w) -> QVariant { return static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0; });
    b.bind(rgmodooperacao, St::Path, S("NFCE_Modo_operacao"), K::ItemIndex);
    b.bindCustom(
        rgtipomov, St::Path, S("Tipo_de_Movimento_Padrao"),
        [](QWidget* w, const QVariant&, const QString& t) {
            const int n = t.trimmed().toInt();
            // Stored 11 selects item 8, "Pedido"; a negative value falls back to item 0, and so
            // does empty or non-numeric text, since toInt returns 0 for it. A stored 6 selects
            // item 6, "Pre Venda".
            BindingValues::setIndex(w, n == kPedido ? 8 : n < 0 ? 0 : n);
        },
        [](QWidget* w) -> QVariant {
            // With nothing selected the index is negative and is raised to 0, so "Local" is stored
            // instead of an invalid number. Item 8 goes back as 11, the reverse of the loading
            // step.
            const int i = std::max(0, BindingValues::index(w));
            return i == 8 ? kPedido : i;
        });
    // Plain on/off options that share one store and one conversion, so a pair of box and column
    // name is enough. Boxes kept in another store or with a special default are bound separately.
    const std::pair<QCheckBox*, const char*> caminho[] = {
        {cbverturno, "Ocultar_Visualizacao_Turno"},
        {cbcadastrarprodcompra, "COMPRA_Cadastrar_Produtos_Automatico"},
        {cbdecimais, "Considerar_duas_Casas_decimais"},
        {cbcartaofidelidade, "Usar_Cartao_Fidelidade"},
        {cbvendasemestoque, "Avisar_Produto_sem_Estoque"},
        {cbcontagem, "Turno_Habilitar_Contagem"},
        {cbpainel_pedidos, "Entrega_Mostrar_Painel"},
        {cbprecoprod, "VENDA_Alterar_Preco_no_Cadastro"},
        {cbxmlcompras, "COMPRA_Gerenciar_XML_automatico"},
        {cbimprimiresumoconvenio, "CONVENIO_Imprimir_Resumo"},
        {cbviaadicionalconvenio, "CONVENIO_Imprimir_Via_Adicional"},
        {cb_beep_maior, "beep_maior"},
    };
    for (const auto& [cb, coluna] : caminho)
        b.bind(cb, St::Path, S(coluna), K::Boolean);
    // Never set: on (the warning is on unless the shop switches it off).
    b.bindCustom(
        cbcertificado, St::Path, S("CERTIFICADO_Alerta_Expirar"),
        [](QWidget* w, const QVariant& v, const QString&) {
            static_cast<QCheckBox*>(w)->setChecked(v.isNull() || v.toBool());
        },
        [](QWidget* w) -> QVariant { return static_cast<QCheckBox*>(w)->isChecked(); });
    b.bind(cbcarne, St::Path, S("Impressao_do_Carne"), K::ItemIndex);
    b.bind(edtmapas, St::Path, S("MAPAS_Endereco"), K::Text);
    b.bind(edtservicos, St::Path, S("SERVICOS_Lista_URL"), K::Text);
    b.bind(edtsuporte, St::Path, S("SUPORTE_Contato"), K::Text);
    b.bind(edtatualizador, St::Path, S("ATUALIZADOR_Comando"), K::Text);
    b.bind(edtcompraxml, St::Path, S("COMPRA_Comando_XML"), K::Text);
    // Unlike the addresses above it, this one is kept in the Confignf store.
    b.bind(edtibpt_url, St::Confignf, S("IBPT_URL_Download"), K::Text);
}

// Loads the bound widgets, then completes what the binder does not cover: the three kept boxes,
// the product's texts and the tax table's validity.
void PaginaDiversas::Carregar()
{
    // Three boxes are the window's first activation's (they keep what the
    // operator left in them while the window is open).
    const bool senha = cbsenha->isChecked(), estoque = cbalterarestoque->isChecked(), troco = cbtroco->isChecked();
    binder().load();
    // The load has just overwritten these boxes with the stored values, so the states noted before
    // it are put back. What they show can therefore differ from the database until Salvar writes
    // it.
    cbsenha->setChecked(senha);
    cbalterarestoque->setChecked(estoque);
    cbtroco->setChecked(troco);
    // Setting text from code does not emit editingFinished, so the formatting that leaving the
    // field would apply is done here by hand.
    edtsangria->setText(FormataTextoValor(edtsangria->text()).trimmed());
    const RowSet p = dm().dbdados.Select(S("select ref,descricao from produtos where codigo=?"),
                                         {CodigoDoTexto(edtcodigoprod->text())});
    // Reads reference and description afresh from the product, so a product renamed since the last
    // save shows its current texts. If no product has this code, both fields are blanked instead
    // of keeping the texts of an earlier load.
    edtref->setText(p.rows.empty() ? QString() : p.rows.front()[0].toString());
    edtdescprod->setText(p.rows.empty() ? QString() : p.rows.front()[1].toString());
    mostrarVigenciaIBPT();
    edtglp->setFocus();
}

// Reads the settings again at each call, which lets the import show its outcome at once. A date
// that is not valid means no table is loaded. Both values go into a single arg call, so a percent
// sign inside the key cannot be taken for a placeholder.
void PaginaDiversas::mostrarVigenciaIBPT()
{
    const SistemaSettings sistema(dm().dbdados);
    const QDate vigencia = sistema.get(SistemaField::ibpt_vigencia);
    lbibpt_vigencia->setText(vigencia.isValid()
                                 ? S("Vigente até %1 (chave %2)")
                                       .arg(vigencia.toString(S("dd/MM/yyyy")), sistema.get(SistemaField::ibpt_chave))
                                 : S("Tabela não carregada"));
}

// An empty path means no file was chosen, and nothing changes. The method has the same name as the
// free function it calls and hides it, so the call needs the leading `::`. The label is refreshed
// from the settings afterwards, whatever the import did.
void PaginaDiversas::ImportarTabelaIBPT()
{
    const QString arquivo = AbreArquivo();
    if (arquivo.isEmpty())
        return;
    ::ImportarTabelaIBPT(arquivo);
    mostrarVigenciaIBPT();
}

// Writes the bound fields and the environment list of the "NFCe" tab under one gravar call, so a
// failure in either ends the save with false. The cast gives null if that page does not exist, and
// the environment is then left alone. An empty selection in its list, index -1, is stored as 0.
bool PaginaDiversas::Salvar()
{
    auto* nfce = qobject_cast<PaginaNFCe*>(form().Pagina(S("tsnfce")));
    const bool ok = gravar([&] {
        binder().save();
        // The environment is the "NFCe" tab's, written only when that tab
        // was loaded here (otherwise its list shows nothing read).
        if (nfce && nfce->carregada)
            ConfignfSettings(dm().dbdados).setValue(S("operacao"), std::max(0, nfce->cbambiente->currentIndex()));
    });
    if (!ok)
        return false;
    // Applies the choice at once to a main window that is already open, and only after a
    // successful save. Only the switch to off is handled here: ticking the box does not make the
    // grid appear. The main window may not exist, hence the test.
    if (!cbpainel_pedidos->isChecked())
        if (Tfrmprinc* f = frmprinc())
            f->dbgridagenda->hide();
    return true;
}

// An empty reference opens the picker. Text that matches no product leaves the three product
// fields as they were, so the code already chosen is not lost.
void PaginaDiversas::BuscarProduto()
{
    const QString texto = edtref->text().trimmed();
    if (texto.isEmpty()) {
        EscolherProduto();
        return;
    }
    if (LocalizaProduto(texto))
        usarProduto();
}

void PaginaDiversas::EscolherProduto()
{
    if (productServices().SearchProducts(S("ativo<>true")))
        usarProduto();
}

// Copies from the record `tblprod` stands on, so a successful search or pick must come first. It
// merely fills the fields: the new code reaches the settings when Salvar runs, and leaving without
// saving drops it.
void PaginaDiversas::usarProduto()
{
    DataSet& p = tblprod();
    if (!p.Active() || p.IsEmpty())
        return;
    edtcodigoprod->setText(p.FieldByName(S("codigo")).AsString());
    edtref->setText(p.FieldByName(S("ref")).AsString());
    edtdescprod->setText(p.FieldByName(S("descricao")).AsString());
}

// Hands the whole series of 500 cards to the report; the numbers are computed on the spot, not
// read from the database, so repeated prints carry the same barcodes.
void PaginaDiversas::ImprimirCartoes() { SettingsPickers::showCardReport(CartoesComanda()); }
