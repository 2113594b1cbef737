#pragma once
// The screens of later subsystems that the shared lookups open, reached
// through hooks: the subsystem that owns a screen installs at start-up a
// launcher that shows it modally (through ModalDialogs) and reads it back;
// tests install scripted fakes. Without a hook a picker chooses nothing and a
// form copies nothing back.
#include "core/SharedRecords.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class DataSet;

// What the client pickers `Tfrmbuscacli` and `Tfrmconscli` are given.
struct PedidoCliente {
    std::optional<int> codigo; // the sale's client; not set for client 1
    QString filtro;
    int ordenacao = 0;
    bool consulta = false; // Tfrmbuscacli: pick mode, with `cbcliente` ticked
};

// What they hand back: the chosen client and the delivery address and fee
// chosen with it.
struct ClienteEscolhido {
    std::optional<int> codigo;
    int Venda_Endereco_entrega = 0;
    double Venda_Taxa_entrega = 0;
    std::optional<QVariantMap> cliente; // the chosen row, column by column
};

namespace LookupScreens {

// Tfrmbuscacest ("Pesquisa CEST"): picks a row of the filtered `tblcest`;
// the chosen CEST key.
using CestPicker = std::function<std::optional<QString>(DataSet& tblcest)>;
void InstalarSeletorCest(CestPicker picker);
std::optional<QString> pickCest(DataSet& tblcest);

// Tfrmbuscacli ("Pesquisa no Cadastro de Clientes") and Tfrmconscli
// ("Consulta no cadastro de clientes").
using ClientPicker = std::function<ClienteEscolhido(const PedidoCliente&)>;
void InstalarBuscaCliente(ClientPicker picker);
void InstalarConsultaCliente(ClientPicker picker);
ClienteEscolhido searchClient(const PedidoCliente& pedido);
ClienteEscolhido inquireClient(const PedidoCliente& pedido);

// Tfrmconsultacnpjcaptcha ("Consulta CNPJ"), given the formatted CNPJ, and
// Tfrmbuscacnpjsefaz ("Consulta CNPJ na SEFAZ"), given the CNPJ and UF: the
// edits of the form after it closed, in a client record (company name in
// `nome`; the federal form has telephone and e-mail, the state form the IE).
using ReceitaForm = std::function<TCadastro_cliente(const QString& cnpj)>;
using SefazForm = std::function<TCadastro_cliente(const QString& cnpj, const QString& uf)>;
void InstalarTelaReceita(ReceitaForm form);
void InstalarTelaSefaz(SefazForm form);
TCadastro_cliente showReceitaForm(const QString& cnpj);
TCadastro_cliente showSefazForm(const QString& cnpj, const QString& uf);

// Tfrmfimteleentrega ("Confirmação dos dados para Tele Entrega"), given the
// client and delivery address codes; nothing comes back.
using DeliveryConfirmation = std::function<void(const QString& cliente, const QString& endereco)>;
void InstalarConfirmacaoEntrega(DeliveryConfirmation form);
void showDeliveryConfirmation(const QString& cliente, const QString& endereco);

// Tfrmbuscaromaneio ("Selecionar romaneio"), with its `consulta` flag: the
// chosen delivery manifest's number.
using ManifestPicker = std::function<std::optional<int>(bool consulta)>;
void InstalarSeletorRomaneio(ManifestPicker picker);
std::optional<int> pickManifest(bool consulta);

// The receipt printer's line printer (ImprimirLinhas of the printing
// subsystem): the lines, the printer port and its model (empty: the
// workstation's); true when the job was sent. Printing without one installed
// is an error.
using LinePrinter = std::function<bool(const QStringList& linhas, const QString& porta, const QString& modelo)>;
void InstalarImpressoraLinhas(LinePrinter printer);
bool printLines(const QStringList& linhas, const QString& porta, const QString& modelo);

// A notice to the operator (MostraAlerta of the UI); nothing is shown
// without one.
using Notice = std::function<void(const QString& texto)>;
void InstalarAviso(Notice notice);
void notice(const QString& texto);

} // namespace LookupScreens
