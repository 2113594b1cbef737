#pragma once
// Tfrmterminais ("Exportação da lista de produtos"): the product list file of
// the shop's price-check terminals, in the layout of one of the two models
// ("F2 - ELGIN TT-300 VADER" fixed columns, "F3 - GERTEC BUSCA PRECO" fields
// between "|"), Windows-1252 with CR LF, from the products the list shows.
#include <QDialog>
#include <QString>

class DataSet;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RadioGroup;

// `terminalc.xml` of the program folder: the model and the file's full path.
struct ConfigTerminal {
    int modelo = 0;
    QString pasta;
};
// The stored settings; without the file, model 0 and
// <program folder>/terminal/itens.txt (the folder made when missing).
ConfigTerminal LerConfigTerminal();
void GravarConfigTerminal(const ConfigTerminal& c);

// One product's line (without its line end): the price as the product
// list shows it, "1.234,500".
QString LinhaTerminal(int modelo, const QString& barra, const QString& descricao, const QString& un, double venda);

// Writes the file of `c` from the rows `produtos` shows (the current row
// kept): barcodes over 13 characters are left out, deactivated products only
// with stock. Replaces an existing file. Throws EInOutError when the file
// cannot be written. The number of lines written.
int ExportaTerminal(DataSet& produtos, const ConfigTerminal& c);

class Tfrmterminais : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmterminais(QWidget* parent = nullptr);

    RadioGroup* rgmodelo; // "Tipo de Terminal de Consulta"
    QLineEdit* edtpasta; // "Pasta onde o arquivo será gerado"
    QProgressBar* barra; // "Andamento do processo"
    QPushButton *btpasta, *btexportar, *btvoltar;

    void FormActivate();
    void btpastaClick();
    // "&Exportar": the settings saved, the file written and the screen
    // closed; false when the file could not be written (the operator told).
    bool btexportarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The screen modally (the product list's F6, after the supervisor).
void ExportarTerminais();
