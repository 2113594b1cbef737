#pragma once
// The views of the `pre` family that a screen browses, one set per screen
// (each screen makes its own, so two screens never move each other's rows),
// with the names and display rules every screen of tabs, pre-sales and
// orders knows:
//   tblpre (pre; the orders lists order it by the index "entrega"),
//   tblpre1 (pre1, detail of tblpre by numero), tblpre3 (pre3, detail of
//   tblpre1 by item), tblpre2 and tblpre8 (details of tblpre by numero),
//   tblpre11 (pre11), tblmesas (locais), tblcomandas (pre by id3, detail of
//   tblmesas by local_mesa), tblprodped (pre1 by item), tblcartao_prevenda
//   (cartao_prevenda) and the query qrpre10 (pre10).
// Money columns of `pre` with two decimals, the vocabularies' texts
// (desc_tipo_mov, desc_status_item, desc_status, desc_tipo), produtos_liquido,
// adiantamentos_total (the advances of the row's record), the looked-up user
// names, the marking workstation of an item and the client's phone.
//
// The views are for showing and choosing: operations on a record take its
// number from the caller, never the row a view was left on.
#include "core/DataSet.h"

class VistasPre {
public:
    VistasPre();
    VistasPre(const VistasPre&) = delete;
    VistasPre& operator=(const VistasPre&) = delete;

    // Opens every view (reading them again when open) with the display
    // columns hooked in.
    void Abrir();

    DataSet tblpre{QStringLiteral("tblpre")};
    DataSet tblpre1{QStringLiteral("tblpre1")};
    DataSet tblpre2{QStringLiteral("tblpre2")};
    DataSet tblpre3{QStringLiteral("tblpre3")};
    DataSet tblpre8{QStringLiteral("tblpre8")};
    DataSet tblpre11{QStringLiteral("tblpre11")};
    DataSet tblmesas{QStringLiteral("tblmesas")};
    DataSet tblcomandas{QStringLiteral("tblcomandas")};
    DataSet tblprodped{QStringLiteral("tblprodped")};
    DataSet tblcartao_prevenda{QStringLiteral("tblcartao_prevenda")};
    DataSet qrpre10{QStringLiteral("qrpre10")};

private:
    bool ligadas_ = false;
};
