#pragma once
// The frame the utilities of open records of the `pre` family share (tabs,
// pre-sales, orders): the record list over the screen's own VistasPre, the
// list of the current record's items painted by state and by this
// workstation's marks, the summary fields, the space-bar mark and the DEL
// that deactivates or reactivates an item, the action buttons shown only
// while the list they act on has the focus, keys bound per list, and the
// grid layouts read when a grid first has its columns and saved on close.
// A screen adds its own lists, pages, fields and actions; every button and
// key is a public method tests drive without showing the window.
#include "core/ui/GradeColunas.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class DataSet;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class VistasPre;

class UtilitarioPre : public QDialog {
    Q_OBJECT
public:
    ~UtilitarioPre() override;

    // The views the screen shows (tblpre the records, tblpre1 the current
    // record's items, tblpre3 their add-ons, tblpre2 and tblpre8 its
    // advances and delivery address, tblpre11 the marks).
    VistasPre& vistas() { return *vistas_; }

    QLineEdit *edtconsumo, *edtcancelamentos, *edttotal_marcado;
    QPushButton *btcarregar, *btapagar, *btapagaritem, *btmarcar, *btvoltar;

    // The record current in the list (pre.numero); 0 when none.
    qint64 RegistroAtual();
    // The items of the current record this workstation marked (pre1.item).
    const QSet<qint64>& marcados() const { return marcados_; }

    // Space bar, double click on an item: marks or unmarks the current item
    // here; "Selecionado R$" follows.
    void btmarcarClick();
    // The caption of the item button: "DEL - Reativar" for a deleted item.
    void AtualizarBotaoItem();
    // Which action buttons show, by the list that has the focus; entering
    // the record list turns the item pages back to the first.
    void MostrarBotoesDe(QWidget* lista);
    // Every activation (showing the window runs it): the screen's lists
    // again and the focus where the screen wants it.
    virtual void FormActivate() = 0;
    // The summary fields of the page shown.
    virtual void AtualizarResumo() = 0;
    // "Selecionado R$": the current record's items marked here.
    void AtualizarSelecionado();

    // The grid layouts saved (once).
    void FormClose();

    // The client of that code into the two fields; false when none.
    static bool MostrarCliente(int codigo, QLineEdit* campoCodigo, QLineEdit* campoNome);

    // Those columns of `dados` shown as money text ("8,50").
    static void ColunasDinheiro(DataSet& dados, std::initializer_list<const char*> campos);

protected:
    // `filtroAbertos`: the open records the screen lists ("tipo_movimento=3
    // and status<>false"); `indice`: the order of the record list (empty:
    // natural); `semItem`: the notice of DEL with no item; `legendaApagar`:
    // the caption of F3.
    UtilitarioPre(const QString& filtroAbertos, const QString& indice, const QString& semItem,
                  const QString& legendaApagar, QWidget* parent);

    enum class Pintura {
        MarcasESituacao, // the item list: this workstation's marks, then the state
        Situacao, // the state only, transferred items painted too
        SituacaoSemTransferidos, // the state only, transferred items as active ones
        Nenhuma,
    };
    // A read-only list of `dados` with those columns; `layout` (a file of
    // the program folder, empty: none) is applied when the grid first has
    // its columns, after `larguras`, and saved by FormClose.
    QTableView* criaLista(QWidget* pai, const char* nome, DataSet& dados, GradeColunas::Colunas colunas,
                          const QString& layout, Pintura pintura = Pintura::Nenhuma,
                          std::function<void(QTableView&)> larguras = {});
    // The record list (tblpre) and the item list (tblpre1) the frame acts on.
    void defineListas(QTableView* registros, QTableView* itens, QTabWidget* paginasItens = nullptr);

    // A read-only, bold, right-aligned summary field that never takes the focus.
    static QLineEdit* CampoResumo(QWidget* pai, const char* nome);
    // Captions over their fields, side by side.
    QGridLayout* GradeResumo(std::initializer_list<std::pair<const char*, QLineEdit*>> campos);

    // A record identifier typed into `id` that begins with `prefixo` ("571"
    // pre-sale cards, "572" orders) and is a valid barcode moves into
    // `barra`; true when it moved.
    static bool MoverCodigoBarras(QLineEdit* id, QLineEdit* barra, const QString& prefixo);
    // A date field "dd/mm/yyyy" (mask 00/00/0000) and its day as
    // 'yyyy-mm-dd' for a bound filter (an invalid text: an invalid date).
    static QLineEdit* CampoData(QWidget* pai, const char* nome);
    static QDate DiaDoCampo(const QLineEdit* campo);
    // A client search: ENTER in `codigo` finds the code typed (not found:
    // "Cliente não encontrado !!", both fields emptied) or, empty, opens the
    // client picker; `busca` ("...") opens the picker. ENTER, ESC and '"'
    // are never typed into the code. Leaving the code, or a pick through
    // "...", runs `aoSair`.
    void ligaCampoCliente(QLineEdit* codigo, QLineEdit* nome, QPushButton* busca, std::function<void()> aoSair);

    // The button shows only while one of `listas` has the focus.
    void mostraCom(QPushButton* botao, std::initializer_list<QWidget*> listas);
    // `tecla` pressed in `onde` runs `acao` (Return stands for Enter too);
    // the widget is watched from then on.
    void ligaTecla(QWidget* onde, int tecla, std::function<void()> acao);

    // The open records again (the open filter, the screen's order), this
    // workstation's marks forgotten when a record is listed, the items, the
    // summary and "Selecionado R$" 0,00.
    void AtivarAbertos();
    // The records as `filtro` says (values bound), the items read again.
    void filtrarRegistros(const QString& filtro, const QVariantList& valores = {});
    const QString& filtroAbertos() const { return filtroAbertos_; }
    // The items and this workstation's marks read again, the list repainted.
    void releItens();

    // The terminal's movement type allows loading (refused above 4 with the
    // notice).
    static bool ModoPermiteCarregar();
    // F3's common steps: no record (`semRegistro`), right 1550, the
    // question; the record's number, or 0 when refused.
    qint64 ConfirmarExclusao(const QString& semRegistro, const QString& pergunta);
    // After a deletion: every view read again, the summary.
    void ReabrirAposExclusao();
    // DEL on the current row of `itens`: right 1570 (silent), the state
    // rules and the question, the change with the record's totals, the
    // lists read again (`releOutras` before the row is found again) and the
    // summary. True when the item changed.
    bool AlternarItem(DataSet& itens, const std::function<void()>& releOutras = {});

    // The current record moved (after its marks were read again).
    virtual void RegistroMudou() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releMarcas();

    std::unique_ptr<VistasPre> vistas_;
    QString filtroAbertos_;
    QString semItem_;
    QTableView* registros_ = nullptr;
    QTableView* itens_ = nullptr;
    QTabWidget* paginasItens_ = nullptr;
    QSet<qint64> marcados_;
    std::vector<std::pair<QPushButton*, QList<QWidget*>>> botoes_;
    QHash<QObject*, QHash<int, std::function<void()>>> teclas_;
    std::vector<std::pair<QTableView*, QString>> layouts_;
    bool fechado_ = false;
};
