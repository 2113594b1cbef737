/*
 * Answers the finder buttons with what the item field should hold next: `{campo}` keeps the text,
 * `{}` empties it, and a value with true replaces it and acts as an Enter. Tabs, pre-sales and
 * orders pass the access check and, unless a tab is searched by its text, open a utility; quotes
 * are looked up directly and loaded from here.
 */
#include "tabs/ui/Localizadores.h"

#include "core/SqlLiteral.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/TerminalState.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/TelasAbas.h"

namespace {

// Gives the beep and the notice itself, so callers only have to hand the text back.
bool autorizado()
{
    if (VerificarAcesso(1500))
        return true;
    currentSound().beep();
    MostraAlerta(QStringLiteral("Usuário não autorizado a executar a operação ! (1500)"), 0);
    return false;
}

// The only number the statement finds; empty for none or several.
QString unico(const QString& sql, const SqlParams& p)
{
    // Two matches are as useless as none, because nothing tells which record the operator meant.
    const RowSet rs = dm().dbdados.Select(sql, p);
    return rs.rows.size() == 1 ? rs.rows.front().value(0).toString() : QString();
}

CampoItemApos utilitario(TelasAbas::Utilitario qual, const QString& campo)
{
    if (!autorizado())
        return {campo};
    // The utility loads the chosen record into the sale itself, so the field is emptied whether or
    // not something was chosen.
    TelasAbas::abrirUtilitario(qual);
    return {};
}

} // namespace

CampoItemApos BuscarComandas(const QString& campo)
{
    // Handled before the check below because utilitario makes its own; checking first would show a
    // refused operator the notice twice.
    if (campo.isEmpty())
        return utilitario(TelasAbas::Utilitario::Comandas, campo);
    if (!autorizado())
        return {campo};
    // When several open tabs share the `id2`, the order puts the lowest `numero` first.
    const QVariant id1 = dm().dbdados.SelectValue(
        QStringLiteral("select id1 from pre where tipo_movimento=2 and status=true and id2=? order by numero"),
        {campo});
    if (id1.isNull())
        return {campo};
    return {id1.toString(), true};
}

CampoItemApos BuscarPreVendas(const QString& campo) { return utilitario(TelasAbas::Utilitario::PreVendas, campo); }

CampoItemApos BuscarPedidos(const QString& campo) { return utilitario(TelasAbas::Utilitario::Pedidos, campo); }

CampoItemApos BuscarOrcamentos(const QString& campo)
{
    if (terminal().Terminal_Tipo_de_Movimento == 7) {
        // The `%` stands in front, so the end of `id1` is compared. With tabs 0012 and 0112 open,
        // "12" finds both and the text stays, while "012" finds only 0012 and loads it.
        const QString comanda = unico(QStringLiteral("select numero from pre where id1 like ? escape '!' and "
                                                     "status=true and tipo_movimento=2"),
                                      {QStringLiteral("%") + SqlLiteral::likeText(campo)});
        if (comanda.isEmpty())
            return {campo};
        CarregarComanda(comanda);
        return {};
    }
    QString numero;
    // An empty text would become a bare `%` and match quotes at random, even loading one if it
    // were the only one open; it goes to the search screen instead.
    if (!campo.isEmpty()) {
        const QString inicio = SqlLiteral::likeText(campo) + u'%';
        numero = unico(QStringLiteral("select numero from pre where tipo_movimento=0 and status=true and (id1 like ? "
                                      "escape '!' or id2 like ? escape '!' or id3 like ? escape '!')"),
                       {inicio, inicio, inicio});
    }
    // An empty number stands for no text, no match and several matches alike. It can still be
    // empty after the search screen, and then nothing is loaded.
    if (numero.isEmpty())
        numero = TelasAbas::buscarOrcamento(campo);
    if (!numero.isEmpty())
        CarregarOrcamento(numero);
    return {};
}
