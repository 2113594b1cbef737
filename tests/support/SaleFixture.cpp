#include "tests/support/SaleFixture.h"

#include "core/DailyLog.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "pos/ItemVenda.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"

#include <QDir>

namespace qvtest {

QString SaleCatalogue::barra(int codigo)
{
    // Product 1 gives "789000000001", whose check figure is 7, so its barcode is 7890000000017.
    const QString doze = QStringLiteral("789") + QStringLiteral("%1").arg(codigo, 9, 10, QLatin1Char('0'));
    return doze + DigitoEAN13(doze);
}

void SaleCatalogue::create()
{
    Database& b = dm().dbdados;
    // The cost is half the selling price, and the texts are decoded as UTF-8 because "MUÇARELA" is
    // not plain ASCII.
    auto produto = [&b](int codigo, const char* descricao, const char* un, double venda, const QVariant& ncm) {
        b.Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,un,barra,custo,venda,ncm,marca,linha,"
                              "impressora,apagado) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
               {codigo, QStringLiteral("REF%1").arg(codigo), QString::fromUtf8(descricao), QString::fromUtf8(un),
                barra(codigo), venda / 2, venda, ncm, QStringLiteral("MARCA"), QStringLiteral("LINHA"), 0, false});
    };
    // Shared by kArroz and kCaixa; the cf row below holds the tax rates under the same code. The
    // other products have a null ncm.
    const QString ncm = QStringLiteral("10063021");
    produto(kArroz, "ARROZ D'AGUA 5KG", "UN", 10, ncm);
    produto(kSemPreco, "PRODUTO SEM PRECO", "UN", 0, QVariant());
    produto(kQueijo, "QUEIJO MUÇARELA", "KG", 20, QVariant());
    produto(kCaixa, "CAIXA ARROZ C/12", "CX", 100, ncm);
    produto(kCesta, "CESTA BASICA", "UN", 36, QVariant());
    produto(kMinimo, "PRODUTO COM MINIMO", "UN", 10, QVariant());
    produto(kPizza, "PIZZA", "UN", 10, QVariant());
    produto(kPromocao, "PRODUTO EM PROMOCAO", "UN", 10, QVariant());
    // These columns are not part of the common insert, so the rows must exist before the updates.
    b.Exec(QStringLiteral("update produtos set valor_minimo_de_venda=9 where codigo=?"), {kMinimo});
    b.Exec(QStringLiteral("update produtos set Tipo_Produto=1 where codigo=?"), {kPizza});
    b.Exec(QStringLiteral("insert into cf (cf,ibpt_aliq_fed,ibpt_aliq_est,ibpt_aliq_mun) values (?,?,?,?)"),
           {ncm, kAliquotaFederal, kAliquotaEstadual, kAliquotaMunicipal});
    b.Exec(QStringLiteral("insert into prod6 (codigo,cst_icms,cfop) values (?,?,?)"),
           {kCesta, QStringLiteral("500"), QStringLiteral("405")});
    // One kCaixa holds 12 kArroz.
    b.Exec(QStringLiteral("insert into prod1 (codigo,codigo_da_composicao,qtde) values (?,?,?)"), {kCaixa, kArroz, 12});
    // The kit's parts add up to its price: 2 x 9 for kArroz plus 18 for kQueijo, counted once,
    // make the 36 of kCesta.
    b.Exec(QStringLiteral("insert into prod2 (codigo,codigo_da_composicao,qtde,preco_venda) values (?,?,?,?)"),
           {kCesta, kArroz, 2, 9});
    // The quantity is null on purpose, to give the tests a kit part without one.
    b.Exec(QStringLiteral("insert into prod2 (codigo,codigo_da_composicao,qtde,preco_venda) values (?,?,?,?)"),
           {kCesta, kQueijo, QVariant(), 18});
    b.Exec(QStringLiteral("insert into complementos (codigo,descricao,valor) values (?,?,?)"),
           {kBorda, QStringLiteral("BORDA"), 2.5});

    // Names are decoded as Latin-1 here and for the clients, so they must stay plain ASCII: an
    // accented letter in a UTF-8 source would come out as two characters.
    auto forma = [&b](int codigo, const char* descricao, int evento) {
        b.Exec(QStringLiteral("insert into formas (codigo,descricao,evento) values (?,?,?)"),
               {codigo, QString::fromLatin1(descricao), evento});
    };
    forma(kDinheiro, "DINHEIRO", 0);
    forma(kConvenio, "CONVENIO", 2);
    forma(kCartao, "CARTAO", 7);
    forma(kPix, "PIX", 8);

