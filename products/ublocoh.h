#pragma once
// Tfrmblocoh ("Bloco H"): the shop's stock on a date, product by product,
// for block H of the accountant's tax file (`blocoh<ddmmyyyy>.txt`: records
// H001, H005, H010, H020 and H990, Windows-1252 with CR LF). A date without
// a stock count of its own rebuilds the stock from the next count (or the
// current stock) by undoing the purchases, sales and losses in between;
// those three sums and the product's unit value are worked out by workers
// kept for the run, each on its own connection to the shop's database,
// over batches of products.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The shortest decimal text of a number with at most 15 significant figures,
// a decimal comma and no thousands separator: 3 x 12.9 -> "38,7".
QString NumeroBlocoH(double valor);

// One product of the block.
struct ItemBlocoH {
    int codigo = 0;
    QString un;
    double qtde = 0; // the stock on the date; 0 below 1
    double valor = 0; // unit value
    double valor_total = 0; // 0 when the stock is below 1
    QString cst;
    double base_calc = 0;
    double vl_icms = 0;
};

// One run of the block for the date `data`: it owns its workers and every
// result. `mudamod` is the change of tax regime (reason 04 and the H020
// records). `trabalhadores` workers (1 to 4) share the four movement
// queries of each product.
class ProcessamentoBlocoH {
public:
    ProcessamentoBlocoH(const QDate& data, bool mudamod, int trabalhadores = 4);
    ~ProcessamentoBlocoH();
    ProcessamentoBlocoH(const ProcessamentoBlocoH&) = delete;
    ProcessamentoBlocoH& operator=(const ProcessamentoBlocoH&) = delete;

    // Works out every product, fills the workstation's `blocoh` and writes
    // the file into the program folder; its path. A failing query (of the
    // screen's thread or of a worker) raises with its message and no file
    // is written. `espera` runs while the workers work (the screen's
    // message loop).
    QString executar(const std::function<void()>& espera = {});

    const std::vector<ItemBlocoH>& itens() const { return itens_; }
    const QStringList& linhas() const { return linhas_; }

private:
    class Trabalhadores;
    struct Preparo;
    // What the screen's thread reads of a product before the workers, and
    // the item once their sums are in.
    Preparo prepara(int codigo, const QString& un, double qtde, double venda);
    ItemBlocoH conclui(Preparo p);
    QDate data_;
    bool mudamod_;
    std::unique_ptr<Trabalhadores> trabalhadores_;
    std::vector<ItemBlocoH> itens_;
    QStringList linhas_;
    const std::function<void()>* espera_ = nullptr;
};

class Tfrmblocoh : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmblocoh(QWidget* parent = nullptr);

    QLabel *lbtitulo, *lbdata;
    QLineEdit* edtdata; // "Data:"
    QPushButton *btcalendario, *btprocessar, *btvoltar;
    QCheckBox* cbmudamodalidade; // "Mudança de Simples Nacional para Modalidade Geral"
    int trabalhadores = 4;
    bool processando = false; // a run is on: the screen does not close

    void FormActivate(); // today
    // "Processar": the block for the date typed (today when it does not
    // read); the file's path, empty when the run failed (the operator told).
    QString btprocessarClick();
    void btcalendarioClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The screen modally (the product list's "BLOCO H").
void GerarBlocoH();
