#include "products/SalvaEmTransacao.h"

#include "core/DataSet.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"

#include <exception>

bool SalvaEmTransacao(const std::function<void()>& grava, std::initializer_list<DataSet*> dados)
{
    QString erro;
    try {
        Transaction tx(dm().dbdados);
        grava();
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    // The transaction is rolled back by now; the screens show what stands.
    for (DataSet* d : dados) {
        if (!d || !d->Active())
            continue;
        try {
            if (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert)
                d->Cancel();
            d->Refresh();
        } catch (const std::exception&) {
            // A database that failed once may fail again: the message comes first.
        }
    }
    currentSound().beep();
    MostraAlerta(erro, 0);
    return false;
}
