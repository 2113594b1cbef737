/*
 * Edits the tax data of the product current in tblprod: its prod6 row and its tax-reform row in
 * prod9. The first showing fixes the product in codigo_ and loads both rows into the edit fields.
 * The lookups and the cloning only change the text of those fields, and nothing they bring reaches
 * the database until Salvar reads the fields back. Salvar checks the CFOP first and keeps it in
 * cfop_, which GravaProd6 needs, then writes prod6, prod9 and reopens tblprod6. The writes go by
 * codigo_ or by a list of codes, because the cursor of tblprod may move while the window is open.
 */
#include "products/udadosprod.h"

#include "core/AbntRounding.h"
#include "core/Cfop.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/MakerLineService.h"
#include "core/MakerWebServices.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/NeighbourServices.h"
#include "products/FiltroTeclas.h"
#include "products/ProductTables.h"
#include "products/ubuscaanp.h"
#include "products/ubuscaprod.h"
#include "products/JanelaProdutos.h"
#include "core/ui/kit/Fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Shared by both server lookups. It holds UTF-8 bytes, so it goes through QString::fromUtf8 before
// it is shown.
const char* const kSemOcorrencias = "Não foi encontrada ocorrências no servidor para este produto !";

// The prod6 columns the screen writes, in the order of the old update.
const char* const kProd6Update = "cfop=?,cst_icms=?,UN_Trib=?,Qtde_Trib=?,vBCSTRet=?,vICMSSTRet=?,pST=?,"
                                 "cst_pis_cofins=?,icms=?,pis=?,cofins=?,red_bc=?,cBenef=?,ANP=?,anp_tipo=?,pFCP=?,"
                                 "pDif=?,informacao_complementar=?";

// The product's tax row as the database holds it now.
void ReabreTributos()
{
    // tblprod6 is shared with the rest of the program and may already be open. The writes here go
    // by SQL past this dataset, so it is reread after them to show the new values.
    DataSet& t = tblprod6();
    if (t.Active())
        t.Refresh();
    else
        t.Open();
}

} // namespace

// The one table behind the tax-reform group: column of prod9 and caption. Its order places the
// fields on the screen and orders the columns in the SQL of GravaReforma. The names are joined
// into that SQL as they stand, so an entry must be a real column of prod9.
const std::vector<std::pair<QString, QString>>& Tfrmdadosprod::camposReforma()
{
    static const std::vector<std::pair<QString, QString>> c{
        {"cstis", "CST IS"},
        {"cclasstribis", "C. Class Trib"},
        {"aliqis", "Alíq. IS %"},
        {"aliqisespec", "Alíq. IS Espec. %"},
        {"cstcbs", "CST CBS"},
        {"cclasstribcbs", "C. Class Trib CBS"},
        {"aliqibsuf", "Alíq. IBS UF %"},
        {"aliqdifibsuf", "Alíq. Dif. IBS UF %"},
        {"vldevtribibsuf", "Vl. Dev. Trib. IBS UF R$"},
        {"aliqredibsuf", "Alíq. Red. IBS UF %"},
        {"aliqefetibsuf", "Alíq. Efet. IBS UF %"},
        {"aliqibsmun", "Alíq. IBS Mun. %"},
        {"aliqdifibsmun", "Alíq. Dif. IBS Mun. %"},
        {"vldevtribibsmun", "Vl. Dev. Trib. IBS Mun. %"},
        {"aliqredibsmun", "Alíq. Red. IBS Mun. %"},
        {"aliqefetibsmun", "Alíq. Efet. IBS Mun. %"},
        {"aliqcbs", "Alíq. CBS %"},
        {"aliqdifcbs", "Alíq. Dif. CBS %"},
        {"aliqefetcbs", "Alíq. Efet. CBS %"},
        {"vldevtribcbs", "Vl. Dev. Trib. CBS R$"},
        {"aliqredcbs", "Alíq. Red. CBS %"},
    };
    return c;
}

namespace {

// Tells the four code columns, kept as text, from the rest, which are numbers. Loading, saving and
// the field length all ask it, so a new code column must be added here too or it would be
// converted to a number and lose its leading zeros.
bool ehCodigo(const QString& coluna)
{
    return coluna == QLatin1String("cstis") || coluna == QLatin1String("cclasstribis")
           || coluna == QLatin1String("cstcbs") || coluna == QLatin1String("cclasstribcbs");
}

} // namespace

