#pragma once
// A client or supplier row of `cliente` as its edit form writes it: the
// search text `dados`, the id, and the save (one statement in one
// transaction, then the observations file and the partner registry).
// Everything runs without a window; the one question of the save is asked
// through a callback.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// The form's fields as shown (texts as typed; the days as typed).
struct FichaCliente {
    QString id; // empty: made at save
    QString codigo; // empty: a new client
    QString nome, fantasia, endereco, numero, complemento, bairro, referencia, cep, cidade, uf;
    QString cnpj, ie, fone, email, email_nfe;
    QString limite, frete; // money texts
    QString datacadastro; // dd/mm/yyyy
    QString dia_fechamento, dia_vencimento; // agreement days
    bool cliente = true;
    bool fornecedor = true;
    QString obs; // the observations memo
};

// A save stopped before anything was written: the message to show.
class RecusaCadastro : public std::runtime_error {
public:
    explicit RecusaCadastro(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

// The observations file of a client: folder and file name
// (<data folder>\documentos, cli_<code>.txt).
QString PastaObservacoes();
QString ArquivoObservacoes(int codigo);
QString LeObservacoesCliente(int codigo);

// The fields of a row of `tblcli` (current row) as the form shows them.
FichaCliente FichaDoCliente();

// The search text: name, trade name, street, number, complement, district,
// reference, CEP, city, UF, document, IE, phone, e-mail and NF-e e-mail
// joined by single blanks, then " " + each contact phone.
QString TextoDeBusca(const FichaCliente& f, const QStringList& fonesContatos);
// The phones of the client's contacts, in their order.
QStringList FonesDosContatos(int codigo);

// An agreement day: empty is none; a whole number from 1 to 31; anything
// else raises RecusaCadastro with the field's notice.
std::optional<int> DiaConvenio(const QString& texto, const QString& campo);

// Saves the client as the form's "Salvar" does and returns its code. A
// document held by another client asks `atualizarOutro` ("Cliente já
// cadastrado. Atualizar dados ?!"): yes saves over that client keeping its
// id, no returns std::nullopt and writes nothing. A refused day raises
// RecusaCadastro; a database error rolls back and raises. `tblcli` is left
// on the saved client (LocalizaCliente); its observations file is written. The
// partner registry is the caller's to tell afterwards (EnviaParceiro).
std::optional<int> SalvaCliente(FichaCliente& f, const std::function<bool()>& atualizarOutro);

// Posts the saved client to the maker's partner registry. The client is read
// here; the post runs on a worker thread (its time-out would freeze the
// window while the maker's host does not answer) and returns at once. A
// failure is logged, without the party's data, back on this thread.
void EnviaParceiro(int codigo);

// The client has ledger rows not settled (`ficha.baixado<>true`).
bool TemLancamentosAbertos(int codigo);
// Deletes the client (contacts, addresses, ledger rows and sales stay) and
// logs it; refuses with RecusaCadastro when it has open ledger rows.
void ApagaCliente(int codigo, const QString& nome);

// One contact of `cli1` as its editor shows it.
struct ContatoCliente {
    std::optional<int> indice; // none: a new contact
    QString nome, fone, email;
};
// Inserts or changes the contact of the client (texts cut to their
// columns), then rebuilds the client's `dados`; the contact's `indice`.
// "Falta dados para cadastrar o contato !" without name or phone.
int SalvaContato(int codigoCliente, const ContatoCliente& c);
// Rewrites `dados` from the stored row and its contacts' phones; `tblcli`
// is left on the client (LocalizaCliente).
void RefazDadosCliente(int codigoCliente);
void ApagaContato(int codigoCliente, const QString& nomeCliente, int indice);

// One delivery address of `cli2` as its editor shows it.
struct EnderecoCliente {
    std::optional<int> indice; // none: a new address
    QString endereco, numero, complemento, bairro, cep, cidade, uf, referencia;
    QString id; // empty: the company CNPJ + the moment "yyyyMMddhhmmsszzz"
    QString taxa; // money text
};
// Inserts or changes the address; its `indice`. "Falta dados para salvar o
// endereço !" without a street. The id is made for a new address.
int SalvaEndereco(int codigoCliente, EnderecoCliente& e);
void ApagaEndereco(int codigoCliente, const QString& nomeCliente, int indice);

// The CEP passes the validator's postal-code check (8 figures, "-" and "."
// ignored): only then is the postal-code service asked.
bool CEPValido(const QString& cep);

// "Ver no MAPS": each non-empty part (trimmed) followed by ",", the UF last;
// empty when every part is empty. The address as the web map's query.
QString TextoDoMapa(const QStringList& partes, const QString& uf);
// <map base>/maps?q=<text, encoded>; the base is path.MAPAS_Endereco.
QString EnderecoDoMapa(const QString& texto);
