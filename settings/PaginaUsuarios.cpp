/*
 * Builds and runs the settings tab for the shop's users: a list page and an editor page in
 * `pgcusuarios`. The grids sit on shared data sets whose cursors follow the selection, so the
 * commands act on the row selected in the list, and the granted rights are tied to that user as
 * detail rows. `Novo` and `Alterar` fill the editor, and nothing of the user reaches the table
 * until `gravarUsuario` writes it. The form's `novo_usuario` and the text of `edtcodigo_user`
 * decide whether that write appends or updates. Rights are written at once, each command in its
 * own transactions, which is why a new user has to be stored before the first grant.
 */
#include "settings/PaginaUsuarios.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DataSetModel.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/PasswordHash.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/EditKeys.h"
#include "payments/ColunasGrade.h"
#include "products/CodigosInternos.h"
#include "settings/uconfigdados.h"
#include "settings/uqrcracha.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// ENTER, ESC and both quotes are refused as typed in every field.
const QString kRecusados = QStringLiteral("\"'");

} // namespace

// Opened on first use, so callers such as `ligaGrades` need not wait for `Carregar`.
DataSet& PaginaUsuarios::usuarios()
{
    DataSet& t = dm().Tabela(S("tblusuarios"), dm().dbdados, S("usuarios"));
    if (!t.Active())
        t.Open();
    return t;
}

// Detail of `usuarios()`: `codigo` there selects the rows with the same `codigo_usuario` here, so
// this set holds the rights of the user under the list's cursor.
DataSet& PaginaUsuarios::acesso()
{
    DataSet& t = dm().Tabela(S("tblacesso"), dm().dbdados, S("acesso"));
    // The link is made once; later calls find the master already set and leave it alone.
    if (!t.Master())
        t.SetMaster(&usuarios(), S("codigo"), S("codigo_usuario"));
    return TabelaExibida(t, S("acesso"), S("descricao"));
}

// The rights the system knows, with no master. It is not opened here: `Novo` and `Alterar` do that
// when the editor is shown, so `conceder` checks that it is active.
DataSet& PaginaUsuarios::acessos() { return dm().Tabela(S("tblacessos"), dm().dbdados, S("acessos")); }

// Joins "56", a date stamp and the user's code, then adds the EAN-13 check digit. The code is
// padded to five places, so user 42 contributes 00042, and `right(5)` stops a longer code from
// stretching the text. The code must therefore be known before a badge can be made.
QString PaginaUsuarios::NovoCracha(int codigo)
{
    const QString doze = S("56") + CarimboYYDDZ(Clock::now()) + ZerosAEsquerda(codigo, 5).right(5);
    return doze + DigitoEAN13(doze);
}

PaginaUsuarios::PaginaUsuarios(Tfrmconfigdados& form) : SettingsPage(form, S("tsusuarios"))
{
    auto* v = new QVBoxLayout(this);
    pgcusuarios = new QTabWidget(this);
    pgcusuarios->setObjectName(S("pgcusuarios"));
    v->addWidget(pgcusuarios);

    // The list must be the first tab added and the editor the second: the rest of the class
    // switches pages by index, 0 for the list and 1 for the editor.
    QPushButton* fechar = montaLista();

    // The editor; ESC in its fields closes the window.
    auto* editor = new QWidget;
    editor->setObjectName(S("tsedicaousuario"));
    auto* ev = new QVBoxLayout(editor);
    btsalva_user = botao(editor, "btsalva_user", S("&Salvar"));
    btcancela_user = botao(editor, "btcancela_user", S("ESC - Cancelar"));
    // This is the list page's button, which rejects the dialog; `btcancela_user` only goes back to
    // the list.
    btvolta = fechar;
    montaCampos(editor, ev);
    montaAcessos(editor, ev);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(btsalva_user);
    eb->addWidget(btcancela_user);
    ev->addLayout(eb);
    pgcusuarios->addTab(editor, S("Edição de usuário"));

    // Wiring comes last because both calls use the buttons and grids created above.
    ligaBotoes(fechar);
    ligaGrades();
}

