/*
 * Turns the integer codes and flags kept in the database into the Portuguese texts shown to the
 * user. A static list pairs coded columns with their texts; it is built on first use and then only
 * read, so the lookups hand out pointers and references into it. TextoCodigo goes from an id and a
 * stored value to a text, while FindVocabulary and VocabularyShownAs go from a column name to a
 * row of the list. The status functions do without the list: they reduce several nullable flags to
 * one text, and the order of their tests decides which flag wins.
 */
#include "core/Vocabulary.h"

#include "core/TextRoutines.h"

#include <QHash>
#include <QStringList>

#include <climits>

namespace {

using enum VocabularyId;

// A row gives the id, the coded column, the display columns that show it (separated by ';', empty
// when there are none), the codes with their texts, then the text of an unlisted code and that of
// an empty one. So a pre1.Status_item without a value reads "Ativo", while 9 has no text. Some
// rows lean on the unlisted text: desdobra.tipo lists only 1, and 0 falls to "Parcelar em dias".
// Row order counts: the first row is VocabularyById's fallback.
std::vector<Vocabulary> build()
{
    // clang-format off
    return {
        {CupomTipoDeVenda, "cupom.tipo_de_venda", "qrresumotipovenda.desc_tipo",
         {{0, "Local"}, {1, "Internet"}, {2, "Tele Atendimento"}, {3, "Entrega a Domicilio"}, {4, "Venda externa"}},
         "OUTRAS", "OUTRAS"},
        {Pdv1TipoLancamento, "pdv1.tipo_lancamento",
         "qrpdv1.des_tipo_lcto;qrresumoformaoperacao.desc_operacao;qrresumo_operacao_pdv.desc_lancamento",
         {{0, "VENDA"}, {1, "SUPRIMENTO"}, {2, "RECEBIMENTO"}, {3, "SANGRIA"}, {4, "TROCO"}, {5, "DESPESAS"},
          {6, "Estorno/Cancelamento"}, {7, "Quitacao de CP"}, {8, "Estorno Venda outro turno"}, {99, "ANTECIPAÇÃO"}},
         "INDEFINIDO", "INDEFINIDO"},
        {FichaTipoLancamento, "ficha.tipo_lancamento", "ficha.desc_tipo",
         {{0, "Venda de produtos"}, {1, "Estornos de pagamentos"}, {2, "Devolução de produtos"}, {3, "Descontos"},
          {4, "Abatimento / Pagamentos"}, {5, "Lançamentos manuais"}, {6, "Título a Receber"},
          {7, "Título em Crédito (A pagar)"}, {8, "Pagamento na compra"}},
         "INDEFINIDO", "INDEFINIDO"},
        {FormasEvento, "formas.evento", "formas.desc_evento",
         {{0, "Lcto.Caixa"}, {1, "Ct.Receber"}, {2, "CONVÊNIO"}, {3, "VALE/CONTRAVALE"}, {4, "TEF"}, {5, "Payer"},
          {6, "SEM EVENTO"}, {7, "TEF PAY GO"}, {8, "PIX Integrado"}},
         "", ""},
        {Vendanfce1Evento, "vendanfce1.evento", "vendanfce1.desc_evento",
         {{0, "À vista"}, {1, "A realizar (CR)"}, {2, "Convênio"}, {3, "Vale"}, {4, "TEF"}, {5, "Nenhum"}},
         "", ""},
        // An order (3) has no text.
        {PreTipoMovimento, "pre.tipo_movimento", "pre.desc_tipo_mov",
         {{0, "ORCAMENTO"}, {1, "PRE VENDA"}, {2, "COMANDA"}},
         "", ""},
        {Pre1StatusItem, "pre1.Status_item", "pre1.desc_status_item;tblpre1.desc_status_item",
         {{0, "Ativo"}, {1, "Cancelado"}, {2, "Pago"}, {3, "Desativado"}, {4, "Transferido"}},
         "", "Ativo"},
        {Pre1StatusItemPedido, "tblprodped.Status_item", "tblprodped.desc_status_item",
         {{0, "Ativo"}, {1, "Cancelado"}, {2, "Pago"}, {3, "Desativado"}},
         "", "Ativo"},
        {LocaisStatus, "locais.status", "locais.desc_status",
         {{0, "Livre"}, {1, "Reservada"}, {2, "Em consumo"}, {3, "Fechando"}},
         "Livre", "Livre"},
        {LocaisTipo, "locais.tipo", "locais.desc_tipo",
         {{0, "Normal"}, {1, "Executiva"}, {2, "Especial"}},
         "Normal", "Normal"},
        {Prod7Tipo, "prod7.tipo", "prod7.desc_tipo;qrporomocoes.desc_tipo;qrprodpromocao.desc_tipo",
         {{0, "Preço fixo"}, {1, "Atacado"}, {2, "Combo"}, {3, "Pague X leve Y"}},
         "", ""},
        {ProdutosTipoOperacao, "produtos.tipo_operacao_produto", "produtos.desc_operacao_produto",
         {{0, "Mercadoria"}, {1, "Embalagem"}, {2, "Insumos"}, {3, "Materia Prima"}},
         "", ""},
        {VendanfceTipoProduto, "vendanfce.Tipo_Produto", "vendanfce.desc_complementacao",
         {{0, "Opcional"}, {1, "Complementável"}, {2, "Não Complementável"}},
         "Opcional", "Opcional"},
        {DesdobraTipo, "desdobra.tipo", "desdobra.desc_tipo",
         {{1, "Periódico mensal"}},
         "Parcelar em dias", "Parcelar em dias"},
        {DesdobraInicioParcelamento, "desdobra.inicio_parcelamento_mes_atual", "desdobra.desc_inicio_parcelamento",
         {{1, "Mes subsequente"}},
         "Mês corrente", "Mês corrente"},
        {OperacaoEfeito, "operacao.efeito_entrada_saida", "operacao.desc_efeito",
         {{1, "ENTRADA"}},
         "SAÍDA", "SAÍDA"},
        {OperacaoFinalidade, "operacao.finalidade_da_emissao", "operacao.desc_finalidade",
         {{0, "NORMAL"}, {1, "DEVOLUCAO"}},
         "NORMAL", "NORMAL"},
        {Romaneio2Tipo, "romaneio2.tipo", "romaneio2.desctipo",
         {{0, "SAÍDA DE MANIFESTO"}, {1, "RETORNO"}},
         "", ""},
        {CpTipo, "cp.tipo", "cp.desc_tipo",
         {{0, "NORMAL - Título"}, {1, "CHEQUE PRÉ DATADO"}, {2, "CONTRA VALE"}, {3, "INFORMAL"}},
         "NORMAL", "NORMAL"},
        {Etiq1Operacao, "etiq1.operacao", "etiq1.desc_operacao",
         {{0, "Linha de texto"}, {1, "Código de barras"}, {2, "Retângulo"}, {3, "Linha"}, {4, "QRCode"}},
         "", ""},
        // Shown only for text, barcode and QR code elements (DescricaoFonteEtiqueta).
        {Etiq1DadoFonte, "etiq1.dado_fonte", "etiq1.desc_fonte",
         {{0, "Texto Literal"}, {1, "Cadastro de produtos"}, {2, "Cadastro de Clientes"}, {3, "Dados da empresa"},
          {4, "Outros"}},
         "", ""},
        {ImpressoesTipoImpressora, "impressoes.tiipo_de_impressora", "impressoes.modelo",
         {{0, "Bematech"}, {1, "Daruma"}, {2, "Diebold"}, {3, "Elgin Vox"}, {4, "Epson"}, {5, "Texto"},
          {6, "Epson P2"}, {7, "Custom Pos"}, {8, "PosStar"}, {9, "ZJiang"}, {10, "GPrinter"}},
         "Não definida", "Não definida"},
        // Shown only on purchase lines (when qtde_compra has a value).
        {HistoricoTipoCompra, "historico.tipo_de_compra", "historico.desc_tipo_compra",
         {{1, "Compra Expressa"}},
         "Compra Normal", ""},
        // Shown only on count lines (qtde_inventario above 0).
        {HistoricoTipoInventario, "historico.tipo", "historico.desc_tipo_inventario",
         {{0, "Inventário de Ajuste"}, {1, "Inventário Aditivo"}, {2, "Inventário Fiscal"}},
         "", ""},
        // The payment lines of the sale being finished (the fiscal data
        // module's work table): 5 is Payer here.
        {TblpgtoEvento, "tblpgto.evento", "tblpgto.descevento",
         {{0, "À vista"}, {1, "A realizar (CR)"}, {2, "Convênio"}, {3, "Vale"}, {4, "TEF"}, {5, "Payer"},
          {6, "Nenhum"}},
         "", ""},
        // The settings rows' choices, as the settings screen lists them; no
        // grid column shows them.
        {PathFiscalNaoFiscal, "path.NFCE_Fiscal_NaoFiscal", "",
         {{0, "NFCe"}, {1, "Pré Venda"}},
         "", ""},
        {PathModoOperacao, "path.NFCE_Modo_operacao", "",
         {{0, "Normal"}, {1, "PDV Touch"}},
         "", ""},
        {PathTipoMovimentoPadrao, "path.Tipo_de_Movimento_Padrao", "",
         {{0, "Local"}, {1, "Internet"}, {2, "Tele Atendimento"}, {3, "Entrega a Domicilio"},
          {4, "Fora do Estabelecimento"}, {5, "Orçamento de Venda"}, {6, "Pre Venda"}, {7, "Comanda de consumo"},
          {11, "Pedido"}},
         "", ""},
        {PathDanfceModelo, "path.NFCE_danfce_modelo", "",
         {{0, "Gráfica 80 mm WINDOWS"}, {1, "Gráfico A4 WINDOWS"}, {2, "ESC/POS mini impressora"}},
         "", ""},
        {PathModeloImpressoraEscPos, "path.NFCE_modelo_impressora_ESC_POS", "",
         {{0, "Bematech"}, {1, "Daruma"}, {2, "Diebold"}, {3, "Elgin Vox"}, {4, "Epson"}, {5, "Texto"},
          {6, "Epson P2"}, {7, "Custom Pos"}, {8, "PosStar"}, {9, "ZJiang"}, {10, "GPrinter"}},
         "", ""},
        {PathPaginaDeCodigo, "path.IMPRESSORA_Nao_Fiscal_codigo", "",
         {{0, "Nenhum"}, {1, "437"}, {2, "850"}, {3, "852"}, {4, "860"}, {5, "UTF8"}, {6, "1252"}},
         "", ""},
        {PathTicketTipoEmissao, "path.TICKET_Tipo_Emissao", "",
         {{0, "Normal"}, {1, "Setorizado"}},
         "", ""},
        {PathImpressaoDoCarne, "path.Impressao_do_Carne", "",
         {{0, "Sempre"}, {1, "Perguntar"}, {2, "Não imprimir"}},
         "", ""},
        {PathNFeDanfeModelo, "path.NFe_DANFE_Modelo", "",
         {{0, "Retrato"}, {1, "Paisagem"}, {2, "Simplificado"}},
         "", ""},
        {ConfignfOperacao, "confignf.operacao", "",
         {{0, "Homologação"}, {1, "Produção"}},
         "", ""},
        {ConfignfModalidade, "confignf.modalidade", "",
         {{0, "Simples"}, {1, "Geral"}},
         "", ""},
        {ConfignfTipoTaxaServico, "confignf.tipo_taxa_servico", "",
         {{0, "Acrescer valor manualmente"}, {1, "Acrescentar um ítem manualmente"},
          {2, "Acrescer valor automaticamente"}, {3, "Acrescentar um ítem automáticamente"}},
         "", ""},
    };
    // clang-format on
}

// Reads a code by way of its text, whatever type the column came as: 3, "3" and " 3,0 " all give
// 3. A fraction such as 2,5, a text that is not a number and a value beyond int, such as
// 3000000000, give nothing rather than being cut to some other code.
std::optional<int> wholeNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || d != static_cast<double>(static_cast<long long>(d)) || d < INT_MIN || d > INT_MAX)
        return std::nullopt;
    return static_cast<int>(d);
}