    // A null limit or day is stored as such, which differs from zero: kClienteSemDia has neither
    // closing nor due day.
    auto cliente = [&b](int codigo, const char* nome, const QVariant& limite, const QVariant& fechamento,
                        const QVariant& vencimento) {
        b.Exec(QStringLiteral("insert into cliente (codigo,nome,limite_de_credito,dia_limite_compra,"
                              "dia_vencimento_compra) values (?,?,?,?,?)"),
               {codigo, QString::fromLatin1(nome), limite, fechamento, vencimento});
    };
    cliente(1, "CONSUMIDOR", QVariant(), QVariant(), QVariant());
    cliente(kClienteLimite, "CLIENTE COM LIMITE", 500, 31, 10);
    cliente(kClienteDia20, "CLIENTE DIA 20", QVariant(), 20, 10);
    cliente(kClienteSemDia, "CLIENTE SEM DIA", QVariant(), QVariant(), QVariant());
}

int SaleCatalogue::addPromotion(int codigo, int tipo, double preco, double desconto_percentual, double qtde_venda,
                                const QDateTime& dti, const QDateTime& dtf)
{
    Database& b = dm().dbdados;
    b.Exec(QStringLiteral("insert into prod7 (codigo,tipo,preco,desconto_percentual,qtde_venda,dti,dtf) "
                          "values (?,?,?,?,?,?,?)"),
           {codigo, tipo, preco, desconto_percentual, qtde_venda, dti, dtf});
    // The new row is taken to be the one with the highest number, which holds while numbers grow
    // and nobody else inserts into prod7.
    return b.SelectValue(QStringLiteral("select max(numero) from prod7")).toInt();
}

void RecordingView::ShowText(const QString& component, const QString& text, TextColor color)
{
    texts[component] = text;
    // Counted even when the text is the same as before, so tests can see repeated drawing.
    ++shown[component];
    // Unchanged keeps the last real colour on record; a component never given one has no entry.
    if (color != TextColor::Unchanged)
        colors[component] = color;
}

void RecordingView::ShowComponent(const QString& component, bool on) { visible[component] = on; }

void RecordingView::ShowGlyph(const QString& button, const QString& image) { glyphs[button] = image; }

// Registers this one object for all four interfaces. As a member of the fixture it is in place
// before SetUp() runs.
FakeSaleServices::FakeSaleServices()
{
    InstalarServicosDeProdutos(this);
    InstalarServicosDeClientes(this);
    InstalarServicosDePagamento(this);
    InstalarTelasDeVenda(this);
}

// The registrations are plain pointers to this object, so they are cleared before it goes. They
// are cleared whoever is registered, so two of these objects should not overlap.
FakeSaleServices::~FakeSaleServices()
{
    InstalarServicosDeProdutos(nullptr);
    InstalarServicosDeClientes(nullptr);
    InstalarServicosDePagamento(nullptr);
    InstalarTelasDeVenda(nullptr);
}

void FakeSaleServices::ShowAddOns(int produto) { calls << QStringLiteral("ShowAddOns %1").arg(produto); }

void FakeSaleServices::ShowPriceEntry()
{
    calls << QStringLiteral("ShowPriceEntry");
    // The price goes back through the terminal state, as this call returns nothing.
    terminal().preco_digitado = priceTyped;
}

void FakeSaleServices::EditProduct(int codigo) { calls << QStringLiteral("EditProduct %1").arg(codigo); }

bool FakeSaleServices::SearchProducts(const QString& filtroprod)
{
    calls << QStringLiteral("SearchProducts");
    searchFilters << filtroprod;
    // A searchChoice of 0 answers false without a lookup; otherwise the product is really looked
    // up, and a code that is not found also answers false.
    return searchChoice != 0 && LocalizaProdutoPorCodigo(QString::number(searchChoice));
}

void FakeSaleServices::ShowClientAccount(const QString& cliente)
{
    calls << QStringLiteral("ShowClientAccount %1").arg(cliente);
}

void FakeSaleServices::FinishSale(bool imprimir)
{
    calls << QStringLiteral("FinishSale imprimir=%1").arg(imprimir ? 1 : 0);
}

double FakeSaleServices::ReadScale()
{
    calls << QStringLiteral("ReadScale");
    return scaleWeight;
}

void FakeSaleServices::SettleTitles(const QList<TituloReceber>& tblcr)
{
    calls << QStringLiteral("SettleTitles");
    // Each call adds its own list, so settled.size() is the number of settlements.
    settled.push_back(tblcr);
}

bool FakeSaleServices::CancelPayGo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede)
{
    // Logged before the answer is asked for, so a refused reversal shows up in calls too.
    calls << QStringLiteral("CancelPayGo nsu=%1 cAut=%2 valor=%3 rede=%4")
                 .arg(nsu, codautoriza, ValorParaSQL(valor), rede);
    // The scripted answer sees only the nsu, which lets a test refuse one payment of several; the
    // other arguments can be checked in calls.
    return payGoAnswer(nsu);
}

bool FakeSaleServices::CancelPix(const QString& e2e, double valor)
{
    calls << QStringLiteral("CancelPix e2e=%1 valor=%2").arg(e2e, ValorParaSQL(valor));
    return pixAnswer(e2e);
}

