#pragma once
// "Modelos de NFe" of "Tabelas auxiliares": the NF-e operation models
// (`operacao`), a list ("Operações programadas") and its editor ("Edição das
// operações"), all through the row binding of the settings window.
#include "settings/SettingsPage.h"

class DataSet;
class DataSetModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class RadioGroup;

class PaginaModelosNFe : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaModelosNFe(Tfrmconfigdados& form);

    // The data set `tbloperacoes` on `operacao`, with the display fields
    // desc_efeito and desc_finalidade.
    static DataSet& tbloperacoes();

    void Carregar() override;
    EdicaoDeLinha edicao() const override { return {QStringLiteral("operacao"), &linha_}; }
    // "INS - Novo", "ENTER - Alterar", "DEL - Apagar".
    void Novo();
    void Alterar();
    void Apagar();
    // The editor's "&Salvar": true when the model was stored.
    bool SalvarModelo();
    // The editor's "ESC - Cancelar": back to the list, nothing written.
    void CancelarEdicao();
    // The carrier's picker (the CFOP fields use EscolherCfop).
    void EscolherTransportador();

    QTabWidget* pgcoperacao;
    QTableView* dbgridoperacao;
    QLabel *lbdescricao, *lbnatureza, *lbefeito, *lbfinalidade, *lbobs;
    QPushButton *btnovo_modelo, *btaltera_modelo, *btapaga_modelo;
    QPushButton *btsalva_modelo, *btcancela_modelo, *bttransportador;
    QLineEdit *edtnumero, *edtdescricao, *edtnatureza, *edtobs1_nfe, *edtobs2_nfe, *edtobs3_nfe, *edtobs4_nfe,
        *edtobs5_nfe, *edtcodigotransp, *edtnometransp, *edtcfop_modelo, *edtcsosn_modelo, *edtcstipi, *edtcstpiscofins,
        *edtcfop_st_modelo, *edtcsosn_st_modelo, *edtcfop_anp_modelo, *edtcsosn_anp_modelo, *edtcfop_modelo_i,
        *edtcsosn_modelo_i, *edtcfop_st_modelo_i, *edtcsosn_st_modelo_i, *edtcfop_anp_modelo_i, *edtcsosn_anp_modelo_i,
        *edtdiferimento, *edtdiferimentointerest;
    RadioGroup *rgfinalidade, *rgefeito, *rgfrete;
    QCheckBox *cbcreditoicms, *cbtributos, *cbignorarprod6;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list page; the editor page's fields, its item codes and its boxes;
    // then what the buttons run and the binding of the row.
    void montaLista();
    void montaCampos(QWidget* editor, QVBoxLayout* ev);
    void montaCodigos(QWidget* editor, QVBoxLayout* ev);
    void montaCaixas(QWidget* editor, QVBoxLayout* ev);
    void ligaBotoes();
    void ligaCampos();
    void mostrarLinha();
    void nomeDoTransportador();
    RowBinder linha_;
    DataSetModel* modelo_ = nullptr;
};
