#pragma once
// The screens of later subsystems that the shared lookups open, reached
// through hooks: the subsystem that owns a screen installs at start-up a
// launcher that shows it modally (through ModalDialogs) and reads it back;
// tests install scripted fakes. Without a hook a picker chooses nothing and a
// form copies nothing back.
#include "core/GanchosDoNucleo.h"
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

std::optional<QString> pickCest(DataSet& tblcest);

ClienteEscolhido searchClient(const PedidoCliente& pedido);
ClienteEscolhido inquireClient(const PedidoCliente& pedido);

TCadastro_cliente showReceitaForm(const QString& cnpj);
TCadastro_cliente showSefazForm(const QString& cnpj, const QString& uf);

void showDeliveryConfirmation(const QString& cliente, const QString& endereco);

std::optional<int> pickManifest(bool consulta);

bool printLines(const QStringList& linhas, const QString& porta, const QString& modelo);

void notice(const QString& texto);

} // namespace LookupScreens
