#pragma once
// The IBGE municipality table the program carries (data/municipios-ibge.txt:
// one "code;UF;name" line per municipality, UTF-8), and the `cidades` table
// of the shop's database filled with it on the first start, so that the
// city pickers and the fiscal documents know every municipality's code.
#include <QString>

#include <string>
#include <vector>

class Database;

struct MunicipioIBGE {
    QString codigo; // the 7-digit IBGE code
    QString uf;
    QString nome; // as the IBGE writes it, with accents
};

// The carried table's bytes and its rows, in code order.
const std::string& TextoMunicipiosIBGE();
std::vector<MunicipioIBGE> MunicipiosIBGE();

// Fills `cidades` with the carried table when it has no row: `id` the code,
// `uf`, `cidade` the name without accents in upper case (the form the city
// lookups compare). One transaction; a table already filled, here or by
// another workstation meanwhile, is left as it is. The rows written.
int CarregarMunicipiosIBGE(Database& banco);
