/*
 * Resolves the client of a code and name field pair: a typed code is looked up directly, and an
 * empty field opens the client search. Both paths meet in LocalizaCliente, and the fields are then
 * filled from tblcli.
 */
#include "core/ui/ClienteDoCampo.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"

#include <QLineEdit>

bool EscolheClienteDoCampo(QLineEdit* codigo, QLineEdit* nome, bool consulta)
{
    std::optional<int> escolhido;
    if (!codigo->text().trimmed().isEmpty()) {
        escolhido = static_cast<int>(CodigoDoTexto(codigo->text()));
    } else {
        PedidoCliente pedido;
        pedido.consulta = consulta;
        escolhido = LookupScreens::searchClient(pedido).codigo;
    }
    // Leaving the search without a choice is treated like an unknown code: beep, notice, both
    // fields cleared and focus back on the code.
    if (!escolhido || !LocalizaCliente(*escolhido)) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Cliente não encontrado !!"), 0);
        codigo->clear();
        nome->clear();
        codigo->setFocus();
        return false;
    }
    // Rewrites the typed code with the one stored in the client's row.
    codigo->setText(tblcli().FieldByName(QStringLiteral("codigo")).AsString());
    nome->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
    return true;
}
