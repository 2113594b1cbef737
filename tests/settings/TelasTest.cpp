// QV_SCREENSHOTS=<folder> under Xvfb: the tabs of printing, scale, Internet,
// camera/TEF, pin pad, miscellaneous, tabs and quotes and the auxiliary
// tables as an operator sees them, with a shop filled in.
#include "core/DataSetModel.h"
#include "core/Field.h"
#include "core/SchemaManifest.h"
#include "pos/PrimeiraExecucao.h"
#include "settings/PaginaFormas.h"
#include "settings/PaginaUsuarios.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/Fotografia.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

// Drives the settings window tab by tab, each tab found by its name, under the engines the suite
// is instantiated with. One test fills a shop and takes pictures; the others check the minimum
// size of the tabs, the length of the text fields against the schema, and the titles of the lists.
// The checks that walk many widgets collect the offenders in a list and compare it with an empty
// one at the end, so that one run names them all.
class SettingsScreens : public SettingsEngines {};

TEST_P(SettingsScreens, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // A folder alone is not enough: under another engine the test skips too, so the pictures are
    // taken once, from SQLite.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    PrepararDadosPrimeiraExecucao();
    Database& banco = dm().dbdados;
    banco.Exec("insert into impressoras (codigo,descricao) values (1,'COZINHA'),(2,'BAR')");
    banco.Exec("insert into produtos (codigo,ref,descricao,un,venda,codigo_balanca) values "
               "(10,'PAO','PAO FRANCES KG','KG',14.9,'10'),(11,'REFRI','REFRIGERANTE LATA','UN',5.5,null)");
    banco.Exec("insert into dep (atalho,codigo) values ('P',10),('R',11)");
    banco.Exec("insert into complementos (atalho,descricao,valor) values ('QJ','QUEIJO EXTRA',3.5),"
               "('BC','BACON',4)");
    banco.Exec("insert into desdobra (descricao,parcelas,periodo,partida,forma,tipo) values "
               "('30/60/90',3,30,30,1,0),('MENSAL 3X',3,30,30,1,1)");
    banco.Exec("insert into usuarios (nome,usuario,comissao) values ('MARIA DA SILVA','MARIA',2),"
               "('JOAO PEREIRA','JOAO',0)");
    // The insert above leaves the user codes to the table, while this one counts on a user with
    // code 2, as does the edit picture below. A change to the users seeded before it must keep
    // that code in use.
    banco.Exec("insert into acesso (codigo_usuario,codigo_acesso) select 2,codigo from acessos where codigo<=40");
    setConfignf("smtp_host", QStringLiteral("smtp.paodourado.com.br"));
    setConfignf("smtp_porta", QStringLiteral("587"));
    setConfignf("smtp_user", QStringLiteral("loja@paodourado.com.br"));
    setPath("PINPAD_Porta", QStringLiteral("/dev/ttyUSB0"));
    setPath("PINPAD_Baud", 19200);
    Tfrmconfigdados& f = janela();
    f.show();
    f.FormActivate();
    const struct {
        const char* aba;
        const char* arquivo;
    } abas[] = {
        {"tsimpressoes", "configuracoes-impressoes.png"},
        {"tsbalanca", "configuracoes-balanca.png"},
        {"tsinternet", "configuracoes-internet.png"},
        {"tscameratef", "configuracoes-camera-tef.png"},
        {"tspinpad", "configuracoes-pinpad.png"},
        {"tsdiversas", "configuracoes-diversas.png"},
        {"tscomandas", "configuracoes-comandas.png"},
        {"tsparcelamentos", "configuracoes-parcelamentos.png"},
        {"tscomplementos", "configuracoes-complementos.png"},
        {"tsusuarios", "configuracoes-usuarios.png"},
        {"tsformas", "configuracoes-formas.png"},
        {"tsdepartamentos", "configuracoes-departamentos.png"},
    };
    for (const auto& a : abas) {
        f.MostrarAba(QString::fromLatin1(a.aba));
        // The wait runs the event loop, so that the tab just shown is laid out and painted before
        // its picture is taken.
        QTest::qWait(300);
        qvtest::SalvarTela(f, a.arquivo);
    }
    // The cast is unchecked: the tab name must be the one of the page class it is cast to.
    auto* usuarios = static_cast<PaginaUsuarios*>(f.Pagina(QStringLiteral("tsusuarios")));
    f.MostrarAba(QStringLiteral("tsusuarios"));
    // Alterar takes no code. It opens the row the shared users list stands on, so the row is
    // located first.
    ASSERT_TRUE(PaginaUsuarios::usuarios().Locate(QStringLiteral("codigo"), 2));
    usuarios->Alterar();
    QTest::qWait(300);
    qvtest::SalvarTela(f, "configuracoes-usuario-edicao.png");
    auto* formas = static_cast<PaginaFormas*>(f.Pagina(QStringLiteral("tsformas")));
    f.MostrarAba(QStringLiteral("tsformas"));
    // The form is filled for the picture and left unsaved.
    formas->Novo();
    formas->edtforma_forma->setText(QStringLiteral("CARTAO TEF"));
    formas->rgevento->setItemIndex(4);
    QTest::qWait(300);
    qvtest::SalvarTela(f, "configuracoes-forma-edicao.png");
}