// The fields and both buttons must exist before ligaTeclas and ligaBotoes run, since these install
// filters on them, hand btvoltar to the key handling and connect the clicks. The dialog is the Qt
// parent of what is built here and deletes it.
Tfrmdadosprod::Tfrmdadosprod(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    MontaJanela(*this, "frmdadosprod", QStringLiteral("Dados complementares do produto"),
                QStringLiteral("Informações tributárias do produto"), QSize(1000, 640));

    montaTributos();
    montaReforma();

    btsalvar = CriaBotao(this, "btsalvar", QStringLiteral("&Salvar"), {676, 584, 150, 42}, QString());
    btvoltar = CriaBotao(this, "btvoltar", QStringLiteral("ESC - Voltar"), {834, 584, 150, 42}, QString());

    ligaTeclas();
    ligaBotoes();
}

// Builds the prod6 fields straight on the dialog, not inside a group: eventFilter tells them from
// the tax-reform fields by their parent. Moving one into a group box would make Enter save in it
// and stop its reformatting on leaving.
void Tfrmdadosprod::montaTributos()
{
    edtanp = ui::captionedField(this, "edtanp", QStringLiteral("Código ANP"), {16, 46, 150, 46}, {.maxLength = 15}, 8);
    btanp = CriaBotao(this, "btanp", QStringLiteral("..."), {170, 64, 34, 28}, QStringLiteral("Tabela ANP"));
    cbglp = new QCheckBox(QStringLiteral("Usar composição GLP"), this);
    cbglp->setObjectName(QStringLiteral("cbglp"));
    cbglp->setGeometry(216, 64, 180, 28);
    edtun_trib =
        ui::captionedField(this, "edtun_trib", QStringLiteral("UN Trib."), {404, 46, 80, 46}, {.maxLength = 6}, 8);
    edtqtde_trib = ui::captionedField(this, "edtqtde_trib", QStringLiteral("Qtde Trib."), {494, 46, 110, 46},
                                      {.maxLength = 20}, 8);
    edtcfop = ui::captionedField(this, "edtcfop", QStringLiteral("CFOP"), {16, 96, 70, 46}, {.maxLength = 4}, 8);
    edtcst_csosn = ui::captionedField(this, "edtcst_csosn", QStringLiteral("CST ICMS / CSOSN"), {96, 96, 120, 46},
                                      {.maxLength = 3}, 8);
    edticms = ui::captionedField(this, "edticms", QStringLiteral("Alíquota do ICMS %"), {226, 96, 130, 46},
                                 {.maxLength = 20}, 8);
    edtredbc = ui::captionedField(this, "edtredbc", QStringLiteral("Redução de Base do ICMS %"), {366, 96, 180, 46},
                                  {.maxLength = 20}, 8);
    // The withheld base, FCP and deferral take the money and five-decimal
    // texts the screen itself shows, longer than the figures typed.
    edtfcp = ui::captionedField(this, "edtfcp", QStringLiteral("FCP - Amparo a Pobreza"), {306, 230, 150, 46},
                                {.maxLength = 14}, 8);
    edtvbstretido = ui::captionedField(this, "edtvbstretido", QStringLiteral("BC ICMS ST Retido R$"),
                                       {16, 146, 130, 46}, {.maxLength = 14}, 8);
    bticmsretido = CriaBotao(this, "bticmsretido", QStringLiteral("..."), {150, 164, 34, 28},
                             QStringLiteral("Consultar ICMS retido no servidor"));
    edtaliqicmsstretido = ui::captionedField(this, "edtaliqicmsstretido", QStringLiteral("Aliq.ICMS ST Retido %"),
                                             {196, 146, 130, 46}, {.maxLength = 20}, 8);
    edtcBenef = ui::captionedField(this, "edtcBenef", QStringLiteral("Cod.Benefício Fiscal"), {336, 146, 120, 46},
                                   {.maxLength = 10}, 8);
    btcbenef = CriaBotao(this, "btcbenef", QStringLiteral("..."), {460, 164, 34, 28},
                         QStringLiteral("Consultar benefício fiscal no servidor"));
    edtpDif = ui::captionedField(this, "edtpDif", QStringLiteral("Diferimento do ICMS %"), {466, 230, 140, 46},
                                 {.maxLength = 14}, 8);
    // One hidden list serves both server lookups. It shows once a lookup has lines to offer, and
    // lista_ says how a chosen line is to be read.
    cblista = new QComboBox(this);
    cblista->setObjectName(QStringLiteral("cblista"));
    cblista->setGeometry(16, 196, 590, 28);
    cblista->setVisible(false);
    edtcstpis_cofins = ui::captionedField(this, "edtcstpis_cofins", QStringLiteral("CST PIS/COFINS"),
                                          {16, 230, 100, 46}, {.maxLength = 2}, 8);
    edtpis = ui::captionedField(this, "edtpis", QStringLiteral("PIS %"), {126, 230, 80, 46}, {.maxLength = 20}, 8);
    edtcofins =
        ui::captionedField(this, "edtcofins", QStringLiteral("COFINS %"), {216, 230, 80, 46}, {.maxLength = 20}, 8);
    edtdescricao = ui::captionedField(
        this, "edtdescricao", QStringLiteral("Informações complementares do produto para emissão da NFe (Modelo 55)"),
        {16, 280, 590, 46}, {.maxLength = 150}, 8);
    cbtudo = new QCheckBox(QStringLiteral("Aplicar a todos os produtos"), this);
    cbtudo->setObjectName(QStringLiteral("cbtudo"));
    cbtudo->setGeometry(16, 340, 240, 28);
    btclonar = CriaBotao(this, "btclonar", QStringLiteral("Clonar Tributação"), {266, 336, 160, 36},
                         QStringLiteral("Copiar a tributação de outro produto"));
    // Shown only while AplicaATodos runs.
    barra_progresso = new QProgressBar(this);
    barra_progresso->setObjectName(QStringLiteral("barra_progresso"));
    barra_progresso->setGeometry(16, 384, 590, 20);
    barra_progresso->setVisible(false);
}

