#pragma once
// "Cartões de Pré-Venda" of "Tabelas auxiliares": the numbered pre-sale
// cards (tabs/CartoesPreVenda.h): new ones (one, or ten at a time), deleted
// one or all, the printed flag turned over by hand, and the cards printed
// through the card report hook (SettingsPickers::showCardReport). Printing
// sets no flag. The keys F5, F6 and CTRL+P the captions name are not bound;
// in the list INS adds, DEL deletes and ESC closes the window.
#include "settings/SettingsPage.h"

class DataSet;

class PaginaCartoes : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaCartoes(Tfrmconfigdados& form);

    void Carregar() override;
    void Novo(); // "INS - Novo"
    void Adicionar10(); // "Add 10"
    void Apagar(); // "DEL - Apagar": the current card, without asking
    void ApagarTodas(); // "Apagar todas", without asking
    void MudarStatus(); // "F5 - Mudar Status"
    void DesmarcarTodas(); // "F6 - Mudar p/ falso todos Status de impressão"
    void Imprimir(); // "CTRL+ P - Imprimir": the current card
    void ImprimirTodas(); // "Imprimir Todas"

    DataSet& cartoes() { return *cartoes_; }
    // The card the list stands on; 0 when none.
    qint64 CartaoAtual();

    QTableView* dbgridcartoes;
    QPushButton *btnovo_cartao, *btapaga_cartao, *btstatus_cartao, *btadd10, *btapagatodos, *btstatusfalso,
        *btimprimir_cartao, *btimprimirtodos;

private:
    void reabrir(qint64 numero = 0);
    void imprimir(qint64 numero);
    DataSet* cartoes_;
};
