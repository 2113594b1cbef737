#pragma once
// The scoped transaction: rolls back unless commit() was called.
//   Transaction tx(dm().dbdados);
//   ... statements ...
//   tx.commit();
#include "core/Database.h"

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& db_;
    quint64 generation_;
    bool done_ = false;
};