QPushButton* PaginaUsuarios::montaLista()
{
    // The list, with the current user's rights beside it.
    auto* listaPag = new QWidget;
    listaPag->setObjectName(S("tsusuarioslista"));
    auto* lv = new QVBoxLayout(listaPag);
    QPushButton* fechar = botao(listaPag, "btvolta_user", S("ESC - Cancelar"));
    // The actions are positional: new, alter, delete, close, and one that drops the new-user flag.
    // Empty braces in the other grids leave that slot without an action.
    const AcoesLista teclasLista{[this] { Novo(); }, [this] { Alterar(); }, [this] { Apagar(); },
                                 [fechar] { fechar->click(); }, [this] { this->form().novo_usuario = false; }};
    dbgridusuarios = lista(listaPag, "dbgridusuarios", teclasLista);
    // Shown for reading only: closing is its single action, and rights are changed in the editor.
    dbgridacessos_usuario = lista(listaPag, "dbgridacessos_usuario", {{}, {}, {}, [fechar] { fechar->click(); }, {}});
    auto* grades = new QHBoxLayout;
    grades->addWidget(dbgridusuarios, 3);
    grades->addWidget(dbgridacessos_usuario, 2);
    lv->addLayout(grades, 1);
    auto* lb = new QHBoxLayout;
    btnovo_user = botao(listaPag, "btnovo_user", S("INS - Novo"));
    btaltera_user = botao(listaPag, "btaltera_user", S("ENTER - Alterar"));
    btapaga_user = botao(listaPag, "btapaga_user", S("DEL - Apagar"));
    btcracha = botao(listaPag, "btcracha", S("Imprimir crachá"));
    for (QPushButton* b : {btnovo_user, btaltera_user, btapaga_user, btcracha, fechar})
        lb->addWidget(b);
    lv->addLayout(lb);
    pgcusuarios->addTab(listaPag, S("Cadastro de usuários"));
    return fechar;
}

void PaginaUsuarios::montaCampos(QWidget* editor, QVBoxLayout* ev)
{
    auto* g = new QGridLayout;
    ev->addLayout(g);
    edtcodigo_user = campo(g, "edtcodigo_user", S("Código"), 0, 0, 1);
    // The table gives the code, so it can't be typed. An empty text here also means "not stored
    // yet" to `gravarUsuario`, `usuarioGravado` and `RemoverTodos`.
    edtcodigo_user->setReadOnly(true);
    edtcodigo_user->setMaximumWidth(90);
    edtcodigo_user->setFocusPolicy(Qt::NoFocus);
    edtnome_user = campo(g, "edtnome_user", S("Nome do usuário"), 0, 1, 4, 40, kRecusados);
    edtcpf = campo(g, "edtcpf", S("CPF"), 0, 5, 2, 15, kRecusados);
    edtcpf->setMinimumWidth(140);
    edtuser_user = campo(g, "edtuser_user", S("Usuário ( Login)"), 2, 0, 2, 15, kRecusados);
    edtsenha_user = campo(g, "edtsenha_user", S("Senha"), 2, 2, 2, 15, kRecusados);
    edtsenha_user->setEchoMode(QLineEdit::Password);
    // Tells the user that an empty field keeps the stored password; for a new user `gravarUsuario`
    // refuses an empty one.
    edtsenha_user->setPlaceholderText(S("(mantida)"));
    edtcomissao = campo(g, "edtcomissao", S("Comissão %"), 2, 4, 1, 15, kRecusados);
    decimal(edtcomissao);
    cbusar_dispositivo = new QCheckBox(S("Usar login no aplicativo de comandas"), editor);
    cbusar_dispositivo->setObjectName(S("cbusar_dispositivo"));
    teclas(cbusar_dispositivo);
    g->addWidget(cbusar_dispositivo, 4, 0, 1, 3);
    edtnome_dispositivo = campo(g, "edtnome_dispositivo", S("Nome no dispositivo"), 4, 3, 2, 15, kRecusados);
    // These four are also upper-cased when saved. The password is left out, since it goes to
    // `HashSenha` as typed.
    for (QLineEdit* e : {edtnome_user, edtcpf, edtuser_user, edtnome_dispositivo})
        maiusculas(e);
    aoEnter(edtcomissao, [this] { SalvarUsuario(); });
    // The fields keep the widths their texts need; what is left of the
    // page goes to the rights.
    g->setColumnStretch(7, 1);
    edtnome_user->setMaximumWidth(420);
    edtuser_user->setMaximumWidth(180);
    edtsenha_user->setMaximumWidth(180);
    edtcomissao->setMaximumWidth(110);
    edtnome_dispositivo->setMaximumWidth(220);
}