// Lays the fields of camposReforma out in two columns and files each under its column name in
// `reforma`, where loading and saving find it. The 21 entries take eleven rows, the last one
// ending at 22 + 10 * 46 + 46 = 528 of the group's 530 pixels, so a twelfth row needs a taller
// group.
void Tfrmdadosprod::montaReforma()
{
    auto* grupo = new QGroupBox(QStringLiteral("Reforma Tributária"), this);
    grupo->setObjectName(QStringLiteral("gbreforma"));
    grupo->setGeometry(620, 40, 364, 530);
    int i = 0;
    for (const auto& [coluna, rotulo] : camposReforma()) {
        // Even entries go left, odd ones right. "cstcbs" is entry 4: x = 10 and y = 22 + 2 * 46 =
        // 114.
        const int x = 10 + (i % 2) * 178;
        const int y = 22 + (i / 2) * 46;
        // The "cst" test comes first because those columns are codes as well: "cstis" takes 3
        // characters, "cclasstribis" 6 and an amount such as "aliqis" 14.
        const int max = coluna.startsWith(QLatin1String("cst")) ? 3 : ehCodigo(coluna) ? 6 : 14;
        QLineEdit* e = ui::captionedField(grupo, ("edt" + coluna).toLatin1().constData(), rotulo, {x, y, 160, 46},
                                          {.maxLength = max}, 8);
        e->setGeometry(x, y + 18, 160, 26);
        reforma[coluna] = e;
        ++i;
    }
}

// Splits the fields in two sets that eventFilter treats differently. A new prod6 field belongs in
// the first list, and a numeric one also in the value list below and in SaiCampo, which name the
// same nine fields.
void Tfrmdadosprod::ligaTeclas()
{
    // Keys: the prod6 fields move with Enter/Down/Up; the additional text and
    // the tax-reform fields save with Enter.
    const QList<QLineEdit*> prod6{
        edtanp,        edtun_trib,          edtqtde_trib, edtcfop,          edtcst_csosn, edticms,   edtredbc,
        edtvbstretido, edtaliqicmsstretido, edtcBenef,    edtcstpis_cofins, edtpis,       edtcofins, edtfcp,
        edtpDif};
    EditKeys::Options opcoes;
    opcoes.arrows = true;
    for (QLineEdit* e : prod6) {
        EditKeys::install(e, btvoltar, opcoes);
        // The dialog watches these fields as well, for the loss of focus that triggers SaiCampo.
        // Their key presses pass through its filter untouched.
        e->installEventFilter(this);
    }
    for (QLineEdit* e : {edtanp, edtcfop, edtcst_csosn, edtcstpis_cofins})
        FiltroTeclas::algarismos(e);
    for (QLineEdit* e :
         {edtqtde_trib, edticms, edtredbc, edtvbstretido, edtaliqicmsstretido, edtpis, edtcofins, edtfcp, edtpDif})
        FiltroTeclas::valor(e);
    FiltroTeclas::semCaracteres(edtun_trib, QStringLiteral("\"'"));
    FiltroTeclas::semCaracteres(edtcBenef, QStringLiteral("\"'"));
    // The additional text and the tax-reform fields get no EditKeys, since the dialog's own filter
    // handles their Enter, Escape and arrows.
    QList<QLineEdit*> salvam{edtdescricao};
    for (const auto& [coluna, e] : reforma)
        salvam << e;
    for (QLineEdit* e : salvam) {
        FiltroTeclas::semCaracteres(e, QStringLiteral("\"'"));
        e->installEventFilter(this);
    }
}

