#pragma once
// Tfrmcadcli ("Cadastro de Agentes"): creates (`novo`) or changes the
// current client of `tblcli`. The field rules, the document search box, the
// postal-code, city and registry lookups and the save are public methods
// that tests call without showing the form.
#include "clients/ClientRecord.h"
#include "core/SharedRecords.h"
#include "core/ui/EditorFrame.h"

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrmcadcli : public EditorFrame {
    Q_OBJECT
public:
    explicit Tfrmcadcli(QWidget* parent = nullptr);

    bool novo = true;

    QLabel* lbtitulo;
    QLineEdit* edtbuscacnpj;
    QPushButton* btbuscacli;
    QLineEdit *edtcodigo, *edtidcli, *edtnome, *edtfantasia, *edtcnpj, *edtie;
    QPushButton *btbuscacnpj, *btbuscacnpjrfb;
    QLineEdit* edtcep;
    QPushButton* btbuscacep;
    QLineEdit *edtendereco, *edtnumero, *edtcomplemento, *edtbairro, *edtcidade;
    QPushButton* btbuscacidade;
    QLineEdit *edtuf, *edtreferencia, *edtfone, *edtemail, *edtemailnfe;
    QLineEdit *edtlimite, *edtfrete, *edtdtcad, *edtdiafechamentoconvenio, *edtdiavencimentoconvenio;
    QCheckBox *cbcliente, *cbfornece;
    QPlainTextEdit* edtobs;
    QPushButton *btsalva, *btcancela;

    // Fills the fields from `novo` (empty, both boxes ticked) or the current
    // row of `tblcli` and its observations; the form's opening.
    void FormShow();
    // The fields as a record and back.
    FichaCliente Ficha() const;
    void Mostra(const FichaCliente& f);

    // The document search box (Enter or btbuscacli).
    void BuscaDocumento();
    // The rules of leaving a field.
    void SaiDoCampo(QLineEdit* campo);
    // btbuscacep, Enter in CEP.
    void ConsultaCEPClick();
    // Enter in "Cidade".
    void LocalizaCidade();
    void btbuscacnpjClick(); // state registry
    void btbuscacnpjrfbClick(); // federal registry
    // "&Salvar": true when saved (the form then closes).
    bool btsalvaClick();

    // The municipality picker (its own form comes with the registry
    // lookups): given the filter on `cidades`, the chosen city and UF.
    using MunicipioPicker = std::function<std::optional<std::pair<QString, QString>>(const QString& filtro)>;
    static void InstalarBuscaMunicipio(MunicipioPicker picker);

protected:
    // Name, trade name, address and document of a registry's answer.
    void MostraEmpresa(const TCadastro_cliente& c);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The groups of fields, each laid from row `linha` on in the grid.
    void montaIdentificacao(QGridLayout* g, int& linha);
    void montaEndereco(QGridLayout* g, int& linha);
    void montaContato(QGridLayout* g, int& linha);
    void montaCredito(QGridLayout* g, int& linha);
    void montaObservacoes(QGridLayout* g, int& linha);
    // A caption and its field from `coluna` on.
    void par(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* campo, int span = 1);
    // The keys of the fields and what the buttons run.
    void ligaTeclas();
};