// For flags where an absent value means no. Where an empty column must be told from a stored
// false, the status functions call FlagDoCampo itself.
bool isTrue(const QVariant& v) { return FlagDoCampo(v).value_or(false); }

} // namespace

// The vector is not changed once built, which keeps valid the addresses taken from it, such as
// those VocabularyShownAs stores in its hash. Adding rows at run time could leave them dangling.
const std::vector<Vocabulary>& Vocabularies()
{
    static const std::vector<Vocabulary> all = build();
    return all;
}

// An id without a row would silently get the texts of cupom.tipo_de_venda, so a new VocabularyId
// needs its row in build().
const Vocabulary& VocabularyById(VocabularyId id)
{
    for (const Vocabulary& v : Vocabularies())
        if (v.id == id)
            return v;
    return Vocabularies().front(); // every id is in the list (checked by the tests)
}

// Accepts the coded column or one of its display columns, blind to case: "PRE.TIPO_MOVIMENTO" and
// "pre.desc_tipo_mov" give the same row. An unknown or empty name gives nullptr.
const Vocabulary* FindVocabulary(const QString& name)
{
    for (const Vocabulary& v : Vocabularies()) {
        if (name.compare(QLatin1StringView(v.name), Qt::CaseInsensitive) == 0)
            return &v;
        // Skipping empty parts means that a row without display columns, such as those of the
        // settings, is found by its coded column alone.
        const QStringList shown = QString::fromUtf8(v.shownAs).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& s : shown)
            if (name.compare(s, Qt::CaseInsensitive) == 0)
                return &v;
    }
    return nullptr;
}

