#pragma once
// The pending weighings of the weighing folder: every file is one weighing
// ("QTDE=1,250|CODIGO=15|", core/ArquivoPesagem.h), priced from the product
// when it exists and is not deleted.
#include "core/SharedRecords.h"

#include <QString>

// One file; `tem_produto` false when it cannot be read.
TPreVendaTXT LerArquivoPesagem(const QString& arquivo);
// Every file of the folder in name order; a file that cannot be read is
// skipped. An empty or missing folder gives no entry.
TListaPrevenda_TXT LerArquivosPesagem(const QString& pasta);
