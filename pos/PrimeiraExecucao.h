#pragma once
// What a new installation needs in its databases before the first sale:
// the default payment forms, the scale-label mask, the receipt widths, the
// default fiscal codes, a first NF-e operation model and the sale limits, a
// first administrator and the catalogue of access rights. Every step fills only what is missing, so it
// is harmless on an installation already in use.
#include <QString>

class Database;

#include <utility>
#include <vector>

// The catalogue of access rights, in order: code and description.
const std::vector<std::pair<int, QString>>& CatalogoAcessos();

// The database steps of the first activation (the sales window adds its
// caption and title around them). A failing statement raises.
void PrepararDadosPrimeiraExecucao();

// The sheet-label model "MANUAL", the first entry of the sheet-label screen
// (2 columns of 91,0 x 37,6 mm labels, its design geometry, in pixels), made
// when `modetq` holds no model; new models are made from it. True when it
// was made.
bool CriarModeloEtiquetaManual(Database& banco);
