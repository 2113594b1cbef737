/*
 * Paints a list cell by filling the style option as usual, letting a per-row rule replace its
 * background and text colour, and handing the option back to the style to draw.
 */
#include "core/ui/CoresDaLinha.h"

#include "core/DataSet.h"

#include <QApplication>
#include <QStyle>

bool MarcadoNaLinha(DataSet& dados, int linha, const char* coluna)
{
    const QStringList nomes = dados.FieldNames();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i].compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0) {
            const QVariant v = dados.ValueAt(linha, i);
            return !v.isNull() && v.toBool();
        }
    return false;
}

void CoresDaLinhaDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // Without an open dataset, or past its last row, the rule is not asked and the cell keeps the
    // style's look.
    if (dados_ && dados_->Active() && index.row() < dados_->RecordCount()) {
        const bool selecionada = o.state & QStyle::State_Selected;
        // The rule is told of the selection here, before the flag is cleared to keep the style's
        // highlight off the row's colours.
        const CoresDaLinha c = regra_(index.row(), selecionada, o.palette);
        // The rule paints the selection too.
        o.state &= ~QStyle::State_Selected;
        if (c.fundo)
            o.backgroundBrush = QBrush(*c.fundo);
        if (c.fonte)
            o.palette.setColor(QPalette::Text, *c.fonte);
    }
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
}
