#pragma once
// The hooks of `core`: the screens the shared lookups and the maker's
// services open, and the receipt printer the fiscal printing reaches. Each is
// filled by its `Instalar…`, only from ProgramStartup (tests install fakes);
// the headers that use them include this one.
#include "core/Ganchos.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DataSet;
struct PedidoCliente;
struct ClienteEscolhido;
struct TCadastro_cliente;
struct TNCM_CEST;
struct THistorico_tributos;

namespace LookupScreens {
// Tfrmbuscacest ("Pesquisa CEST"): picks a row of the filtered `tblcest`;
// the chosen CEST key.
using CestPicker = std::function<std::optional<QString>(DataSet& tblcest)>;
void InstalarSeletorCest(CestPicker picker);

// Tfrmbuscacli ("Pesquisa no Cadastro de Clientes") and Tfrmconscli
// ("Consulta no cadastro de clientes").
using ClientPicker = std::function<ClienteEscolhido(const PedidoCliente&)>;
void InstalarBuscaCliente(ClientPicker picker);
void InstalarConsultaCliente(ClientPicker picker);

// Tfrmconsultacnpjcaptcha ("Consulta CNPJ"), given the formatted CNPJ, and
// Tfrmbuscacnpjsefaz ("Consulta CNPJ na SEFAZ"), given the CNPJ and UF: the
// edits of the form after it closed, in a client record (company name in
// `nome`; the federal form has telephone and e-mail, the state form the IE).
using ReceitaForm = std::function<TCadastro_cliente(const QString& cnpj)>;
using SefazForm = std::function<TCadastro_cliente(const QString& cnpj, const QString& uf)>;
void InstalarTelaReceita(ReceitaForm form);
void InstalarTelaSefaz(SefazForm form);

// Tfrmfimteleentrega ("Confirmação dos dados para Tele Entrega"), given the
// client and delivery address codes; nothing comes back.
using DeliveryConfirmation = std::function<void(const QString& cliente, const QString& endereco)>;
void InstalarConfirmacaoEntrega(DeliveryConfirmation form);

// Tfrmbuscaromaneio ("Selecionar romaneio"), with its `consulta` flag: the
// chosen delivery manifest's number.
using ManifestPicker = std::function<std::optional<int>(bool consulta)>;
void InstalarSeletorRomaneio(ManifestPicker picker);

// The receipt printer's line printer (ImprimirLinhas of the printing
// subsystem): the lines, the printer port and its model (empty: the
// workstation's); true when the job was sent. Printing without one installed
// is an error.
using LinePrinter = std::function<bool(const QStringList& linhas, const QString& porta, const QString& modelo)>;
void InstalarImpressoraLinhas(LinePrinter printer);

// A notice to the operator (MostraAlerta of the UI); nothing is shown
// without one.
using Notice = std::function<void(const QString& texto)>;
void InstalarAviso(Notice notice);

ListaDeGanchos ganchos();
} // namespace LookupScreens

namespace MakerScreens {
// Tfrmdescricoes ("Descrições adicionais do produto"): given `lista` and
// `tipo` (0 = descriptions only); its `linha`, empty on ESC.
using DescriptionPicker = std::function<QString(const QStringList& lista, int tipo)>;
void InstalarSeletorDescricao(DescriptionPicker picker);

// Tfrmhistncm ("Histórico de operações com NCM"): shows tblhistncm with the
// edits edtbarra, edtdescricao, edtncm, edtcest; its fields `ncm` and `cest`
// after closing (both empty on ESC).
using NcmHistoryForm =
    std::function<TNCM_CEST(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest)>;
void InstalarHistoricoNcm(NcmHistoryForm form);

// Tfrmhisttrib ("Histórico de tributos"): shows tblhisttrib; its `retorno`
// (cleared on ESC, the chosen row on confirm).
using TaxHistoryForm = std::function<THistorico_tributos()>;
void InstalarHistoricoTributos(TaxHistoryForm form);

ListaDeGanchos ganchos();
} // namespace MakerScreens

namespace ReceiptPrinterHooks {
struct Services;
// The receipt printer's raw job, drawer and cut (ReceiptPrinterHooks.h).
void InstalarImpressoraCupom(Services services);
ListaDeGanchos ganchos();
} // namespace ReceiptPrinterHooks

// All of them.
ListaDeGanchos GanchosDoNucleo();
