#pragma once
// The delivery manifest (romaneio) and its NF-e documents: the manifest made
// from the sale in progress with its exit notes (at most 500 items each),
// the fiscal balance of a manifest (what was loaded, what was sold on the
// route with the notes attached to it), and the close that makes the return
// notes for what came back. The notes are only written here; they are
// transmitted later from the NF-e manager. Every statement binds its values.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One product of a manifest's fiscal balance (the in-memory `tblmanifesto`,
// fields in this order).
struct LinhaManifesto {
    int codigo = 0;
    QString ref; // the product's, empty when it no longer exists
    QString descricao;
    QString un;
    QString barra;
    QString marca;
    double qtde = 0; // loaded: sum of the manifest's romaneio1.qtde
    double valor = 0; // the last romaneio1.valor of the product
    double vendas = 0; // sold with NF-e and NFC-e attached to the manifest
    double saldo_fiscal = 0; // qtde - vendas
};

// The balance of the manifest `romaneio`: first the products sold in its
// NF-e (`nfe.numero_romaneio`), then in its NFC-e
// (`nfce.numero_romaneio_manifesto`), then the products loaded, each product
// once in the order it first appeared. A product that is not deleted gives
// its reference, description, unit, barcode and brand.
std::vector<LinhaManifesto> SaldoFiscalRomaneio(int romaneio);

// The recipient of the document `numero` becomes the issuer itself: the
// client whose CNPJ is that of `sistema` (as typed, as figures or formatted),
// created when there is none (code ProximoCodigoCliente, id "54" + the last
// five figures of the CNPJ + the code in five figures + the EAN-13 check
// figure); then the document takes the client's data in one transaction.
void DestinatarioEmitente(int numero);

// The operation-model picker ("Seleção de operações"): the chosen
// `operacao.codigo`, nothing when the operator left without one.
std::optional<int> BuscarOperacao();

// The exit notes of the open manifest `romaneio` (model `romaneio.modelo_nfe`):
// a note per 500 of its lines, each linked in `romaneio2` with `tipo` 0, the
// issuer as recipient, one item per line whose product is not deleted, each
// item committed on its own, each note totalled before the next is started.
// A manifest that is not found or not open: "O romaneio solicitado não foi
// encontrado !"; a model that does not exist: nothing, silently.
void GerarNFeDoRomaneio(int romaneio);

// The picker's progress bar `barra_andamento` as the close drives it; an
// empty function is not called.
struct AndamentoRomaneio {
    std::function<void()> mostrar; // over the title `placa_titulo`, shown
    std::function<void(int maximo)> reiniciar; // maximum, position 0
    std::function<void()> avancar; // one step, the window repainted
};

// The close's work on the manifest `romaneio`: the balance saved to
// "romaneio.xml" in the program folder (its field definitions and a row per
// product), then, when there are rows, the return notes of model
// `confignf.Codigo_modelo_NFe_romaneio_Retorno` (a note per 500 balance rows,
// linked with `tipo` 1, one item per product with a positive balance that is
// not deleted). No model: no return note. The caller marks the manifest
// closed.
void GerarNFeRetornoRomaneio(int romaneio, const AndamentoRomaneio& andamento = {});

// "F6 - Encerrar" of the manifest picker, on its current manifest (nothing:
// none is current): the refusals "Não existe romaneio selecionado para
// encerrar !" and "O romaneio já está finalizado !", the question "Deseja
// encerrar este romaneio de MANIFESTO emitindo as NFe s de retorno ?!", then
// GerarNFeRetornoRomaneio and the manifest marked closed in one
// transaction. True when it was closed (the picker then closes as after
// "ESC - Cancelar").
bool EncerrarRomaneio(std::optional<int> romaneio, const AndamentoRomaneio& andamento = {});

// The sales screen's "Criar romaneio para os produtos": with lines in the
// sale and "Deseja criar um romaneio para os produtos selecionados ?!"
// confirmed, the manifest (engine-numbered, the sale's total, the exit model
// of confignf or else the picker's; "Modelo não configurado e não
// selecionado para a emissão de NFe não informado !" without one) and a line
// per sale line in one transaction, the daily log, the sale emptied, then
// its exit notes. An empty sale or a refused question: the manifest picker,
// whose choice becomes the sale's manifest.
void CriarRomaneioDaVenda();