// Unlike FindVocabulary, this knows the display columns alone: "pre.tipo_movimento" gives nullptr
// here.
const Vocabulary* VocabularyShownAs(const QString& displayColumn)
{
    // Asked for every display column bound and every cell drawn: the shown
    // names are split once, folded as a case-blind comparison folds them.
    // The first vocabulary that shows a name keeps it.
    static const QHash<QString, const Vocabulary*> porNome = [] {
        QHash<QString, const Vocabulary*> nomes;
        for (const Vocabulary& v : Vocabularies())
            for (const QString& s : QString::fromUtf8(v.shownAs).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (const QString nome = s.toCaseFolded(); !nomes.contains(nome))
                    nomes.insert(nome, &v);
        return nomes;
    }();
    return porNome.value(displayColumn.toCaseFolded(), nullptr);
}

// An empty or blank value takes emptyText, a listed code its own text, and the rest otherText. For
// historico.tipo_de_compra, 1 gives "Compra Expressa", 0 gives "Compra Normal" and null gives an
// empty text.
QString TextoCodigo(VocabularyId id, const QVariant& code)
{
    const Vocabulary& v = VocabularyById(id);
    if (code.isNull() || !code.isValid() || code.toString().trimmed().isEmpty())
        return QString::fromUtf8(v.emptyText);
    // A value that is not a whole number skips the search and ends at otherText, like an unlisted
    // code.
    if (const std::optional<int> n = wholeNumber(code))
        for (const VocabularyEntry& e : v.entries)
            if (e.code == *n)
                return QString::fromUtf8(e.text);
    return QString::fromUtf8(v.otherText);
}

// Keeps three states apart: nothing for null or blank, otherwise true or false, so that a caller
// can treat a flag never filled in differently from one stored as false.
std::optional<bool> FlagDoCampo(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    // The listed number types are true when not 0, so -1 counts as true; a type not listed goes by
    // its text.
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toDouble() != 0;
    default: break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return TextoParaBooleano(text);
}

// Starts from "Não enviada" and lets later tests overwrite the text, so the last one that applies
// wins; moving a test changes the precedence.
QString StatusTransmissaoNFCe(const QVariant& NFCE_Numero_Inutilizado, const QVariant& NFCe_Transmitida,
                              const QVariant& nfce_cancelada, const QVariant& NFCE_Emitida_em_Contingencia,
                              const QVariant& NFCE_Com_Erro)
{
    QString status = QStringLiteral("Não enviada");
    if (isTrue(NFCE_Numero_Inutilizado))
        status = QStringLiteral("Número inutilizado");
    // A null here skips the whole block, and the contingency and cancellation flags are not looked
    // at. A stored false still reads contingency, whose text replaces "Número inutilizado".
    if (const std::optional<bool> transmitida = FlagDoCampo(NFCe_Transmitida)) {
        if (*transmitida) {
            status = QStringLiteral("Transmitida");
            // Once transmitted, contingency is shown only while nfce_cancelada is null; a stored
            // false leaves "Transmitida".
            if (const std::optional<bool> cancelada = FlagDoCampo(nfce_cancelada)) {
                if (*cancelada)
                    status = QStringLiteral("Cancelada");
            } else if (isTrue(NFCE_Emitida_em_Contingencia)) {
                status = QStringLiteral("Transmitida (Cont.)");
            }
        } else if (isTrue(NFCE_Emitida_em_Contingencia)) {
            status = QStringLiteral("Contingência p/Transmitir");
        }
    }
    // Tested last, so an error hides whatever was found above, even a cancellation.
    if (isTrue(NFCE_Com_Erro))
        status = QStringLiteral("Indisponível");
    return status;
}

// Puts a pending or refused cancellation ahead of the shorter overload, which decides the rest.
QString StatusTransmissaoNFCe(const QVariant& NFCE_Numero_Inutilizado, const QVariant& NFCe_Transmitida,
                              const QVariant& nfce_cancelada, const QVariant& NFCE_Emitida_em_Contingencia,
                              const QVariant& NFCE_Com_Erro, const QVariant& NFCE_A_Cancelar,
                              const QVariant& NFCE_Cancelamento_Recusado)
{
    // A null nfce_cancelada counts as not cancelled. These returns come before the error flag is
    // read, so "A cancelar" stands even with NFCE_Com_Erro set, and a refusal is named ahead of a
    // request still marked.
    if (isTrue(NFCe_Transmitida) && !isTrue(nfce_cancelada)) {
        if (isTrue(NFCE_Cancelamento_Recusado))
            return QStringLiteral("Canc. recusado");
        if (isTrue(NFCE_A_Cancelar))
            return QStringLiteral("A cancelar");
    }
    return StatusTransmissaoNFCe(NFCE_Numero_Inutilizado, NFCe_Transmitida, nfce_cancelada,
                                 NFCE_Emitida_em_Contingencia, NFCE_Com_Erro);
}

// The flags are read independently, in rising precedence: a note sent and cancelled reads
// "Cancelada", and inutilizada wins over both, even when enviada is null.
QString StatusNFe(const QVariant& enviada, const QVariant& cancelada, const QVariant& inutilizada)
{
    QString status = QStringLiteral("Não enviada");
    if (isTrue(enviada))
        status = QStringLiteral("Enviada");
    if (isTrue(cancelada))
        status = QStringLiteral("Cancelada");
    if (isTrue(inutilizada))
        status = QStringLiteral("Inutilizada");
    return status;
}

// With arquivada null the answer stays "Pendente" whatever the other flags hold, and with it true
// the answer is "Ignorada". A stored false lets manifestada count, and baixada is read only after
// that, so a download without manifestada stays "Pendente".
QString StatusManifestacaoDFe(const QVariant& arquivada, const QVariant& manifestada, const QVariant& baixada)
{
    QString status = QStringLiteral("Pendente");
    if (const std::optional<bool> arq = FlagDoCampo(arquivada)) {
        if (*arq) {
            status = QStringLiteral("Ignorada");
        } else if (isTrue(manifestada)) {
            status = QStringLiteral("Manifestada");
            if (isTrue(baixada))
                status = QStringLiteral("Download efetuado");
        }
    }
    return status;
}
