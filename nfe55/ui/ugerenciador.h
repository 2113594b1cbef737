#pragma once
// Tfrmgerenciador ("Notas Fiscais Emitidas", "CONTROLE DE NF-e (Modelo
// 55)"): the shop's NF-e documents of the data module's `tblnfe` listed by
// period, situation, nature and recipient with their totals and the items
// of the current one (`tblnfe1`), and the operations on them: new, edit,
// delete, status toggle, transmit, DANFE, validation, XML save, query,
// export, attach, cancel or void, correction letter, e-mail. Every button and key is a public
// method that tests call without showing the form.
#include "core/ui/CoresDaLinha.h"
#include "core/ui/GradeColunas.h"
#include "nfce/GerenciadorDeNotas.h"

#include <QDate>
#include <QDialog>
#include <QVariantList>

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class QTableView;

// The list's filter as a condition with bound values: the period (dates
// compared as dates), the situation (0 "Canceladas", 1 "Enviadas", 2 "Não
// enviadas" where a Null `enviada` is not sent, 3 "Todas"), the nature as a
// prefix, and the recipient's code, or else a text its name contains.
struct FiltroNFe {
    QString condicao;
    QVariantList valores;
};
FiltroNFe FiltroDaListaNFe(const QDate& inicio, const QDate& fim, int situacao, const QString& natureza,
                           const QString& codigo, const QString& nome);

// What a row of `nfe` shows in the list: the brush and the font colour of
// its cells, by the rules in their order (a later one overrides).
using CoresLinhaNFe = CoresDaLinha;
struct EstadoLinhaNFe {
    bool enviada = false;
    bool cancelada = false;
    bool inutilizada = false;
    bool contingencia = false;
};
CoresLinhaNFe CoresDaLinhaNFe(const EstadoLinhaNFe& estado, bool selecionada, const QPalette& paleta);

// The columns of the document list and of the items of the current
// document (the manifests' NF-e lists show the same).
GradeColunas::Colunas ColunasDaListaNFe();
void LargurasDaListaNFe(QTableView& grade);
GradeColunas::Colunas ColunasDosItensNFe();

class Tfrmgerenciador : public GerenciadorDeNotas {
    Q_OBJECT
public:
    explicit Tfrmgerenciador(QWidget* parent = nullptr);

    // "Ordenação": "Seq.natural", "Número", "Dt.Emissão", "Dt.Saída".
    QLineEdit *edtnatureza, *edtbusca;
    QLineEdit *edtvlprodsempgto, *edtvlprod, *edtvlfrete, *edtvldespesas, *edttotalnf;
    QTableView *dbgridnf, *DBGridprodnf;
    QPushButton *btbuscaxmlantes, *btaplicar;
    QPushButton *btnova, *btaltera, *btapaga, *bttrocastatus, *btenviar, *btimprimedanfe, *btvalidar, *btsalvaxml;
    QPushButton *btconsulta, *btxmls, *btcancelanf, *btinutiliza, *btcarta, *btimprimecancelamentop, *btemail;
    QPushButton *btlista, *btremontaritens, *btremontaproddetudo, *btcarregar, *btparticionar, *btretorno, *btvolta;

    DataSet& tblnfe() const { return *notas_; }
    DataSet& tblnfe1() const { return *itens_; }

    // First activation: this month, the filter applied.
    void FormActivate() override;
    // "&Aplicar filtragem".
    void btaplicarClick();
    // "Ordenação" changed: the order only.
    void rgordemClick();
    // A change of `edtbusca`: the first listed row whose `cNF` begins with it.
    void edtbuscaChange();
    // Enter in `edtcodigo`.
    void edtcodigoEnter();

    void btnovaClick(); // Insert
    void btalteraClick(); // Enter, double click
    void btapagaClick(); // Delete
    void bttrocastatusClick();
    void btenviarClick();
    void btimprimedanfeClick(); // Ctrl+P
    void btvalidarClick();
    void btsalvaxmlClick();
    void btconsultaClick(); // F7
    void btxmlsClick(); // X
    void btbuscaxmlantesClick();
    void btcancelanfClick(); // Ctrl+C
    void btinutilizaClick();
    void btimprimecancelamentopClick();
    void btcartaClick(); // the correction letter
    void btemailClick();
    // The items rebuilt from the archived XML: of the current document after
    // a question, or of every listed one without.
    void btremontaritensClick();
    void btremontaproddetudoClick();
    // "Carregar ítens p/Venda": the items into the sale being entered.
    void btcarregarClick();
    // F8: an NF-e XML file chosen, its DANFE previewed; the shop's own note
    // of the current row's `cNF` stored in the archive (key + ".xml") and
    // its totals, id and file name written into the row after a question;
    // another of the shop's notes archived and taken into the row of its
    // Id, or a new one.
    void importarXML();
    // "F5 - Listagem": Tqrnf of the listed rows with the totals.
    void btlistaClick();
    // "Particionar NF": the items above the 500th go to a new document.
    void btparticionarClick();
    // "Fazer nota de retorno": the return-note screen, then the list read
    // again (it shows the documents made).
    void btretornoClick();
    // The closing: the two grids' layouts saved.
    void FormClose() override;

protected:
    bool teclaNaLista(const QKeyEvent& tecla) override;
    bool teclaNoCampo(QWidget* campo, const QKeyEvent& tecla) override;

private:
    void criaCamposDoFiltro();
    void criaTotais();
    void criaBotoes();
    void abreTabelas();
    void montaGrades();
    void ligaBotoes();
    QLayout* montaFiltro();
    QLayout* montaArquivos();

    bool marcado(const char* nome) const;
    // The list's filter as the fields stand.
    FiltroNFe filtroDaLista() const;
    // The list read again, on the row of that `numero` when it still shows.
    void reposiciona(int numero);
    // The unsent document built from its rows into the component (totals
    // first), behind the notice "Montando NF-e...".
    void montaNaoEnviada(int numero);
    // The archived file of the current row loaded into the component.
    bool carregaArquivo(const QString& arquivo);
    GradeColunas* modelo_;
    GradeColunas* modeloItens_;
    bool entrou = false;
    bool fechado_ = false;
};

// The manager, modal over the main window.
void MostrarGerenciadorNFe();
