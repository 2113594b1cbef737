#pragma once
// The fiscal data module: the in-memory tables through which the payment
// screen and its helpers hand rows to each other while a sale is being
// finished. `tblpgto` holds the payment lines of the payment screen,
// `tblvenda1` the schedule of an installment plan being applied.
// One shared instance, reached through dmfiscal(), set by the start-up or
// by a test fixture.
#include "core/DataSet.h"

#include <QObject>

class Tdmfiscal : public QObject {
    Q_OBJECT
public:
    explicit Tdmfiscal(QObject* parent = nullptr);

    DataSet tblpgto{QStringLiteral("tblpgto")};
    DataSet tblvenda1{QStringLiteral("tblvenda1")};
};

// Deletes every row of a table.
void Esvaziar(DataSet& tabela);

// The shared instance; throws when none was set.
Tdmfiscal& dmfiscal();
bool HasDmfiscal();
void SetDmfiscal(Tdmfiscal* instance);
