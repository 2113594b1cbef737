#pragma once
// The state of the terminal and of the sale being entered: the public fields
// of the sales screen that the whole program reads. Tfrmprinc owns it (it is
// one); a test builds one on its own and installs it with SetTerminalState,
// so the sale engine runs without a window.
#include "core/SharedRecords.h"

#include <QList>
#include <QString>

class SaleScreenView;

struct TerminalState {
    bool entrou = false; // the once-per-run part of the activation has run
    TItem_Venda_NFCe Venda_Produto; // the item being entered
    TCadastro_cliente Venda_cliente; // client of the sale (1 = CONSUMIDOR)
    int Venda_Endereco_entrega = 0; // chosen delivery address (cli2.indice), 0 none
    bool Terminal_Impressora_economico = false;
    int Terminal_numero_do_turno = 0; // pdv.numero of this workstation's open shift
    bool Terminal_Consultar_item = false; // price-check mode
    bool Terminal_Vender_itens_do_KIT = false; // sell a kit's components instead of the kit
    int Terminal_Codigo_vendedor = 0; // seller credited with the sale
    int Terminal_Tipo_de_Movimento = 0; // 0-4 sales (3 delivery), 5 quote, 6 pre-sale, 7 tab, ...
    bool Terminal_Taxa_de_Servicos = false; // service fee applied
    double Terminal_Vl_Frete = 0; // delivery fee of the sale
    TDateTime Terminal_DtHr_Entrega = 0;
    bool limpar_campos = false; // a sale was recorded: the next key resets the entry
    QString obs_linha_1;
    QString obs_linha_2;
    QString obs_linha_3;
    QString obs_linha_4;
    Currency encargos_da_venda; // surcharge of the item being entered
    bool Desativar_Juros_no_Parcelamento = false;
    // The approximate taxes and the change of the NFC-e last built.
    Currency valor_trib_total;
    Currency valor_trib_fed;
    Currency valor_trib_est;
    Currency valor_trib_mun;
    Currency valor_troco;
    int numero_da_ultima_venda = -1; // cupom.numero of the last sale recorded in this run
    QString NFE_motivo_cancelamento;
    bool emitir_nfe = false; // finish the sale as an NF-e (model 55)
    TComplemento complemento_item; // add-on chosen for the item being entered
    bool operacao_realizada = false; // result flag of the expense dialog
    TLogin login; // logged-in user and last authorizing user
    bool TEF_Salvar_Dados = false;
    TComanda comanda_geral_sistema; // tab loaded into the sale
    QList<TComanda> lista_de_comandas; // merged tabs
    TPre prevenda_geral_sistema; // pre-sale loaded into the sale
    TPedido pedido_geral_sistema; // order loaded into the sale
    bool sistema_executando = false; // re-entrancy guard of finishing
    QString Numero_de_Romaneio; // delivery manifest attached to the sale
    double preco_digitado = 0; // unit price typed for the item being entered
    int fonte_complementos = 0; // font size of the add-on buttons
    // The maker's services read their host from core's holder (host_qvd_ws() of
    // core/MakerSettings.h): whatever sets this field calls DefineHost_qvd_ws too.
    QString host_qvd_ws;
    QString host_varnolt;
    bool TEF_Payer_Login = false;
    // The checkout scale is being polled (its timer runs).
    bool balanca_ativa = false;

    // Where the sale engine shows what it computed (the sales screen, the
    // touch screen's items form, or a test's recorder); none: nothing shown.
    SaleScreenView* tela = nullptr;
};

// The installed state: the sales screen's, or a test's. Throws when none.
TerminalState& terminal();
bool HasTerminalState();
void SetTerminalState(TerminalState* state);
