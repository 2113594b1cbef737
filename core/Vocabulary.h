#pragma once
// The program's vocabulary: the texts that grids, edits and print-outs show
// for stored codes (movement types, statuses, payment events...) and for the
// status flags of the fiscal documents. Display only: nothing here changes data.
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

enum class VocabularyId {
    CupomTipoDeVenda, // cupom.tipo_de_venda
    Pdv1TipoLancamento, // pdv1.tipo_lancamento
    FichaTipoLancamento, // ficha.tipo_lancamento
    FormasEvento, // formas.evento
    Vendanfce1Evento, // vendanfce1.evento
    PreTipoMovimento, // pre.tipo_movimento
    Pre1StatusItem, // pre1.Status_item on the items grid
    Pre1StatusItemPedido, // pre1.Status_item on the order-items view
    LocaisStatus, // locais.status
    LocaisTipo, // locais.tipo
    Prod7Tipo, // prod7.tipo
    ProdutosTipoOperacao, // produtos.tipo_operacao_produto
    VendanfceTipoProduto, // vendanfce.Tipo_Produto
    DesdobraTipo, // desdobra.tipo
    DesdobraInicioParcelamento, // desdobra.inicio_parcelamento_mes_atual
    OperacaoEfeito, // operacao.efeito_entrada_saida
    OperacaoFinalidade, // operacao.finalidade_da_emissao
    Romaneio2Tipo, // romaneio2.tipo
    CpTipo, // cp.tipo
    Etiq1Operacao, // etiq1.operacao
    Etiq1DadoFonte, // etiq1.dado_fonte
    ImpressoesTipoImpressora, // impressoes.tiipo_de_impressora
    HistoricoTipoCompra, // historico.tipo_de_compra
    HistoricoTipoInventario, // historico.tipo
    TblpgtoEvento, // evento of the payment lines being finished (tblpgto)
    // Settings whose numbers stand for the choices the settings screen offers.
    PathFiscalNaoFiscal, // path.NFCE_Fiscal_NaoFiscal
    PathModoOperacao, // path.NFCE_Modo_operacao
    PathTipoMovimentoPadrao, // path.Tipo_de_Movimento_Padrao (-1: none)
    PathDanfceModelo, // path.NFCE_danfce_modelo
    PathModeloImpressoraEscPos, // path.NFCE_modelo_impressora_ESC_POS
    PathPaginaDeCodigo, // path.IMPRESSORA_Nao_Fiscal_codigo
    PathTicketTipoEmissao, // path.TICKET_Tipo_Emissao
    PathImpressaoDoCarne, // path.Impressao_do_Carne
    PathNFeDanfeModelo, // path.NFe_DANFE_Modelo
    ConfignfOperacao, // confignf.operacao
    ConfignfModalidade, // confignf.modalidade
    ConfignfTipoTaxaServico, // confignf.tipo_taxa_servico (-1: none)
};

struct VocabularyEntry {
    int code;
    const char* text;
};

struct Vocabulary {
    VocabularyId id;
    const char* name; // "table.column" of the stored code ("pre1.Status_item")
    const char* shownAs; // the display columns that show it, ';'-separated ("table.column")
    std::vector<VocabularyEntry> entries;
    const char* otherText; // for a code not listed
    const char* emptyText; // for an empty field
};

// Every vocabulary, and one by id or by name (the stored column or any of
// the display columns that show it; case-insensitive).
const std::vector<Vocabulary>& Vocabularies();
const Vocabulary& VocabularyById(VocabularyId id);
const Vocabulary* FindVocabulary(const QString& name);
// The vocabulary a display column ("formas.desc_evento") shows; nullptr for any other column.
const Vocabulary* VocabularyShownAs(const QString& displayColumn);

// The text of a stored code. `code` may be NULL (the field is empty), a
// number, or a number's text; anything that is not a whole number counts as
// a code not listed.
QString TextoCodigo(VocabularyId id, const QVariant& code);

// A Boolean field as the status texts read it: empty (NULL) stays empty; a
// Boolean, a number (non-zero is true) or the texts "True"/"False".
std::optional<bool> FlagDoCampo(const QVariant& value);

// Status texts made from several flags of one row.
// nfce.desc_status_transmissao
QString StatusTransmissaoNFCe(const QVariant& NFCE_Numero_Inutilizado, const QVariant& NFCe_Transmitida,
                              const QVariant& nfce_cancelada, const QVariant& NFCE_Emitida_em_Contingencia,
                              const QVariant& NFCE_Com_Erro);
// The same, reading "A cancelar" for an authorized note marked to be
// cancelled (`NFCE_A_Cancelar`) whose cancellation is not confirmed yet,
// and "Canc. recusado" for one whose cancellation the authority refused for
// good (`NFCE_Cancelamento_Recusado`: past its deadline).
QString StatusTransmissaoNFCe(const QVariant& NFCE_Numero_Inutilizado, const QVariant& NFCe_Transmitida,
                              const QVariant& nfce_cancelada, const QVariant& NFCE_Emitida_em_Contingencia,
                              const QVariant& NFCE_Com_Erro, const QVariant& NFCE_A_Cancelar,
                              const QVariant& NFCE_Cancelamento_Recusado = {});
// nfe.status
QString StatusNFe(const QVariant& enviada, const QVariant& cancelada, const QVariant& inutilizada);
// dfe.desc_manifestada
QString StatusManifestacaoDFe(const QVariant& arquivada, const QVariant& manifestada, const QVariant& baixada);
