#include "core/Transaction.h"

Transaction::Transaction(Database& db) : db_(db)
{
    db_.StartTransaction();
    generation_ = db_.transactionGeneration();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    // Still ours (a failed statement may already have rolled it back)?
    if (db_.InTransaction() && db_.transactionGeneration() == generation_) {
        try {
            db_.Rollback();
        } catch (...) {
            // Nothing more can be done from a destructor.
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    if (!db_.InTransaction() || db_.transactionGeneration() != generation_)
        throw EDatabaseError(QStringLiteral("A transação de %1 já foi desfeita").arg(db_.name()));
    db_.Commit();
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    if (db_.InTransaction() && db_.transactionGeneration() == generation_)
        db_.Rollback();
}