// The user's rights are on the left and the system's on the right, so each arrow points the way a
// right moves: "<" grants and ">" takes away. The delete slot of the left grid and the alter slot
// of the right one do the same as the single arrows.
void PaginaUsuarios::montaAcessos(QWidget* editor, QVBoxLayout* ev)
{
    pnlacessos = new QGroupBox(S("Acessos do usuário"), editor);
    pnlacessos->setObjectName(S("pnlacessos"));
    auto* ag = new QGridLayout(pnlacessos);
    dbgridacesso = lista(pnlacessos, "dbgridacesso", {{}, {}, [this] { RemoverAcesso(); }, {}, {}});
    dbgridacessos = lista(pnlacessos, "dbgridacessos", {{}, [this] { ConcederAcesso(); }, {}, {}, {}});
    auto* meio = new QVBoxLayout;
    auto seta = [this, meio](const char* nome, const char* texto, const char* dica) {
        QPushButton* b = botao(pnlacessos, nome, S(texto));
        b->setToolTip(S(dica));
        b->setMaximumWidth(48);
        meio->addWidget(b);
        return b;
    };
    meio->addStretch(1);
    btincluir_acesso = seta("btincluir_acesso", "<", "Incluir o acesso selecionado ao usuário");
    btincluir_todos = seta("btincluir_todos", "<<", "Adicionar todos os acessos ao usuário");
    btexcluir_acesso = seta("btexcluir_acesso", ">", "Excluir o acesso selecionado do usuário");
    btexcluir_todos = seta("btexcluir_todos", ">>", "Excluir todos os acessos do usuário");
    meio->addStretch(1);
    ag->addWidget(new QLabel(S("Acessos concedidos"), pnlacessos), 0, 0);
    ag->addWidget(new QLabel(S("Acessos do sistema"), pnlacessos), 0, 2);
    ag->addWidget(dbgridacesso, 1, 0);
    ag->addLayout(meio, 1, 1);
    ag->addWidget(dbgridacessos, 1, 2);
    ev->addWidget(pnlacessos, 1);
}

