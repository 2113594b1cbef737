#pragma once
// The components the cash screens are made of, built alike: a
// read-only grid with the selected row in the active-caption colour, a
// button that leaves the focus where it is, a read-only total edit and a
// caption above its edit; and the opening of a data set with its display.
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/Money.h"
#include "core/NumberText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <optional>

namespace componentes {

// Money as the analyses show it: "1.234,50", no padding.
inline QString moeda(double v) { return FormataValor(v).trimmed(); }
inline QString moeda(Currency v) { return FormataValor(v).trimmed(); }

inline QTableView* grade(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #0054e3; selection-color: white; }"));
    g->horizontalHeader()->setDefaultSectionSize(92);
    return g;
}

// Opens the data set with the display of `fonte` (DisplayDataSet.h). The
// first time the display adds columns the rows are read again, so that the
// grids over it take them.
inline void abrirComExibicao(DataSet& ds, const QString& fonte)
{
    ds.Open();
    const int antes = ds.FieldCount();
    LigaExibicao(ds, fonte);
    if (ds.FieldCount() != antes) {
        ds.Close();
        ds.Open();
    }
}

// The font of a row whose `apagado` is true: red.
inline std::optional<QColor> apagadoEmVermelho(DataSet& d, int linha)
{
    const int c = d.FieldNames().indexOf(QStringLiteral("apagado"));
    if (c >= 0 && d.ValueAt(linha, c).toBool())
        return QColor(Qt::red);
    return std::nullopt;
}

// A period pair: a start that is not a date becomes the month's first day,
// an end that is not one its last day.
inline void corrigirPeriodo(QLineEdit* inicio, QLineEdit* fim)
{
    if (!DataValida(inicio->text()))
        inicio->setText(PrimeiroDiaDoMes());
    if (!DataValida(fim->text()))
        fim->setText(UltimoDiaDoMes());
}

inline QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(30);
    return b;
}

inline QLineEdit* total(QWidget* pai, const char* nome, int largura = 110)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(largura);
    return e;
}

inline QWidget* rotulado(QWidget* pai, const QString& texto, QWidget* campo)
{
    auto* w = new QWidget(pai);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(new QLabel(texto, w));
    l->addWidget(campo);
    return w;
}

// A report's results, hidden until it is processed, placed in its tab's
// layout `l` with the room the tab has. While they are hidden a stretch
// takes that room instead, so the filters stay together at the top of the
// tab rather than spread over an empty window.
class ResultadosDoRelatorio : public QObject {
public:
    ResultadosDoRelatorio(QBoxLayout& l, QWidget& resultados) : QObject(&resultados), l_(l)
    {
        l.addWidget(&resultados, 1);
        l.addStretch(0);
        espaco_ = l.count() - 1;
        resultados.installEventFilter(this);
        ocupar(resultados.isHidden());
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ShowToParent)
            ocupar(false);
        else if (e->type() == QEvent::HideToParent)
            ocupar(true);
        return false;
    }

private:
    void ocupar(bool espaco) { l_.setStretch(espaco_, espaco ? 1 : 0); }
    QBoxLayout& l_;
    int espaco_ = 0;
};

inline void resultadosNoLayout(QBoxLayout& l, QWidget& resultados) { new ResultadosDoRelatorio(l, resultados); }

// A report's progress as the routines report it: the bar follows, and the
// window repaints every 200 steps and at the end (user input waits).
inline std::function<void(int, int)> progresso(QProgressBar* barra = nullptr)
{
    return [barra](int feitas, int total) {
        if (barra) {
            barra->setMaximum(total);
            barra->setValue(feitas);
        }
        if (feitas % 200 == 0 || feitas == total)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// While a report runs its button is off (a second press would run it twice)
// and its bar, when it has one, shows from zero; both come back however the
// run ends, an error included.
class RelatorioEmCurso {
public:
    explicit RelatorioEmCurso(QPushButton* botao, QProgressBar* barra = nullptr) : botao_(botao), barra_(barra)
    {
        botao_->setEnabled(false);
        if (barra_) {
            barra_->setValue(0);
            barra_->show();
        }
    }
    ~RelatorioEmCurso()
    {
        if (barra_)
            barra_->hide();
        botao_->setEnabled(true);
    }
    RelatorioEmCurso(const RelatorioEmCurso&) = delete;
    RelatorioEmCurso& operator=(const RelatorioEmCurso&) = delete;

private:
    QPushButton* botao_;
    QProgressBar* barra_;
};

} // namespace componentes
