#pragma once
// "Etapas de pedidos" of "Tabelas auxiliares": the stages a delivery passes
// through (`statuspd`), listed in the text order of `ordem`, and their
// editor in `pgcstatus`: order, name, fixed and proportional minutes, the
// panel, client and courier flags, and the four colours the delivery panel
// paints a delivery in (as colour texts, core/ui/CorTexto.h).
#include "settings/SettingsPage.h"

class DataSet;
class QTabWidget;
class SeletorCor;

class PaginaEtapas : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaEtapas(Tfrmconfigdados& form);

    static DataSet& tabela(); // tblstatus, in `ordem` order

    void Carregar() override;
    void Novo(); // INS
    void Alterar(); // ENTER, double click
    void Apagar(); // DEL
    // "&Salvar": false when refused (nothing written).
    bool SalvarEtapa();
    void CancelarEdicao(); // back to the list

    QTabWidget* pgcstatus;
    QTableView* dbgridstatus;
    QPushButton *btnovo_status, *btaltera_status, *btapaga_status, *btvolta_status, *btsalva_status, *btcancela_status;
    QLineEdit *edtcodigostatus, *edtordem, *edtdescricaostatus, *edttempo_fixo_status, *edttempo_proporcional_status;
    QCheckBox *cbpainel, *cbcomunicado, *cbresponsavel;
    SeletorCor *cor_etapa_letra, *cor_etapa_fundo, *cor_atraso_letra, *cor_atraso_fundo;

private:
    void editar(bool novo);
};
