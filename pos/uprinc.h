#pragma once
#include "core/SharedRecords.h"

#include <QMainWindow>
#include <functional>

class QLabel;
class QLineEdit;

// The sales screen, the program's main window. It is created before the data
// module, so creating it must not touch the database; the work that needs
// the database runs when it is first activated.
class Tfrmprinc : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrmprinc(QWidget* parent = nullptr);

    // The layout is designed for this screen size.
    static constexpr int kDesignWidth = 1366;
    static constexpr int kDesignHeight = 768;

    // --- the terminal and the sale being entered ---------------------------
    int Terminal_Tipo_de_Movimento = 0; // 3: home delivery
    double Terminal_Vl_Frete = 0; // delivery fee of the sale
    TCadastro_cliente Venda_cliente; // client of the sale (1 = CONSUMIDOR)
    int Venda_Endereco_entrega = 0; // chosen delivery address (cli2.indice)

    QLabel* status_cliente = nullptr; // "Cliente : <cnpj> - <nome>"
    QLineEdit* edttotal = nullptr; // the sale total as money text

    // Filled by the sales screen: the movement-type caption is shown again,
    // and the sale total is computed.
    std::function<void()> AtualizaTipoMovimento;
    std::function<double()> TotalDaVenda;

    // Closing the window: the automatic backup of the shop's data.
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The shared instance (set by main() or a test fixture; null before).
Tfrmprinc* frmprinc();
void setFrmprinc(Tfrmprinc* form);