void Tfrmdadosprod::ligaBotoes()
{
    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btvoltar, &QPushButton::clicked, this, [this] { reject(); });
    connect(btanp, &QPushButton::clicked, this, [this] { btanpClick(); });
    connect(btcbenef, &QPushButton::clicked, this, [this] { btcbenefClick(); });
    connect(bticmsretido, &QPushButton::clicked, this, [this] { bticmsretidoClick(); });
    connect(btclonar, &QPushButton::clicked, this, [this] { btclonarClick(); });
    // `activated` comes only from a choice by the user, so filling the list or setting its index
    // in code applies nothing by itself. The two lookups use different line layouts, hence the
    // test on lista_.
    connect(cblista, &QComboBox::activated, this, [this](int i) {
        const QString linha = cblista->itemText(i);
        if (lista_ == Lista::CBENEF)
            AplicaCBENEF(linha);
        else if (lista_ == Lista::ICMSRetido)
            AplicaICMSRetido(linha);
    });
}

void Tfrmdadosprod::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    // Loads once per dialog. Without the flag, hiding and showing the window again would read the
    // rows anew over what was typed.
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
}

// Does two jobs: reformats the numbers when a prod6 field loses focus, and runs the keys of the
// fields that save with Enter. Anything else returns false and goes on its normal way.
bool Tfrmdadosprod::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e)
        return false;
    // True for the additional text and for whatever sits inside the tax-reform group, whose fields
    // have the group as parent instead of the dialog.
    const bool salva = e == edtdescricao || e->parentWidget() != this;
    if (event->type() == QEvent::FocusOut && !salva) {
        SaiCampo();
        // Returns false so that the field still gets its own focus-out handling, such as hiding
        // the cursor.
        return false;
    }
    if (event->type() != QEvent::KeyPress || !salva)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Return:
    // Returning true ends the key here. Passed on, Enter would climb to QDialog, which may click a
    // default button after the save has already run.
    case Qt::Key_Enter: btsalvarClick(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Down: EditKeys::moveFocus(e, true); return true;
    case Qt::Key_Up: EditKeys::moveFocus(e, false); return true;
    default: return false;
    }
}

// Prepares both rows for the save. A missing prod6 row is inserted at once, so that saving this
// product can always be an update. A missing prod9 row is only noted in novo_reforma_tributaria
// and inserted on saving.
void Tfrmdadosprod::FormActivate()
{
    ativado_ = true;
    codigo_ = tblprod().FieldByName(QStringLiteral("codigo")).AsLargeInt();
    Database& db = dm().dbdados;
    if (db.SelectValue(QStringLiteral("select codigo from prod6 where codigo=?"), {codigo_}).isNull()) {
        Transaction tx(db);
        db.Exec(QStringLiteral("insert into prod6(codigo) values(?)"), {codigo_});
        // Committed before tblprod6 is reopened and CarregaProd6 reads, so both find the new row.
        tx.commit();
    }
    ReabreTributos();
    CarregaProd6(codigo_);

    const RowSet r9 = db.Select(QStringLiteral("select * from prod9 where codigo=?"), {codigo_});
    novo_reforma_tributaria = r9.rows.empty();
    for (const auto& [coluna, e] : reforma) {
        e->clear();
        if (novo_reforma_tributaria)
            continue;
        // The columns are found by name because the select takes them all, in whatever order the
        // table has.
        const QVariant v = r9.rows.front().value(r9.fieldIndex(coluna));
        // Codes are shown as stored and numbers as money text. A null number leaves the field
        // blank, unlike in CarregaProd6, where it shows as zero.
        e->setText(ehCodigo(coluna) ? v.toString() : v.isNull() ? QString() : Dinheiro(v.toDouble()));
    }
    edtanp->setFocus();
}

