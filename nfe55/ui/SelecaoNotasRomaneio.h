#pragma once
// The frame the two note selection screens of the manifest picker share:
// the notes a manifest may take (authorized, not cancelled, issued on its
// date or later, attached to none) over the items of the current one, and
// this workstation's marks on them. Rows marked here are light green with
// navy text. ENTER keeps the marks, ESC clears them, the space bar marks or
// unmarks the current note. The picker attaches what is left marked.
#include "core/ui/GradeColunas.h"
#include "nfe55/Romaneios.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSet>

#include <functional>

class DataSet;
class QLabel;
class QPushButton;
class QTableView;

class SelecaoNotasRomaneio : public QDialog {
    Q_OBJECT
public:
    QLabel* lbtitulo;
    QTableView *dbgridnotas, *dbgriditens;
    QPushButton *btok, *btcancelar, *btmarcar;

    DataSet& tblnotas() const { return *notas_; }
    DataSet& tblitens() const { return *itens_; }

    // This workstation's marks cleared, the notes offered, the list focused.
    void FormActivate();
    // "ESPAÇADOR - Marcar / Desmarcar" on the current note.
    void btmarcarClick();
    void btokClick();
    void btcancelarClick();

    // The `numero` of every note the list shows.
    QList<int> Oferecidas() const;
    bool Marcada(int linha) const; // the list's row (0-based) marked here

    // The colours of a row marked here.
    static const QColor kFundoMarcada;
    static const QColor kFonteMarcada;

protected:
    SelecaoNotasRomaneio(NotaRomaneio tipo, const QDate& dataDoRomaneio, GradeColunas::Colunas colunasNotas,
                         GradeColunas::Colunas colunasItens, const std::function<void(QTableView&)>& largurasNotas,
                         const std::function<void(QTableView&)>& largurasItens, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NotaRomaneio tipo_;
    QDate data_;
    DataSet* notas_;
    DataSet* itens_;
    GradeColunas* modelo_;
    QSet<int> marcas_;
};
