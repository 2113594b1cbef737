#pragma once
// A scanned product that the shop has not registered, registered from the
// maker's product service (the item field of the sales screen uses it).
#include <QString>
#include <QStringList>

class MakerWebServices;

// The picker of additional descriptions (Tfrmdescricoes, kind 0): its
// chosen line, or `padrao` when nothing was chosen.
QString EscolheDescricao(const QStringList& lista, const QString& padrao);

// 1. only a valid GTIN is looked up (ConsultaProdutoPelaBarra);
// 2. additional descriptions go through EscolheDescricao;
// 3. false when the reply is not defined, has no description, or names
//    another barcode;
// 4. one bound insert into `produtos` in one transaction: description, unit,
//    brand and reference without accents and cut to their columns, the NCM
//    only as 8 figures and the CEST only as 7 (else empty), `origem` and
//    `Tipo_Produto` 0;
// 5. whether the sale's product cursor tblprodvenda then finds the barcode
//    (the sales screen sells it from there).
bool CadastraProdutoPelaBarra(const QString& barra);
bool CadastraProdutoPelaBarra(const QString& barra, const MakerWebServices& servicos);