// Fills the prod6 fields from the row of any product; cloning calls it with another code. It
// leaves codigo_ alone, so the next save still writes to the product being edited. Without a row
// the fields keep their text.
void Tfrmdadosprod::CarregaProd6(qlonglong codigo)
{
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select ANP,UN_Trib,Qtde_Trib,cfop,cst_icms,icms,red_bc,vBCSTRet,pST,cBenef,cst_pis_cofins,"
                       "pis,cofins,informacao_complementar,anp_tipo,pFCP,pDif from prod6 where codigo=?"),
        {codigo});
    if (r.rows.empty())
        return;
    const Row& l = r.rows.front();
    // The indexes below follow the order of the select list: a column added in its middle shifts
    // every number after it.
    auto texto = [&l](int i) { return l.value(i).toString(); };
    auto numero = [&l](int i) { return Dinheiro(l.value(i).toDouble()); };
    edtanp->setText(texto(0));
    edtun_trib->setText(texto(1));
    edtqtde_trib->setText(numero(2));
    // The CFOP is shown in another form than the stored one. CfopParaGuardar turns it back in
    // Salvar.
    edtcfop->setText(CfopParaExibir(texto(3)));
    edtcst_csosn->setText(texto(4));
    edticms->setText(numero(5));
    edtredbc->setText(numero(6));
    edtvbstretido->setText(numero(7));
    edtaliqicmsstretido->setText(numero(8));
    edtcBenef->setText(texto(9));
    edtcstpis_cofins->setText(texto(10));
    edtpis->setText(numero(11));
    edtcofins->setText(numero(12));
    edtdescricao->setText(texto(13));
    cbglp->setChecked(l.value(14).toInt() == 1);
    edtfcp->setText(numero(15));
    edtpDif->setText(numero(16));
}

// Reformats all nine numeric prod6 fields whichever one was left, so values put in by code are
// evened out too. The tax-reform numbers are not touched here; they are converted only on saving.
void Tfrmdadosprod::SaiCampo()
{
    for (QLineEdit* e :
         {edtqtde_trib, edticms, edtredbc, edtvbstretido, edtaliqicmsstretido, edtfcp, edtpDif, edtpis, edtcofins})
        e->setText(FormataTextoValor(e->text()).trimmed());
}

void Tfrmdadosprod::btsalvarClick()
{
    // A refused CFOP keeps the window open with the typed data in place.
    if (Salvar())
        accept();
}

bool Tfrmdadosprod::Salvar()
{
    // The CFOP typed whole or not at all: a code cut short is refused.
    QString motivo;
    const std::optional<QString> cfop = CfopParaGuardar(edtcfop->text(), motivo);
    if (!cfop) {
        currentSound().beep();
        MostraAlerta(motivo, 0);
        edtcfop->setFocus();
        return false;
    }
    // Must be set before GravaProd6, which takes the CFOP from here and not from the field.
    cfop_ = *cfop;
    if (cbtudo->isChecked()) {
        currentSound().beep();
        if (MostraAlerta(QStringLiteral("Todos os produtos serão atualizados com as informações digitadas ?"), 1)
            && saleScreens().CheckAccess(110))
            AplicaATodos();
    } else {
        GravaProd6(codigo_, true);
    }
    // Goes to the product being edited only, even when the prod6 data goes to all.
    GravaReforma();
    ReabreTributos();
    return true;
}

