#pragma once
// One frame for the code pickers: a full-window background with the title
// strip, a search field where the picker has one, its grid or list, and the
// "ENTER - Ok" / "ESC - Voltar" pair. ENTER and a double click confirm, ESC
// cancels. Pickers over a data set keep their old cancel contract (the data
// set filtered to no row, which the sales-screen callers read) and hand the
// choice back as well.
#include "core/DataSetModel.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;

// The incremental search pattern: each blank becomes "* ", typed asterisks
// are dropped, the result is trimmed and ends in "*" ("COCA COLA" ->
// "COCA* COLA*", "a  b" -> "a* * b*"). Empty for an empty text.
QString PadraoPesquisa(const QString& texto);

// "((textsearch('<P>' in c1)) or (textsearch('<P>' in c2)) ...)", the
// pattern quoted through SqlLiteral (a quote in it stays a character).
QString FiltroPalavras(const QString& padrao, const QStringList& colunas);

// A data set's fields as grid columns, in the order and with the captions
// given; `apagada` tells rows drawn grey (deactivated products).
class ModeloDaGrade : public DataSetModel {
    Q_OBJECT
public:
    ModeloDaGrade(DataSet* dados, std::vector<std::pair<QString, QString>> colunas, QObject* parent);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Hides the other fields and puts the chosen ones in order, once per
    // shape of the data set (a saved layout applied after it stays).
    void arrumar(QTableView& grade);
    std::function<bool(int linha)> apagada;
    QColor textoApagada{Qt::gray}; // red where a row has ended rather than been deleted
    // A screen's own look of a row (colour, background, font): an invalid
    // value leaves the usual one.
    std::function<QVariant(int linha, int papel)> estilo;
    // The field whose column takes the grid's spare width (else the last one).
    QString esticada;

private:
    void mede(QTableView& grade);
    std::vector<std::pair<QString, QString>> colunas_;
    QHash<QString, QString> titulos_; // lower-case field -> caption
    int arrumadas_ = -1; // the column count last arranged
    bool medidaComLinhas_ = false; // the widths were taken with rows on screen
};

// Shows the data set in the grid through a ModeloDaGrade: read-only whole
// rows, the navy selected row, the grid's current row following the data
// set's (also after it is read again) and the columns arranged as given;
// the column of `esticada`, when named, takes the spare width.
ModeloDaGrade* MostraNaGrade(QTableView& grade, DataSet& dados, std::vector<std::pair<QString, QString>> colunas,
                             const QString& esticada = QString());

class QuadroDeEscolha : public QDialog {
    Q_OBJECT
public:
    QLabel* lbtitulo;
    QLineEdit* edtbusca = nullptr; // pickers with an incremental search
    QLabel* lbbusca = nullptr; // its caption
    QPushButton* btok;
    QPushButton* btvoltar;
    QTableView* dbgrid = nullptr; // pickers over a data set

    virtual void btokClick() = 0;
    virtual void btvoltarClick() = 0;

protected:
    QuadroDeEscolha(QWidget* parent, const QString& nome, const QString& caption, const QString& titulo, bool comBusca,
                    QSize tamanho = QSize(760, 480));
    // A grid over the data set in the frame's body.
    QTableView* criaGrade(DataSet& dados, std::vector<std::pair<QString, QString>> colunas);
    // The rectangle the body (grid or list) takes.
    QRect corpo() const;
    // Printable keys typed in the grid go to the search field: characters
    // from 32 up to `ultimoCaractere`, upper case, the double quote dropped;
    // Backspace removes the last one.
    void buscaPelaGrade(ushort ultimoCaractere);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keys of the grid a picker takes for itself (F7...); true when taken.
    virtual bool teclaDaGrade(QKeyEvent& event)
    {
        (void)event;
        return false;
    }
    ModeloDaGrade* modelo_ = nullptr;

private:
    ushort ultimoCaractere_ = 0;
};

// The incremental search of the product list and of the product, CFOP and
// ANP pickers on their data set: an empty text restores the base filter;
// otherwise the data set is put on the first row whose column starts with
// the text, trying each of `chaves` in turn (the product list first goes
// back to the base filter, `desdeOFiltroBase`; the pickers look among the
// rows they show); failing that it is filtered by the word search over
// `colunas` (joined to the base filter). A data set that already shows a
// filter is not read again for it.
void PesquisaIncremental(DataSet& dados, const QString& texto, const QString& filtroBase, const QStringList& chaves,
                         const QStringList& colunas, bool desdeOFiltroBase = false);
