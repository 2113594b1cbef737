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

class Tfrmgerenciadornfce : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmgerenciadornfce(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit *edtdti, *edtdtf;
    RadioGroup* rgstatus; // "Canceladas", "Enviadas", "Não enviadas", "Todas"
    RadioGroup* rgordem; // "Seq.natural", "Número", "Dt.Emissão"
    QLineEdit *edtcodigo, *edtnome;
    QPushButton* btbuscacli;
    QLineEdit *edtvlprod, *edtvldesc, *edttotalliquido;
    QTableView *dbgridnfce, *dbgridprodnfce;
    QLineEdit *edtxmlantes, *edtxmlenviado;
    QPushButton *btxmlantes, *btxmlenviado;
    QPushButton *btaplicar, *btlistagem, *btdanfce, *btcancelar, *btconsultar, *btexportarxml, *btexportartodos;
    QPushButton *btapagar, *btprocessarpendencias, *btprocessarpendencia, *btcsv, *btemail;
    QPushButton *btinutilizar, *btinutilizarmassa, *btvoltar;
    QToolButton* btmais; // "...": the queries of many rows and the repair tools

    DataSet& tblnfce() const { return *nfce_; }
    DataSet& tblnfce1() const { return *itens_; }
    GradeColunas& modeloNFCe() const { return *modelo_; }

    int status() const; // 0 Canceladas .. 3 Todas
    void setStatus(int indice);
    int ordem() const; // 0 Seq.natural, 1 Número, 2 Dt.Emissão
    void setOrdem(int indice);

    // First activation: this month, order "Número", the filter applied.
    void FormActivate();
    // "&Aplicar".
    void btaplicarClick();
    // "Ordenação" changed: the index only.
    void rgordemClick();
    // Invalid period dates become the first / last day of this month.
    void validarDatas();
    // Enter in `edtcodigo` / the "..." beside it.
    void edtcodigoEnter();
    void btbuscacliClick();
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
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool semLinha() const;
    int numeroAtual() const;
    QString campo(const char* nome) const;
    bool marcado(const char* nome) const;
    // The list read again, on the row of that `numero` when it still shows.
    void reposiciona(int numero);
    // Runs `acao` on every listed row, first to last.
    void paraCadaLinha(const std::function<void()>& acao);
    // The voiding (no protocol) or cancellation (protocol) of the current
    // row; with `perguntar` the event's print is offered after a cancellation.
    void inutilizaOuCancela();
    void reimprimeCancelamento();
    void imprimeEvento();
    void mostraArquivos();
    void titulo(const QString& texto, const QColor& cor);
    QDate inicio() const;
    QDate fim() const;

    DataSet* nfce_;
    DataSet* itens_;
    GradeColunas* modelo_;
    bool ativado_ = false;
    bool fechado_ = false;
};

// The manager shown modally and released (the utilities menu's key 6).
void MostrarGerenciadorNFCe();