// Each of these tabs asks no more room than a 1366 x 768 screen leaves it
// inside the window (title, two rows of tabs, frame).
TEST_P(SettingsScreens, TabsFitTheScreen)
{
    Tfrmconfigdados& f = janela();
    for (const char* aba :
         {"tsimpressoes", "tsbalanca", "tsinternet", "tscameratef", "tspinpad", "tsdiversas", "tscomandas",
          "tsparcelamentos", "tscomplementos", "tsusuarios", "tsformas", "tsdepartamentos"}) {
        const QSize minimo = pagina(aba).minimumSizeHint();
        // The limits come to 1306 wide and 598 high. A tab asking for exactly that passes, one
        // pixel more fails, and the tab's name is printed with the failure.
        EXPECT_LE(minimo.width(), 1366 - 60) << aba;
        EXPECT_LE(minimo.height(), 768 - 170) << aba;
    }
    (void)f;
}

// Every text field of every tab takes no more than its column keeps, so
// that what is typed is stored whole (a secret is kept encrypted in a
// column made for it).
TEST_P(SettingsScreens, EveryFieldFitsItsColumn)
{
    auto tabelaDe = [](SettingsStore s) {
        switch (s) {
        case SettingsStore::Path: return QStringLiteral("path");
        case SettingsStore::Sistema: return QStringLiteral("sistema");
        case SettingsStore::Confignf: return QStringLiteral("confignf");
        case SettingsStore::Composic: return QStringLiteral("composic");
        case SettingsStore::ConfNf: break;
        }
        // A store without a table here gives an empty name, which conferir takes as a sign to pass
        // the binding over.
        return QString();
    };
    QStringList conferidos, excedentes;
    auto conferir = [&](const QString& tabela, const Binding& b) {
        // The cast gives null for a control that is not a line edit, such as a check box, and the
        // binding is then left out.
        auto* e = qobject_cast<QLineEdit*>(b.control.data());
        if (!e || tabela.isEmpty() || b.kind == BindKind::Secret)
            return;
        const SchemaTable* t = SchemaManifest::table(tabela);
        const SchemaColumn* c = t ? t->column(b.column) : nullptr;
        // A binding to an unknown table or column counts as an offender too, so a mistyped name
        // fails the test instead of going unchecked.
        if (!c) {
            excedentes << QStringLiteral("%1.%2: sem coluna").arg(tabela, b.column);
            return;
        }
        if (c->type != ColumnType::String)
            return;
        conferidos << e->objectName();
        // An equal length passes. A QLineEdit with no limit set allows 32767 characters, so
        // against a column of 60 it is reported as 32767 > 60.
        if (e->maxLength() > c->length)
            excedentes << QStringLiteral("%1 (%2) %3.%4: %5 > %6")
                              .arg(e->objectName(), abaDe(e), tabela, b.column)
                              .arg(e->maxLength())
                              .arg(c->length);
    };
    for (SettingsPage* p : janela().findChildren<SettingsPage*>()) {
        for (const Binding& b : p->binder().bindings())
            conferir(tabelaDe(b.store), b);
        // A page that edits rows has a second set of bindings. Their table comes from edicao, not
        // from the store of each binding; a null linha means there is no such editor.
        if (const SettingsPage::EdicaoDeLinha e = p->edicao(); e.linha)
            for (const Binding& b : e.linha->bindings())
                conferir(e.tabela, b);
    }
    // An empty list of offenders would also come from a walk that found no fields. These names
    // prove that the walk reached them and compared them with a text column.
    for (const char* campo : {"edt_porta_pinpad", "edtimpressora_geral", "edtintegra_tef", "edtendereco_camera",
                              "edtmascara", "edtforma_forma"})
        EXPECT_TRUE(conferidos.contains(QLatin1String(campo))) << campo;
    EXPECT_EQ(excedentes, QStringList());
}

// The lists of the auxiliary tables, on a shop as its first start leaves
// it, caption every column they show: no stored column's name reaches the
// screen as a title.
TEST_P(SettingsScreens, EveryListCaptionsItsColumns)
{
    PrepararDadosPrimeiraExecucao();
    Tfrmconfigdados& f = janela();
    QStringList listas, crus;
    for (const char* aba : {"tsparcelamentos", "tsmodelosnfe", "tscomplementos", "tsusuarios", "tsformas",
                            "tsdepartamentos", "tsetapas", "tscartoes", "tsimpressoes"}) {
        f.MostrarAba(QString::fromLatin1(aba));
        for (QTableView* g : pagina(aba).findChildren<QTableView*>()) {
            // Tables on another kind of model have no dataset fields to compare with, and are not
            // counted in listas.
            auto* m = qobject_cast<DataSetModel*>(g->model());
            if (!m)
                continue;
            listas << g->objectName();
            for (int c = 0; c < m->columnCount(); ++c) {
                const Field* campo = m->fieldAt(c);
                const QString titulo = m->headerData(c, Qt::Horizontal).toString();
                // A title equal to the field's name means that no caption was given: a column
                // descricao titled "descricao" is reported. Hidden columns and those without a
                // field are skipped.
                if (!g->isColumnHidden(c) && campo && titulo == campo->FieldName())
                    crus << QStringLiteral("%1 (%2): %3").arg(g->objectName(), QLatin1String(aba), titulo);
            }
        }
    }
    // Proves that the search did find lists, since without any the check below would pass for
    // nothing.
    EXPECT_TRUE(listas.contains(QStringLiteral("dbgridoperacao"))) << listas.join(u' ').toStdString();
    EXPECT_EQ(crus, QStringList());
}

// A TEST_P suite runs no case until it is instantiated, and the name must be that of the fixture
// class.
QV_INSTANTIATE_BOTH_ENGINES(SettingsScreens);