bool FakeSaleServices::CancelPayer(const QString& idPayer, const QString& authorizerId, const QString& forma,
                                   double valor, const QString& data, const QString& hora)
{
    calls << QStringLiteral("CancelPayer %1 %2 %3 %4 %5 %6")
                 .arg(idPayer, authorizerId, forma, ValorParaSQL(valor), data, hora);
    return payerAnswer(idPayer);
}

bool FakeSaleServices::CheckAccess(int codigo)
{
    calls << QStringLiteral("CheckAccess %1").arg(codigo);
    // Every right is granted unless the test lists its code in deniedRights.
    return !deniedRights.contains(codigo);
}

bool FakeSaleServices::RecordSale(bool imprimir)
{
    calls << QStringLiteral("RecordSale imprimir=%1").arg(imprimir ? 1 : 0);
    return recordAnswer;
}

void FakeSaleServices::ShowPriceCheck(const TItem_Venda_NFCe& item)
{
    calls << QStringLiteral("ShowPriceCheck %1").arg(item.codigo);
    priceChecks.push_back(item);
}

void FakeSaleServices::ShowChange(const QString& edttroco) { calls << QStringLiteral("ShowChange ") + edttroco; }

void FakeSaleServices::ShowCashOperations(const QString& edtvalor)
{
    calls << QStringLiteral("ShowCashOperations ") + edtvalor;
}

void SaleEngines::SetUp()
{
    ProgramSchemaEngines::SetUp();
    // Without databases there is nothing to fill, and the terminal state is not installed.
    if (!dbs_)
        return;
    const QString pasta = QString::fromStdString(databases().folder().str());
    ProgramFolder::set(pasta);
    // The log folder is made inside the test's own folder, so it has to follow the choice of that
    // folder.
    QDir(pasta).mkpath(QStringLiteral("qvd_log"));
    SaleCatalogue::create();
    state_.tela = &view_;
    // The two users have different codes, so a test can tell which of them a record names.
    state_.login.Usuario_principal_codigo = 3;
    state_.login.Usuario_principal_Nome = QStringLiteral("MARIA");
    state_.login.Usuario_secundario_codigo = 4;
    state_.login.Usuario_secundario_nome = QStringLiteral("GERENTE");
    SetTerminalState(&state_);
    SetTouchItemsView(&touchView_);
    LimparItem();
    // Drops what the preparation above drew, so texts and counts start empty in the test. The
    // object stays at the same address, so state_.tela still points to it.
    view_ = RecordingView{};
}

void SaleEngines::TearDown()
{
    // The views and the state are members of the fixture, so the engine must let go of them before
    // they are destroyed.
    SetTouchItemsView(nullptr);
    SetTerminalState(nullptr);
    ProgramSchemaEngines::TearDown();
}

bool SaleEngines::sellProduct(int codigo, double qtde)
{
    // The quantity is set before loading, as part of the item being built. If the product cannot
    // be loaded, nothing is included and LimparItem() is not called.
    state_.Venda_Produto.qtde = qtde;
    if (!CarregarProdutoItem(QString::number(codigo), 0))
        return false;
    // Kept before LimparItem() so the answer returned is that of the inclusion.
    const bool incluiu = IncluirItemVenda();
    LimparItem();
    return incluiu;
}

QVariant SaleEngines::line(int item, const char* column)
{
    // A column name cannot be a bound parameter, so it goes into the SQL text; the item number is
    // bound.
    return dm().dblocal.SelectValue(
        QStringLiteral("select %1 from vendanfce where item_na_venda=?").arg(QLatin1String(column)), {item});
}

int SaleEngines::lineCount(const char* table)
{
    return dm().dblocal.SelectValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
}

void SaleEngines::addPayment(const QString& forma, int evento, double valor, const QString& nsu, const QString& e2e)
{
    // The amount fills valor, valor_pgto_nfe and liquido alike. An empty nsu or e2e is stored as
    // null, and cAut gets "A1" only with an nsu: nsu "123" gives NSU "123" and cAut "A1", while a
    // cash line has both null.
    dm().dblocal.Exec(QStringLiteral("insert into vendanfce1 (forma,evento,valor,valor_pgto_nfe,liquido,NSU,E2E,cAut,"
                                     "rede) values (?,?,?,?,?,?,?,?,?)"),
                      {forma, evento, valor, valor, valor, nsu.isEmpty() ? QVariant() : QVariant(nsu),
                       e2e.isEmpty() ? QVariant() : QVariant(e2e), nsu.isEmpty() ? QVariant() : QVariant("A1"),
                       QVariant()});
}

// Written to the shop's database, while setPath() writes to the local one.
void SaleEngines::setConfignf(const char* column, const QVariant& value)
{
    ConfignfSettings(dm().dbdados).setValue(QLatin1String(column), value);
}

void SaleEngines::setPath(const char* column, const QVariant& value)
{
    PathSettings(dm().dblocal).setValue(QLatin1String(column), value);
}

} // namespace qvtest
