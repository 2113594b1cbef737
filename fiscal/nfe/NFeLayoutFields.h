#pragma once
// The fields of the NF-e / NFC-e layout as constant descriptors, one table per
// group: tag, layout id (the one alerts quote), field kind, size, occurrence
// and description. The writer passes them to CriaNoTipado as they stand; the
// reader finds its elements by the same tags and kinds. Ids, descriptions and
// sizes are the layout's own, repeats and odd spellings included ("ZO5",
// "N26.1", descriptions ending in a blank): alerts and stored notes quote
// them, so they are kept character for character.
//
// This header holds the descriptor type and the frame, header, party, place
// and agricultural groups; NFeLayoutItemFields.h the item and product groups,
// NFeLayoutTaxFields.h the item taxes, NFeLayoutReformFields.h the IBS/CBS
// groups and NFeLayoutTotalFields.h totals, transport, billing, payment and
// the closing groups.
#include "fiscal/base/DFeConversao.h"

#include <cstdint>

namespace qvfiscal {

inline constexpr const char* NamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* MsgOcorrenciasMaior = "Número de ocorrências maior que o máximo permitido - Máximo ";
inline constexpr const char* MsgPeriodoInvalido = "Periodo inválido";
inline constexpr const char* MsgModeloInvalido = "Modelo de documento inválido";

namespace layoutnfe {

// Where the field kind of a row comes from.
enum class TFormatoLayout : std::uint8_t {
    Fixo, // the row's own kind
    Valor4ou2, // rates: tcDe4 (maximum as given) from layout 3.10, tcDe2 with maximum 5 before
    Valor10ou4, // unit values: tcDe10 from layout 2.00, tcDe4 before
    Aliq4ou2, // the writer's FormatoAliq4ou2 (set while the single-phase deferral is written)
};

// One element of the layout. `ocorrencias` is the usual occurrence (1
// required, 0 optional); rows whose occurrence depends on the note keep
// their most common value and the writer passes the computed one.
struct TCampoLayout {
    const char* tag;
    const char* id;
    TQvTipoCampo tipo;
    std::int16_t min;
    std::int16_t max;
    std::int16_t ocorrencias;
    const char* descricao;
    TFormatoLayout formato = TFormatoLayout::Fixo;
};

// The layout's maximum count of a repeating group and how its alert names it.
struct TLimiteLayout {
    const char* tag;
    const char* id;
    int maximo;
    const char* descricao;
};

// The two ids of a CNPJ-or-CPF pair (written through CriaNoCNPJouCPF).
struct TIdsCNPJCPF {
    const char* idCNPJ;
    const char* idCPF;
};

namespace infNFeSupl {
inline constexpr TCampoLayout qrCode{
    "qrCode", "ZX02", tcStr, 60, 1000, 1, "Texto com o QR-Code impresso no DANFE NFC-e."};
inline constexpr TCampoLayout urlChave{
    "urlChave", "ZX03", tcStr, 21, 85, 1, "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e"};
} // namespace infNFeSupl

namespace ide {
inline constexpr TCampoLayout cUF{"cUF", "B02", tcInt, 2, 2, 1, "Código IBGE da UF"};
inline constexpr TCampoLayout cNF{"cNF", "B03", tcInt, 8, 8, 1, "Código do Documento Fiscal"};
inline constexpr TCampoLayout natOp{"natOp", "B04", tcStr, 1, 60, 1, "Descrição da Natureza da Operação"};
inline constexpr TCampoLayout indPag{"indPag", "B05", tcStr, 1, 1, 1, "Indicador da forma de pagamento"};
inline constexpr TCampoLayout mod{"mod", "B06", tcInt, 2, 2, 1, "Modelo do Documento Fiscal"};
inline constexpr TCampoLayout serie{"serie", "B07", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNF{"nNF", "B08", tcInt, 1, 9, 1, "Numero do Documento Fiscal"};
inline constexpr TCampoLayout dhEmi{"dhEmi", "B09", tcStr, 25, 25, 1, "Data de emissão"};
inline constexpr TCampoLayout dhSaiEnt{
    "dhSaiEnt", "B10", tcStr, 25, 25, 0, "Data de saída ou entrada da mercadoria/produto"};
inline constexpr TCampoLayout dEmi{"dEmi", "B09", tcDat, 10, 10, 1, "Data de emissão"};
inline constexpr TCampoLayout dSaiEnt{
    "dSaiEnt", "B10", tcDat, 10, 10, 0, "Data de saída ou entrada da mercadoria/produto"};
inline constexpr TCampoLayout hSaiEnt{
    "hSaiEnt", "B10a", tcHor, 8, 8, 0, "Hora de saída ou entrada da mercadoria/produto"};
inline constexpr TCampoLayout dPrevEntrega{"dPrevEntrega", "B09", tcDat, 10, 10, 0, "Data de previsão de entrega"};
inline constexpr TCampoLayout tpNF{"tpNF", "B11", tcStr, 1, 1, 1, "Tipo do Documento Fiscal"};
inline constexpr TCampoLayout idDest{"idDest", "B11a", tcStr, 1, 1, 1, "Destino da Operação"};
inline constexpr TCampoLayout cMunFG{"cMunFG", "B12", tcInt, 7, 7, 1, "Código do Município FG"};
inline constexpr TCampoLayout cMunFGIBS{
    "cMunFGIBS", "B12a", tcInt, 7, 7, 0, "Código do Município de consumo, fato gerador do IBS / CBS"};
inline constexpr TCampoLayout tpImp{"tpImp", "B21", tcStr, 1, 1, 1, "Formato de Impressão do Documento Auxiliar"};
inline constexpr TCampoLayout tpEmis{"tpEmis", "B22", tcStr, 1, 1, 1, "Tipo de Emissão"};
inline constexpr TCampoLayout cDV{"cDV", "B23", tcInt, 1, 1, 1, "Digito Verificador"};
inline constexpr TCampoLayout tpAmb{"tpAmb", "B24", tcStr, 1, 1, 1, "Identificação do Ambiente"};
inline constexpr TCampoLayout finNFe{"finNFe", "B25", tcStr, 1, 1, 1, "Finalidade de emissão da NFe"};
inline constexpr TCampoLayout tpNFDebito{"tpNFDebito", "B25a", tcStr, 2, 2, 0, "Tipo de Nota de Débito"};
inline constexpr TCampoLayout tpNFCredito{"tpNFCredito", "B25b", tcStr, 2, 2, 0, "Tipo de Nota de Crédito"};
inline constexpr TCampoLayout indFinal{
    "indFinal", "B25a", tcStr, 1, 1, 1, "Indicador de Operação com Consumidor Final"};
inline constexpr TCampoLayout indPres{"indPres", "B25b", tcStr, 1, 1, 1, "Indicador de Presença do Consumidor Final"};
inline constexpr TCampoLayout indIntermed{
    "indIntermed", "B25b", tcStr, 1, 1, 0, "Indicador de Intermediador/marketplace"};
inline constexpr TCampoLayout procEmi{"procEmi", "B26", tcStr, 1, 1, 1, "Processo de emissão do DF-e"};
inline constexpr TCampoLayout verProc{"verProc", "B27", tcStr, 1, 20, 1, "Versão do processo de emissão"};
inline constexpr TCampoLayout dhCont{"dhCont", "B28", tcStr, 25, 25, 1, "Data e Hora da entrada em contingência"};
// Before layout 3.00: without the UTC offset.
inline constexpr TCampoLayout dhContSemFuso{
    "dhCont", "B28", tcStr, 19, 19, 1, "Data e Hora da entrada em contingência"};
inline constexpr TCampoLayout xJust{"xJust", "B29", tcStr, 1, 256, 1, "Justificativa da entrada em contingência"};
} // namespace ide

namespace NFref {
inline constexpr TLimiteLayout limite{"NFref", "B12a", 999, "Quantidade de Documento Fiscal"};
inline constexpr TCampoLayout refNFe{"refNFe", "B13", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout refNFeSig{"refNFeSig", "B13", tcEsp, 44, 44, 1, "Chave de acesso das NF-e referenciadas"};
inline constexpr TCampoLayout refCTe{"refCTe", "B20i", tcEsp, 44, 44, 1, "Chave de acesso do CT-e referenciado"};
} // namespace NFref

namespace refNF {
inline constexpr TCampoLayout cUF{"cUF", "B15", tcInt, 2, 2, 1, "Código IBGE da UF"};
inline constexpr TCampoLayout AAMM{"AAMM", "B16", tcEsp, 4, 4, 1, "Ano e Mês"};
inline constexpr const char* idCNPJ = "B17";
inline constexpr TCampoLayout mod{"mod", "B18", tcInt, 2, 2, 1, "Modelo do Documento Fiscal"};
inline constexpr TCampoLayout serie{"serie", "B19", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNF{"nNF", "B20", tcInt, 1, 9, 1, "Numero do Documento Fiscal"};
} // namespace refNF

namespace refNFP {
inline constexpr TCampoLayout cUF{"cUF", "B20b", tcInt, 2, 2, 1, "Código IBGE da UF"};
inline constexpr TCampoLayout AAMM{"AAMM", "B20c", tcEsp, 4, 4, 1, "Ano e Mês"};
inline constexpr TIdsCNPJCPF CNPJCPF{"B20d", "B20e"};
inline constexpr TCampoLayout IE{"IE", "B20f", tcStr, 1, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout mod{"mod", "B20f", tcInt, 2, 2, 1, "Modelo do Documento Fiscal"};
inline constexpr TCampoLayout serie{"serie", "B20g", tcInt, 1, 3, 1, "Série do Documento Fiscal"};
inline constexpr TCampoLayout nNF{"nNF", "B20h", tcInt, 1, 9, 1, "Numero do Documento Fiscal"};
} // namespace refNFP

namespace refECF {
inline constexpr TCampoLayout mod{"mod", "B20k", tcStr, 2, 2, 1, "Modelo do Documento Fiscal"};
inline constexpr TCampoLayout nECF{"nECF", "B20l", tcInt, 3, 3, 1, "Número de ordem seqüencial do ECF"};
inline constexpr TCampoLayout nCOO{"nCOO", "B20m", tcInt, 6, 6, 1, "Número do Contador de Ordem de Operação - COO"};
} // namespace refECF

namespace emit {
inline constexpr TIdsCNPJCPF CNPJCPF{"C02", "C02a"};
inline constexpr TCampoLayout xNome{"xNome", "C03", tcStr, 2, 60, 1, "Razão social ou Nome"};
inline constexpr TCampoLayout xFant{"xFant", "C04", tcStr, 1, 60, 0, "Nome fantasia"};
inline constexpr TCampoLayout IE{"IE", "C17", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout IEST{"IEST", "C18", tcStr, 2, 14, 0, "Inscrição Estadual do Substituto tributário"};
inline constexpr TCampoLayout IM{"IM", "C19", tcStr, 1, 15, 0, "Inscrição Municipal"};
inline constexpr TCampoLayout CNAE{"CNAE", "C20", tcStr, 7, 7, 0, "Classificação Nacional de Atividades Econômicas"};
inline constexpr TCampoLayout CRT{"CRT", "C21", tcStr, 1, 1, 1, "Código de Regime Tributário"};
} // namespace emit

namespace enderEmit {
inline constexpr TCampoLayout xLgr{"xLgr", "C06", tcStr, 2, 60, 1, "Logradouro"};
inline constexpr TCampoLayout nro{"nro", "C07", tcStr, 1, 60, 1, "Número do Logradouro"};
inline constexpr TCampoLayout xCpl{"xCpl", "C08", tcStr, 1, 60, 0, "Complemento"};
inline constexpr TCampoLayout xBairro{"xBairro", "C09", tcStr, 2, 60, 1, "Bairro"};
inline constexpr TCampoLayout cMun{"cMun", "C10", tcInt, 1, 7, 1, "Código IBGE do município"};
inline constexpr TCampoLayout xMun{"xMun", "C11", tcStr, 2, 60, 1, "Nome do município"};
inline constexpr TCampoLayout UF{"UF", "C12", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout CEP{"CEP", "C13", tcInt, 8, 8, 1, "CEP"};
inline constexpr TCampoLayout cPais{"cPais", "C14", tcInt, 4, 4, 0, "Código do País"};
inline constexpr TCampoLayout xPais{"xPais", "C15", tcStr, 1, 60, 0, "Nome do País"};
inline constexpr TCampoLayout fone{"fone", "C16", tcStr, 6, 14, 0, "Telefone"};
} // namespace enderEmit

namespace avulsa {
inline constexpr TCampoLayout CNPJ{"CNPJ", "D02", tcStr, 14, 14, 1, "CNPJ(MF)"};
inline constexpr TCampoLayout xOrgao{"xOrgao", "D03", tcStr, 1, 60, 1, "Orgão emitente"};
inline constexpr TCampoLayout matr{"matr", "D04", tcStr, 1, 60, 1, "Matrícula do agente"};
inline constexpr TCampoLayout xAgente{"xAgente", "D05", tcStr, 1, 60, 1, "Nome do agente"};
inline constexpr TCampoLayout fone{"fone", "D06", tcStr, 6, 14, 0, "Telefone"};
inline constexpr TCampoLayout UF{"UF", "D07", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout nDAR{"nDAR", "D08", tcStr, 1, 60, 0, "Número do Documento Arrecadação de Receita"};
inline constexpr TCampoLayout dEmi{"dEmi", "D09", tcDat, 10, 10, 0, "Data de emissão"};
inline constexpr TCampoLayout vDAR{
    "vDAR", "D10", tcDe2, 1, 15, 0, "Valor total constante no Documento de arrecadação de Receita"};
inline constexpr TCampoLayout repEmi{"repEmi", "D11", tcStr, 1, 60, 1, "Repartição Fiscal emitente"};
inline constexpr TCampoLayout dPag{"dPag", "D12", tcDat, 10, 10, 0, "Data de pagamento do Documento de Arrecadação"};
} // namespace avulsa

namespace dest {
inline constexpr TCampoLayout idEstrangeiro{
    "idEstrangeiro", "E03a", tcStr, 0, 20, 1, "Documento de Identificação do Estrangeiro"};
inline constexpr TIdsCNPJCPF CNPJCPF{"E02", "E03"};
// Required in an NF-e (model 55), optional in an NFC-e.
inline constexpr TCampoLayout xNome{"xNome", "E04", tcStr, 2, 60, 1, "Razão social ou Nome"};
inline constexpr TCampoLayout indIEDest{"indIEDest", "E16a", tcStr, 1, 1, 1, "Indicador da IE do Destinatário"};
inline constexpr TCampoLayout IE{"IE", "E17", tcStr, 0, 14, 1, "Inscrição Estadual"};
inline constexpr TCampoLayout ISUF{"ISUF", "E18", tcStr, 8, 9, 0, "Inscrição na SUFRAMA"};
inline constexpr TCampoLayout IM{"IM", "E18a", tcStr, 1, 15, 0, "Inscrição Municipal"};
inline constexpr TCampoLayout email{"email", "E19", tcStr, 1, 60, 0, "Endereço de E-mail"};
} // namespace dest

namespace enderDest {
inline constexpr TCampoLayout xLgr{"xLgr", "E06", tcStr, 2, 60, 1, "Logradouro"};
inline constexpr TCampoLayout nro{"nro", "E07", tcStr, 1, 60, 1, "Número do Logradouro"};
inline constexpr TCampoLayout xCpl{"xCpl", "E08", tcStr, 1, 60, 0, "Complemento"};
inline constexpr TCampoLayout xBairro{"xBairro", "E09", tcStr, 1, 60, 1, "Bairro"};
inline constexpr TCampoLayout cMun{"cMun", "E10", tcInt, 1, 7, 1, "Código IBGE do município"};
inline constexpr TCampoLayout xMun{"xMun", "E11", tcStr, 2, 60, 1, "Nome do município"};
inline constexpr TCampoLayout UF{"UF", "E12", tcStr, 2, 2, 1, "Sigla da UF"};
inline constexpr TCampoLayout CEP{"CEP", "E13", tcInt, 8, 8, 0, "CEP"};
inline constexpr TCampoLayout cPais{"cPais", "E14", tcInt, 2, 4, 0, "Código do País"};
inline constexpr TCampoLayout xPais{"xPais", "E15", tcStr, 2, 60, 0, "Nome do País"};
inline constexpr TCampoLayout fone{"fone", "E16", tcStr, 6, 14, 0, "Telefone"};
} // namespace enderDest

// The pick-up (retirada, ids F..) and delivery (entrega, ids G..) places
// share one shape.
struct TGrupoLocal {
    const char* tag;
    TIdsCNPJCPF CNPJCPF;
    TCampoLayout xNome, xLgr, nro, xCpl, xBairro, cMun, xMun, UF, CEP, cPais, xPais, fone, email, IE;
};

// L is the group's id letter; the rows are those of both places.
// clang-format off
#define QV_LAYOUT_LOCAL(TAG, L) \
    TGrupoLocal{TAG, {L "02", L "02a"}, \
        {"xNome", L "02b", tcStr, 2, 60, 0, "Razão social ou Nome"}, \
        {"xLgr", L "03", tcStr, 2, 60, 1, "Logradouro"}, \
        {"nro", L "04", tcStr, 1, 60, 1, "Número do Logradouro"}, \
        {"xCpl", L "05", tcStr, 1, 60, 0, "Complemento"}, \
        {"xBairro", L "06", tcStr, 1, 60, 1, "Bairro"}, \
        {"cMun", L "07", tcInt, 1, 7, 1, "Código IBGE do município"}, \
        {"xMun", L "08", tcStr, 2, 60, 1, "Nome do município"}, \
        {"UF", L "09", tcStr, 2, 2, 1, "Sigla da UF"}, \
        {"CEP", L "10", tcInt, 8, 8, 0, "CEP"}, \
        {"cPais", L "11", tcInt, 2, 4, 0, "Código do País"}, \
        {"xPais", L "12", tcStr, 2, 60, 0, "Nome do País"}, \
        {"fone", L "13", tcStr, 6, 14, 0, "Telefone"}, \
        {"email", L "14", tcStr, 1, 60, 0, "Endereço de E-mail"}, \
        {"IE", L "15", tcStr, 2, 14, 0, "Inscrição Estadual"}}
// clang-format on
inline constexpr TGrupoLocal retirada = QV_LAYOUT_LOCAL("retirada", "F");
inline constexpr TGrupoLocal entrega = QV_LAYOUT_LOCAL("entrega", "G");
#undef QV_LAYOUT_LOCAL

namespace autXML {
inline constexpr TLimiteLayout limite{"autXML", "G50", 10, ""};
inline constexpr TIdsCNPJCPF CNPJCPF{"G51", "G52"};
} // namespace autXML

namespace agropecuario {
inline constexpr TLimiteLayout limiteDefensivo{"defensivo", "ZF02", 20, ""};
inline constexpr TCampoLayout nReceituario{"nReceituario", "ZF03", tcStr, 1, 30, 1, ""};
inline constexpr TCampoLayout CPFRespTec{"CPFRespTec", "ZF03a", tcStr, 1, 11, 1, ""};
inline constexpr TCampoLayout tpGuia{"tpGuia", "ZF06", tcStr, 0, 1, 1, ""};
inline constexpr TCampoLayout UFGuia{"UFGuia", "ZF05", tcStr, 0, 2, 1, ""};
inline constexpr TCampoLayout serieGuia{"serieGuia", "ZF07", tcStr, 1, 9, 0, ""};
inline constexpr TCampoLayout nGuia{"nGuia", "ZF08", tcInt, 1, 9, 1, ""};
} // namespace agropecuario

} // namespace layoutnfe

} // namespace qvfiscal
