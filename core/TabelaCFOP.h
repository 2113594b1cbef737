#pragma once
// The public CFOP table the program carries (data/cfop.txt: one
// "code;description" line per CFOP, UTF-8, "#" lines naming its source), and
// the `cfop` table of the shop's database filled with it on the first start,
// so that the CFOP pickers offer every code and a typed code is checked.
#include <QString>

#include <string>
#include <vector>

class Database;

struct CodigoCFOP {
    QString codigo; // four figures, "5102"
    QString descricao;
};

// The carried table's bytes and its rows, in code order.
const std::string& TextoTabelaCFOP();
std::vector<CodigoCFOP> TabelaCFOP();

// Fills `cfop` with the carried table when it has no row, in one
// transaction; a table already filled (here or by another workstation
// meanwhile) is left as it is. The rows written.
int CarregarTabelaCFOP(Database& banco);