void PaginaUsuarios::ligaBotoes(QPushButton* fechar)
{
    connect(btnovo_user, &QPushButton::clicked, this, [this] { Novo(); });
    connect(btaltera_user, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(btapaga_user, &QPushButton::clicked, this, [this] { Apagar(); });
    connect(btcracha, &QPushButton::clicked, this, [] { ImprimirCrachas(); });
    connect(fechar, &QPushButton::clicked, &form(), &QDialog::reject);
    connect(btsalva_user, &QPushButton::clicked, this, [this] { SalvarUsuario(); });
    connect(btcancela_user, &QPushButton::clicked, this, [this] { CancelarEdicao(); });
    connect(btincluir_acesso, &QPushButton::clicked, this, [this] { ConcederAcesso(); });
    connect(btincluir_todos, &QPushButton::clicked, this, [this] { ConcederTodos(); });
    connect(btexcluir_acesso, &QPushButton::clicked, this, [this] { RemoverAcesso(); });
    connect(btexcluir_todos, &QPushButton::clicked, this, [this] { RemoverTodos(); });
}

void PaginaUsuarios::ligaGrades()
{
    auto* mu = new DataSetModel(&usuarios(), this);
    dbgridusuarios->setModel(mu);
    // Must follow `setModel`, which gives the view a new selection model; one connected earlier
    // would no longer be the view's.
    mu->followSelection(dbgridusuarios->selectionModel());
    MostrarColunas(*dbgridusuarios, *mu,
                   {S("codigo=Código"), S("nome=Nome do usuário"), S("usuario=Usuário"), S("comissao=Comissão %")});
    // The grid beside the list and the one in the editor show the same data set, so they share one
    // cursor and a reread updates both.
    for (QTableView* grade : {dbgridacessos_usuario, dbgridacesso}) {
        auto* m = new DataSetModel(&acesso(), grade);
        grade->setModel(m);
        m->followSelection(grade->selectionModel());
        MostrarColunas(*grade, *m, {S("codigo_acesso=Código"), S("descricao=Acesso")});
    }
    auto* mc = new DataSetModel(&acessos(), this);
    dbgridacessos->setModel(mc);
    mc->followSelection(dbgridacessos->selectionModel());
    MostrarColunas(*dbgridacessos, *mc, {S("codigo=Código"), S("descricao=Acesso")});
}

// Users are read before rights, because the rights depend on which user is current.
void PaginaUsuarios::Carregar()
{
    AbreTabela(usuarios(), QString(), QString(), true);
    lerAcessos();
    pgcusuarios->setCurrentIndex(0);
    dbgridusuarios->setFocus();
}

// Closing and reopening fetches the rights again for the current user. It is needed after the
// direct SQL of the grant and remove commands, which doesn't pass through this data set.
void PaginaUsuarios::lerAcessos()
{
    DataSet& a = acesso();
    a.Close();
    a.Open();
}

void PaginaUsuarios::Novo()
{
    form().novo_usuario = true;
    for (QLineEdit* e : {edtcodigo_user, edtnome_user, edtcpf, edtuser_user, edtsenha_user, edtnome_dispositivo})
        e->clear();
    // Left empty on purpose: the badge contains the user's code, so `gravarUsuario` makes it once
    // the row has one.
    cracha_.clear();
    edtcomissao->setText(FormataValor(0).trimmed());
    cbusar_dispositivo->setChecked(false);
    // The rights are there from the start: the first one granted stores
    // the user (so it has a code to hold them).
    pnlacessos->show();
    AbreTabela(acessos(), QString(), QString(), true);
    lerAcessos();
    pgcusuarios->setCurrentIndex(1);
    edtnome_user->setFocus();
}

// Copies the current row into the editor; the data set itself isn't put into edit state until the
// save.
void PaginaUsuarios::Alterar()
{
    DataSet& u = usuarios();
    if (!u.Active() || u.IsEmpty())
        return;
    form().novo_usuario = false;
    auto texto = [&u](const char* c) { return u.FieldByName(S(c)).AsString(); };
    edtcodigo_user->setText(texto("codigo"));
    edtnome_user->setText(texto("nome"));
    edtcpf->setText(texto("cpf"));
    edtuser_user->setText(texto("usuario"));
    // The stored hash is never shown: left empty, the password stays.
    edtsenha_user->clear();
    edtcomissao->setText(FormataValor(u.FieldByName(S("comissao")).AsFloat()).trimmed());
    cbusar_dispositivo->setChecked(u.FieldByName(S("COMANDA_Usar_Dispositivo")).AsBoolean());
    edtnome_dispositivo->setText(texto("COMANDA_Nome_Dispositivo"));
    cracha_ = texto("user_senha").trimmed();
    // A stored badge that is a valid barcode is kept, so printed cards go on matching. Otherwise a
    // new one is prepared here, and it reaches the table only if the user is saved.
    if (!CodigoBarrasValido(cracha_))
        cracha_ = NovoCracha(u.FieldByName(S("codigo")).AsInteger());
    pnlacessos->show();
    AbreTabela(acessos(), QString(), QString(), true);
    lerAcessos();
    pgcusuarios->setCurrentIndex(1);
    dbgridacesso->setFocus();
}

// Returns to the list only after a successful write; a refused or failed one leaves the editor
// open with what was typed.
bool PaginaUsuarios::SalvarUsuario()
{
    if (!gravarUsuario())
        return false;
    pgcusuarios->setCurrentIndex(0);
    dbgridusuarios->setFocus();
    return true;
}

// Checks the fields and writes the user without leaving the editor, so it serves both the save
// button and the first grant to a new user. Returns false when data is missing or the write fails.
bool PaginaUsuarios::gravarUsuario()
{
    // An empty code counts as new even without the flag, since there is no stored row to update.
    const bool novo = form().novo_usuario || edtcodigo_user->text().trimmed().isEmpty();
    if (edtnome_user->text().trimmed().isEmpty() || edtuser_user->text().trimmed().isEmpty()
        || (novo && edtsenha_user->text().isEmpty()))
        return recusar(S("Falta dados para cadastrar um usuário !!"), edtnome_user);
    // The device name defaults to the first 15 characters of the user's name, the field's own
    // limit: "MARIA APARECIDA SILVA" gives "MARIA APARECIDA".
    if (cbusar_dispositivo->isChecked() && edtnome_dispositivo->text().trimmed().isEmpty())
        edtnome_dispositivo->setText(edtnome_user->text().left(15));
    DataSet& u = usuarios();
    const bool ok = gravar([&] {
        // The empty row and its contents share this transaction, so a failure in the second step
        // doesn't leave a blank user behind.
        Transaction tx(dm().dbdados);
        if (novo) {
            // The engine gives the code when the empty row is posted.
            u.Append();
            u.Post();
            edtcodigo_user->setText(u.FieldByName(S("codigo")).AsString());
            // Only now is the code known, and the badge is built from it.
            if (!CodigoBarrasValido(cracha_))
                cracha_ = NovoCracha(u.FieldByName(S("codigo")).AsInteger());
        } else if (!CodigoBarrasValido(cracha_)) {
            cracha_ = NovoCracha(u.FieldByName(S("codigo")).AsInteger());
        }
        // From here new and existing users take the same path: the current row is edited and
        // posted.
        u.Edit();
        try {
            u.FieldByName(S("nome")).SetValue(edtnome_user->text().toUpper());
            u.FieldByName(S("cpf")).SetValue(edtcpf->text().toUpper());
            u.FieldByName(S("usuario")).SetValue(edtuser_user->text().toUpper());
            // An empty password field leaves the stored hash untouched.
            if (!edtsenha_user->text().isEmpty())
                u.FieldByName(S("senha")).SetValue(HashSenha(edtsenha_user->text()));
            u.FieldByName(S("comissao")).SetValue(TextoParaValor(edtcomissao->text()));
            u.FieldByName(S("user_senha")).SetValue(cracha_);
            u.FieldByName(S("COMANDA_Usar_Dispositivo")).SetValue(cbusar_dispositivo->isChecked());
            u.FieldByName(S("COMANDA_Nome_Dispositivo")).SetValue(edtnome_dispositivo->text().toUpper());
            u.Post();
        } catch (...) {
            // Takes the data set out of edit state before passing the error on; otherwise the
            // shared list would stay stuck on a half-edited row. The rethrow skips the commit.
            if (u.State() != DataSetState::Browse)
                u.Cancel();
            throw;
        }
        tx.commit();
    });
    if (!ok) {
        if (novo)
            u.Refresh(); // the row the rolled-back transaction had posted
        return false;
    }
    edtsenha_user->clear();
    // The editor may stay open after a grant, so the next save has to update this row instead of
    // appending another.
    form().novo_usuario = false;
    lerAcessos();
    return true;
}

// With a code present nothing is written, so edits still in the fields wait for the save button.
// Without one the user is stored first, and a refusal there stops the caller.
bool PaginaUsuarios::usuarioGravado() { return !edtcodigo_user->text().trimmed().isEmpty() || gravarUsuario(); }

// There is no row to undo, because the fields reach the table only inside `gravarUsuario`. A user
// already stored by a first grant stays.
void PaginaUsuarios::CancelarEdicao()
{
    edtsenha_user->clear();
    pgcusuarios->setCurrentIndex(0);
    dbgridusuarios->setFocus();
}

void PaginaUsuarios::Apagar()
{
    DataSet& u = usuarios();
    if (!u.Active() || u.IsEmpty())
        return (void)recusar(S("Não existe ítem para excluir !!"));
    if (!confirmar(S("O ítem selecionado será excluído ?!")))
        return;
    // Read while the row to be deleted is still the current one.
    const int codigo = u.FieldByName(S("codigo")).AsInteger();
    gravar([&] {
        // The user's rights go with it: a later user never inherits them.
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(S("delete from acesso where codigo_usuario=?"), {codigo});
        u.Delete();
        tx.commit();
    });
    // Another user is now current, so the rights beside the list are read for that one.
    lerAcessos();
}

// Grants the right under the cursor of `acessos()` to the user in the editor. With no right to
// grant it does nothing and returns true; false means the user already had it. Callers reread the
// grid themselves, which lets `ConcederTodos` do so once.
bool PaginaUsuarios::conceder()
{
    DataSet& c = acessos();
    if (!c.Active() || c.IsEmpty())
        return true;
    const qlonglong usuario = CodigoDoTexto(edtcodigo_user->text());
    const qlonglong direito = CodigoDoTexto(c.FieldByName(S("codigo")).AsString());
    // Looks in the table for the pair first, so a right isn't inserted twice: if user 7 already
    // has right 12 the count is 1 and the refusal shows 12.
    const bool concedido = dm().dbdados
                               .SelectValue(S("select count(*) from acesso where codigo_usuario=? and codigo_acesso=?"),
                                            {usuario, direito})
                               .toInt()
                           > 0;
    if (concedido)
        return recusar(S("O acesso selecionado já foi concedido (%1)!").arg(direito));
    gravar([&] {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(S("insert into acesso (codigo_usuario,codigo_acesso) values (?,?)"), {usuario, direito});
        tx.commit();
    });
    return true;
}

void PaginaUsuarios::ConcederAcesso()
{
    // The new row needs the user's code, so an unsaved user is stored first; if that fails,
    // nothing is granted.
    if (!usuarioGravado())
        return;
    conceder();
    lerAcessos();
}

void PaginaUsuarios::ConcederTodos()
{
    if (!usuarioGravado())
        return;
    if (!confirmar(S("Todos os acessos serão concedidos a este usuário ?!"), false))
        return;
    DataSet& c = acessos();
    // `conceder` works on the current row, so the loop has to move the cursor itself; the bookmark
    // puts the selection back afterwards. Each right is committed separately, so those granted
    // before a failure remain.
    const auto marca = c.GetBookmark();
    for (c.First(); !c.Eof(); c.Next())
        conceder();
    c.GotoBookmark(marca);
    lerAcessos();
}

void PaginaUsuarios::RemoverAcesso()
{
    DataSet& a = acesso();
    if (!a.Active() || a.IsEmpty())
        return (void)recusar(S("Sem ítem selecionado para efetuar a exclusão !"));
    if (!confirmar(S("O acesso selecionado será excluído do usuário ?!")))
        return;
    gravar([&] {
        Transaction tx(dm().dbdados);
        // Deletes through the data set the grid shows, so no `lerAcessos` follows as it does after
        // direct SQL.
        a.Delete();
        tx.commit();
    });
}

void PaginaUsuarios::RemoverTodos()
{
    // A user without a code has no stored rights to remove.
    if (edtcodigo_user->text().trimmed().isEmpty())
        return;
    if (!confirmar(S("Todos os acessos do usuário serão removidos ?!"), false))
        return;
    gravar([&] {
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(S("delete from acesso where codigo_usuario=?"), {CodigoDoTexto(edtcodigo_user->text())});
        tx.commit();
    });
    lerAcessos();
}
