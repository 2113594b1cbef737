#pragma once
// The weighing file a weighing application leaves in the folder
// path.PESAGEM_Pasta_Carregar_TXT, one file per weighing:
// "QTDE=" + quantity (decimal comma) + "|" + "CODIGO=" + product code + "|".
#include <QString>

struct LeituraPesagem {
    double qtde = 0;
    QString codigo;
};

// The quantity and code of a weighing file's text. The quantity part comes
// first and is taken out before the code is looked for; a text without the
// keys or separators, or whose quantity is not a positive amount of at most
// 99999,999, gives an empty code and quantity 0.
LeituraPesagem LerTextoPesagem(const QString& texto);
