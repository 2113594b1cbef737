#pragma once
// The catalogue-wide operations of the product list's pages "Aglutinar" and
// "utilitários": merging duplicate products into one, recoding the products
// and renewing internal barcodes (both kept off the screen), filling missing
// CEST codes from the CEST table and NCM codes from the maker's product
// service, removing unknown NCM codes, and the products' tax list for the
// accountant.
#include <QObject>
#include <QString>
#include <QStringList>

class DataSet;

// The products chosen to disappear into the current one: codigo, barra,
// ref, descricao, un, estoque (the stock when listed), marca, linha. Made
// empty with each product list.
DataSet& tblaglutinar();
void CriaListaAglutinar();

// F10: the product `tblprod` stands on joins the list (it needs a valid
// barcode; once only).
void AdicionaAglutinar();
void RetiraAglutinar(); // the list's current row, without a question
void LimpaAglutinar(); // after the question
// F11: into the product `tblprod` stands on, after the right 111 and the
// question; the list emptied and the product list read again.
void AglutinarCadastros();

// The merge itself, in one transaction of the shared database: the merged
// products' sales, purchases, counts, write-offs, images, production, note,
// tab, transfer, kit-component, package-content and department rows are the
// target's; their own package, kit, add-on, tax, promotion and reform rows
// and their product rows go; their stock (read inside the transaction) is
// added to the target's. A failing statement raises with nothing changed.
void AglutinaProdutos(int alvo, const QList<int>& codigos);

// The CEST codes the table `cest` offers for an NCM: the whole NCM first,
// then shorter prefixes down to four figures, the first that matches.
QStringList CESTsDoNCM(const QString& ncm);
// Ctrl+G, "Ajustar CEST": every product without CEST gets the first CEST of
// its NCM (after the question).
void AjustaCEST();
// Without asking: the fill itself; the number of NCM codes that got one.
int PreencheCEST();
// "Validar NCM": after the question, NCM and CEST cleared where the NCM is
// not in the NCM table.
void ValidaNCM();

// The tax list of every product, Windows-1252 with CR LF: `arquivo` (the
// name given, ".csv" added).
void GravaListaContabil(const QString& arquivo);
// "Exportar lista com dados tributários": the supervisor, the file's name,
// the list and the notice.
void ExportaListaContabil();

// Internal barcodes for every product not deleted whose barcode is no
// manufacturer's GTIN (invalid, empty or "50"), one transaction per
// product; a new barcode is never one another product holds.
void NormatizaCodigosBarras();
// New codes from the barcode counter for every product not deleted, by
// description, one transaction per product, with every row that names it;
// a new code is never one another product holds.
void RecodificaProdutos();

// "Ajustar NCM remoto": the products the list shows with a valid barcode and
// no NCM get the maker's NCM (and its CEST where they have none), one at a
// time with a pause of `pausaMs` between them that keeps the screen alive.
// The same button asks a running fill to stop.
class AjusteNcmRemoto : public QObject {
    Q_OBJECT
public:
    static AjusteNcmRemoto& instancia();
    bool processando_ncm_remoto = false;
    bool cancelar_processar_ncm_remoto = false;
    int pausaMs = 50;
    // The button: starts (after the question) or asks to stop.
    void clique();
    // The fill over the rows `tblprod` shows (no question); true when it
    // went to the end.
    bool executa();

signals:
    void caption(const QString& texto); // the button's caption
    void titulo(const QString& texto); // the list's title
    void progresso(int feito, int total); // total 0: the bar hides
};
