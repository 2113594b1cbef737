#pragma once
// "Etiquetas" of "Tabelas auxiliares": the thermal label models (`etiquetas`)
// in the page control `pgcetiqueta` with "Lista de modelos" and "Edição do
// modelo", and under a model the grid of its elements (`etiq1`), each edited
// in Tfrmedtitemetq. Writes go through transactions on `banco`.
#include "settings/SettingsPage.h"

class DataSet;
class DataSetModel;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QTabWidget;
class QTableView;
class RadioGroup;

class PaginaEtiquetas : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaEtiquetas(Tfrmconfigdados& form);

    // The layout cursor `tbletiquetas` (`etiquetas`) and its elements
    // `tbletiq1` (`etiq1` of the current layout, with their display columns).
    static DataSet& tbletiquetas();
    static DataSet& tbletiq1();

    // Showing the tab: the models read again, the list shown.
    void Carregar() override;
    // "INS - Novo", "ENTER - Alterar", "DEL - Apagar" of the list.
    void Novo();
    void Alterar();
    void Apagar();
    // The model page's "&Salvar": true when the model was stored.
    bool SalvarModelo();
    // "ESC - Cancelar" of the model page: back to the list.
    void CancelarEdicao();
    // The elements' "INS - Novo", "ENTER - Alterar", "DEL - Apagar".
    void NovoItem();
    void AlterarItem();
    void ApagarItem();

    QTabWidget* pgcetiqueta;
    QTableView *dbgridetiquetas, *dbgriditens;
    QWidget* pnetqitens;
    QLineEdit *edtcodigo_etiqueta, *edtdescricao_etiqueta, *edtetq_avanco, *edtetq_Margem_esquerda, *edtetq_Temperatura,
        *edtetq_py, *edtetq_px, *edtetq_altura, *edtetq_largura;
    QCheckBox *cbetq_ativar_avanco, *cbscript;
    RadioGroup *rgetq_resolucao, *rgetq_modelo, *rgetq_origem, *rgetq_unidade;
    QComboBox* cbetq_codigo_pagina;
    QPushButton *btnova_etiqueta, *btaltera_etiqueta, *btapaga_etiqueta, *btsalva_etiqueta, *btcancela_etiqueta;
    QPushButton *btnovo_item, *btaltera_item, *btapaga_item;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaLista(QPushButton*& fechar);
    QWidget* criaEditor();
    void criaCamposDoModelo(QWidget* editor, QGridLayout* g);
    void criaGruposDoModelo(QWidget* editor, QGridLayout* g);
    QWidget* criaItensDoModelo(QWidget* editor);
    void ligaBotoes();
    void ligaColunas();
    void criaModelos();
    void mostrarModelo();
    void abrirItens();
    void editarItem(bool novo);
    bool itemAtual();
    RowBinder linha_;
    int codigo_ = 0; // the model the page edits (0: a new one not yet saved)
};

// The language list "EPL II | PPLA | PPLB | ZPL II" and the label driver's
// numbers it stores (4, 1, 2, 3); anything else reads as PPLA.
int LinguagemDoItem(int item);
int ItemDaLinguagem(const QVariant& linguagem);
