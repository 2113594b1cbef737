#pragma once
// Tfrmgerenciadornfce ("Gerenciamento de NFCe"): the period's NFC-e rows of
// the data module's `tblnfce` with their state in colour, totals and the
// items of the current note (`tblnfce1`), and the operations on them:
// reprint, query, cancel or void, resend, delete, export, e-mail, the
// pending notes, the CFOP list report and the XML repair tools. Every
// button and key is a public method that tests call without showing the
// form; the operations of the other NFC-e routines come through
// OperacoesGerenciadorNFCe.
#include "core/ui/CoresDaLinha.h"
#include "core/ui/GradeColunas.h"
#include "nfce/GerenciadorDeNotas.h"

#include <QBrush>
#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class QRadioButton;
class QTableView;
class QToolButton;
struct ListagemNFCe;

// What a row of `nfce` shows in the list: the brush and the font colour of
// its cells, by the rules in their order (a later one overrides).
using CoresLinhaNFCe = CoresDaLinha;
struct EstadoLinhaNFCe {
    bool transmitida = false;
    bool inutilizada = false;
    bool contingencia = false;
    bool cancelada = false;
    bool comErro = false;
};
// The columns of an NFC-e's items (also the manifests' NFC-e selection).
GradeColunas::Colunas ColunasDosItensNFCe();

CoresLinhaNFCe CoresDaLinhaNFCe(const EstadoLinhaNFCe& estado, bool selecionada, const QPalette& paleta);
EstadoLinhaNFCe EstadoDaLinhaNFCe(DataSet& nfce, int linha);

class Tfrmgerenciadornfce : public GerenciadorDeNotas {
    Q_OBJECT
public:
    explicit Tfrmgerenciadornfce(QWidget* parent = nullptr);

    QLineEdit *edtvlprod, *edtvldesc, *edttotalliquido;
    QTableView *dbgridnfce, *dbgridprodnfce;
    QPushButton *btxmlantes, *btxmlenviado;
    QPushButton *btaplicar, *btlistagem, *btdanfce, *btcancelar, *btconsultar, *btexportarxml, *btexportartodos;
    QPushButton *btapagar, *btprocessarpendencias, *btprocessarpendencia, *btcsv, *btemail;
    QPushButton *btinutilizar, *btinutilizarmassa, *btvoltar;
    QToolButton* btmais; // "...": the queries of many rows and the repair tools

    DataSet& tblnfce() const { return *notas_; }
    DataSet& tblnfce1() const { return *itens_; }
    GradeColunas& modeloNFCe() const { return *modelo_; }

    // "Ordenação": 0 Seq.natural, 1 Número, 2 Dt.Emissão.
    // First activation: this month, order "Número", the filter applied.
    void FormActivate() override;
    // "&Aplicar".
    void btaplicarClick();
    // "Ordenação" changed: the index only.
    void rgordemClick();
    // Enter in `edtcodigo`.
    void edtcodigoEnter();
    // "Listagem": the report's title, total and CFOP lines (also previewed).
    ListagemNFCe btlistagemClick();
    void btdanfceClick(); // F5
    void btcancelarClick(); // F6
    void btconsultarClick(); // F2
    void btexportarxmlClick(); // F8
    void btexportartodosClick(); // F9
    void btapagarClick(); // Delete
    void btprocessarpendenciasClick();
    void btprocessarpendenciaClick();
    void consultarSemProtocolo();
    void consultarTudo();
    void btcsvClick();
    void btemailClick();
    // "..." beside the file edits: the file before transmission / the authorized one.
    void escolherArquivo(bool enviado);
    void remontarItens();
    void remontarItensTodas();
    void importarArquivosXML();
    void transferirArquivosNFCe3();
    void btinutilizarClick(bool emMassa);
    // The closing: memory trimmed, the grid's layout saved.
    void FormClose() override;

protected:
    bool teclaNaLista(const QKeyEvent& tecla) override;
    bool teclaNoCampo(QWidget* campo, const QKeyEvent& tecla) override;

private:
    void criaCampos();
    void criaBotoes();
    void criaMenuMais();
    void abreTabelas();
    void montaGrades();
    void ligaBotoes();
    QLayout* montaFiltro();
    QLayout* montaArquivos();

    bool marcado(const char* nome) const;
    // The list read again, on the row of that `numero` when it still shows.
    void reposiciona(int numero);
    // The voiding (no protocol) or cancellation (protocol) of the current
    // row; with `perguntar` the event's print is offered after a cancellation.
    void inutilizaOuCancela();
    void reimprimeCancelamento();
    void imprimeEvento();

    GradeColunas* modelo_;
    bool ativado_ = false;
    bool fechado_ = false;
};

// The manager shown modally and released (the utilities menu's key 6).
void MostrarGerenciadorNFCe();
