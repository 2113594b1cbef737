#pragma once
// Tfrmbalancas ("Exportar lista de produtos para gerenciador de balança"):
// the products sold by the scales (`balanca`, not deleted) handed to the
// scale-load writer of the chosen model (platform/scaleexport), each with
// its scale code, description, kind of sale, price (a running fixed-price
// promotion's) and shelf life. A product without a scale code gets one from
// its barcode, and a new internal barcode only when its own is no valid
// GTIN; products still without one are named at the end.
#include "platform/scaleexport/ScaleLoadWriter.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// `confbal.xml` of the program folder: the folder and the model's position.
struct ConfigBalanca {
    QString pasta;
    int modelo = 0;
};
// The stored settings; without them the program folder and the first model.
ConfigBalanca LerConfigBalanca();
void GravarConfigBalanca(const ConfigBalanca& c);

// What an export did: the items handed over, the products left out for
// want of a scale code ("<codigo> <descricao>") and the files written.
struct ExportacaoBalanca {
    QList<ItemCargaBalanca> itens;
    QStringList semCodigo;
    QStringList arquivos;
};

// Exports the scale products of the catalogue (the product list's cursor
// is left as it was). A database or writer error raises (the scale codes
// already given stay).
ExportacaoBalanca ExportaBalanca(ModeloCargaBalanca modelo, const QString& pasta);

class Tfrmbalancas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbalancas(QWidget* parent = nullptr);

    QComboBox* cbmodelo; // "Modelo de balança"
    QLineEdit* edtpasta; // "Pasta"
    QProgressBar* barra; // "Andamento do processo"
    QPushButton *btpasta, *btexportar, *btimprimir, *btvoltar;

    void FormActivate();
    void btpastaClick();
    // "&Exportar": the files written, the settings saved and the screen
    // closed; false when it stopped (the operator told).
    bool btexportarClick();
    void btimprimirClick(); // "&Imprimir tabela"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The screen modally (the product list's F3).
void ExportarBalancas();