// Writes what the fields hold now to the prod6 row of `codigo`, in a transaction of its own. The
// caller says whether the row exists: a wrong true updates nothing, a wrong false tries a second
// insert.
void Tfrmdadosprod::GravaProd6(qlonglong codigo, bool temLinha)
{
    auto v = [](const QLineEdit* e) { return TextoParaValor(e->text()); };
    const double base = v(edtvbstretido);
    const double aliquota = v(edtaliqicmsstretido);
    // The withheld ICMS has no field and is derived from base and rate: 123.45 at 18% gives
    // 22.221, stored as 22.22.
    const double retido = ArredondaABNT(base * aliquota / 100, 2);
    Database& db = dm().dbdados;
    Transaction tx(db);
    if (temLinha) {
        // The values are bound by position and must follow kProd6Update, with the code last for
        // the where. The insert below has its own order, with anp_tipo at the end instead of after
        // ANP.
        db.Exec(QStringLiteral("update prod6 set %1 where codigo=?").arg(QLatin1String(kProd6Update)),
                {cfop_, edtcst_csosn->text(), edtun_trib->text(), v(edtqtde_trib), base, retido, aliquota,
                 edtcstpis_cofins->text(), v(edticms), v(edtpis), v(edtcofins), v(edtredbc), edtcBenef->text(),
                 edtanp->text(), cbglp->isChecked() ? 1 : 0, v(edtfcp), v(edtpDif), edtdescricao->text(), codigo});
    } else {
        // The additional text belongs to the product the screen was opened for.
        db.Exec(QStringLiteral("insert into prod6(codigo,cfop,cst_icms,UN_Trib,Qtde_Trib,vBCSTRet,vICMSSTRet,pST,"
                               "cst_pis_cofins,icms,pis,cofins,red_bc,cBenef,ANP,pFCP,pDif,anp_tipo) "
                               "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {codigo, cfop_, edtcst_csosn->text(), edtun_trib->text(), v(edtqtde_trib), base, retido, aliquota,
                 edtcstpis_cofins->text(), v(edticms), v(edtpis), v(edtcofins), v(edtredbc), edtcBenef->text(),
                 edtanp->text(), v(edtfcp), v(edtpDif), cbglp->isChecked() ? 1 : 0});
    }
    tx.commit();
}

// Writes the fields to each product that tblprod lists under its current filter, not to the whole
// table. Each product commits on its own, so those already done stay written if a later one fails.
void Tfrmdadosprod::AplicaATodos()
{
    DataSet& t = tblprod();
    const DataSet::Bookmark posicao = t.GetBookmark();
    // The codes first: the rows the list shows now, whatever happens to the
    // table while the window stays alive between products.
    QList<qlonglong> codigos;
    // Keeps the controls bound to the table from following the cursor row by row. The bookmark is
    // restored before they are enabled again.
    t.DisableControls();
    t.First();
    while (!t.Eof()) {
        codigos << t.FieldByName(QStringLiteral("codigo")).AsLargeInt();
        t.Next();
    }
    t.GotoBookmark(posicao);
    t.EnableControls();

    barra_progresso->setRange(0, static_cast<int>(codigos.size()));
    barra_progresso->setValue(0);
    barra_progresso->setVisible(true);
    // Direct children are enough: disabling the tax-reform group disables the fields inside it.
    const QList<QWidget*> controles = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : controles)
        if (w != barra_progresso)
            w->setEnabled(false);
    Database& db = dm().dbdados;
    for (qlonglong codigo : codigos) {
        barra_progresso->setValue(barra_progresso->value() + 1);
        // Lets the bar repaint during the loop. User input is held back, so a click or key cannot
        // start a second save or close the window midway.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Checked for each product, since only the one being edited is sure to have its row from
        // FormActivate.
        const bool temLinha =
            !db.SelectValue(QStringLiteral("select codigo from prod6 where codigo=?"), {codigo}).isNull();
        GravaProd6(codigo, temLinha);
    }
    for (QWidget* w : controles)
        w->setEnabled(true);
    barra_progresso->setVisible(false);
    ReabreTributos();
    t.GotoBookmark(posicao);
}

// Writes all the tax-reform columns as one row of prod9. Names and values are gathered in the same
// pass over camposReforma, which keeps them paired by position.
void Tfrmdadosprod::GravaReforma()
{
    Database& db = dm().dbdados;
    QStringList colunas;
    QVariantList valores;
    for (const auto& [coluna, rotulo] : camposReforma()) {
        colunas << coluna;
        const QString texto = reforma.at(coluna)->text();
        valores << (ehCodigo(coluna) ? QVariant(texto) : QVariant(TextoParaValor(texto)));
    }
    Transaction tx(db);
    if (novo_reforma_tributaria) {
        // One mark more than there are columns, for the code placed first: 21 columns take 22
        // marks. The update instead puts the code last, where its where clause expects it.
        QStringList marcas(colunas.size() + 1, QStringLiteral("?"));
        valores.prepend(codigo_);
        db.Exec(QStringLiteral("insert into prod9(codigo,%1) values(%2)").arg(colunas.join(u','), marcas.join(u',')),
                SqlParams(valores));
    } else {
        QStringList atribuicoes;
        for (const QString& c : colunas)
            atribuicoes << c + QStringLiteral("=?");
        valores << codigo_;
        db.Exec(QStringLiteral("update prod9 set %1 where codigo=?").arg(atribuicoes.join(u',')), SqlParams(valores));
    }
    tx.commit();
    // The row exists from now on, so another save from this window updates it instead of inserting
    // it twice. Cleared only after the commit.
    novo_reforma_tributaria = false;
}

