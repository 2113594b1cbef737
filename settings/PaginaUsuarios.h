#pragma once
// "Usuários" of "Tabelas auxiliares": the shop's operators (`usuarios`) with
// their passwords (kept as salted hashes, never shown), badge identifiers and
// waiter-app login, and the rights each holds (`acesso`, from the catalogue
// `acessos`). A list ("Cadastro de usuários") with the current user's rights
// beside it, and an editor ("Edição de usuário") whose rights panel appears
// once the user exists. "Imprimir crachá" previews every user's badge.
#include "settings/SettingsPage.h"

class DataSet;
class DataSetModel;
class QCheckBox;
class QGroupBox;
class QTabWidget;
class QVBoxLayout;

class PaginaUsuarios : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaUsuarios(Tfrmconfigdados& form);

    // `tblusuarios`, the current user's rights `tblacesso` (with the look-up
    // `descricao`) and the catalogue `tblacessos`.
    static DataSet& usuarios();
    static DataSet& acesso();
    static DataSet& acessos();

    void Carregar() override;
    void Novo();
    void Alterar();
    // "DEL - Apagar": the user and its rights, in one transaction.
    void Apagar();
    bool SalvarUsuario();
    void CancelarEdicao();
    // The rights panel's four buttons (and a double click in the catalogue).
    void ConcederAcesso();
    void ConcederTodos();
    void RemoverAcesso();
    void RemoverTodos();

    // "56" + the five-figure "yyddz" stamp of now + the code in five figures
    // + the EAN-13 check figure.
    static QString NovoCracha(int codigo);

    QTabWidget* pgcusuarios;
    QTableView *dbgridusuarios, *dbgridacessos_usuario, *dbgridacesso, *dbgridacessos;
    QPushButton *btnovo_user, *btaltera_user, *btapaga_user, *btcracha, *btsalva_user, *btcancela_user,
        *btincluir_acesso, *btincluir_todos, *btexcluir_acesso, *btexcluir_todos;
    QLineEdit *edtcodigo_user, *edtnome_user, *edtcpf, *edtuser_user, *edtsenha_user, *edtcomissao,
        *edtnome_dispositivo;
    QCheckBox* cbusar_dispositivo;
    QGroupBox* pnlacessos;

private:
    // The list page (its ESC button returned); the editor page's fields and
    // its rights panel; what the buttons run; the grids' models.
    QPushButton* montaLista();
    void montaCampos(QWidget* editor, QVBoxLayout* ev);
    void montaAcessos(QWidget* editor, QVBoxLayout* ev);
    void ligaBotoes(QPushButton* fechar);
    void ligaGrades();
    void lerAcessos();
    // Grants the catalogue's current right: false after the "already
    // granted" refusal.
    bool conceder();
    // Writes the editor's user (a new one gets its code); stays on the editor.
    bool gravarUsuario();
    // The user has a code to hold rights: a new one is stored first.
    bool usuarioGravado();
    QString cracha_; // the identifier being edited (hidden field)
};