void Tfrmdadosprod::btanpClick()
{
    // Closing the table without a choice leaves the typed code as it is.
    if (const std::optional<QString> codigo = BuscarANP())
        edtanp->setText(*codigo);
}

// Splits a line of the form code|deferral, with an optional " Qt." tail that is dropped. In
// "AB123|33,33 Qt.2" the bar is at 5 and the tail at 11, so 11 - 5 - 1 = 5 characters are taken:
// "33,33". Without the tail, the length -1 takes the rest of the line.
void Tfrmdadosprod::AplicaCBENEF(const QString& linha)
{
    const qsizetype barra = linha.indexOf(u'|');
    const qsizetype qt = linha.indexOf(QLatin1String(" Qt."));
    edtcBenef->setText(linha.left(barra).trimmed());
    edtpDif->setText(FormataTextoValor5(linha.mid(barra + 1, qt < 0 ? -1 : qt - barra - 1)).trimmed());
}

// Here the rate comes before the bar and the base after it: "18,00|250,00" fills the rate with
// 18,00 and the base with 250,00. The withheld amount follows from them on saving.
void Tfrmdadosprod::AplicaICMSRetido(const QString& linha)
{
    const qsizetype barra = linha.indexOf(u'|');
    edtaliqicmsstretido->setText(FormataTextoValor(linha.left(barra)).trimmed());
    edtvbstretido->setText(FormataTextoValor(linha.mid(barra + 1)).trimmed());
}

void Tfrmdadosprod::btcbenefClick()
{
    const QStringList linhas = ConsultaCBENEF(tblprod().FieldByName(QStringLiteral("barra")).AsString());
    if (linhas.isEmpty()) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8(kSemOcorrencias), 0);
        return;
    }
    // A single answer is applied without opening the list.
    if (linhas.size() == 1)
        return AplicaCBENEF(linhas.front());
    lista_ = Lista::CBENEF;
    cblista->clear();
    cblista->addItems(linhas);
    // Nothing is preselected, because no line has been applied yet: the fields change only when
    // the user picks one.
    cblista->setCurrentIndex(-1);
    cblista->setVisible(true);
    cblista->showPopup();
}

void Tfrmdadosprod::bticmsretidoClick()
{
    const QStringList linhas = ConsultaICMSRetido(tblprod().FieldByName(QStringLiteral("barra")).AsString());
    if (linhas.isEmpty()) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8(kSemOcorrencias), 0);
        return;
    }
    lista_ = Lista::ICMSRetido;
    cblista->clear();
    cblista->addItems(linhas);
    // Unlike the benefit lookup, the first line is applied at once and shown as selected. The list
    // stays visible so that another line can replace it.
    cblista->setCurrentIndex(0);
    cblista->setVisible(true);
    AplicaICMSRetido(linhas.front());
}

// Copies the prod6 fields of another product into the screen, the additional text included. The
// tax-reform fields stay as they are, and nothing is stored until the save.
void Tfrmdadosprod::btclonarClick()
{
    // The picker moves and filters tblprod: the product being edited is put
    // back afterwards, so that the save writes to it.
    DataSet& t = tblprod();
    const QString filtro = t.Filtered() ? t.Filter() : QString();
    const QString indice = t.IndexName();
    const std::optional<int> escolhido = BuscarProduto();
    // Runs before the result is looked at, so filter, index and current product come back after a
    // cancelled pick as well.
    AbreTabela(t, filtro, indice);
    LocalizaNaTabela(t, QStringLiteral("codigo"), codigo_);
    if (!escolhido)
        return;
    const RowSet r = dm().dbdados.Select(QStringLiteral("select codigo from prod6 where codigo=?"), {*escolhido});
    if (r.rows.empty())
        return;
    CarregaProd6(*escolhido);
}

// Works on the product current in tblprod. The dialog lives on the stack and is gone, with its
// fields, when the modal run ends.
void AbreDadosProduto()
{
    Tfrmdadosprod form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
