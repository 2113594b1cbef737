#pragma once
// What the sales screen calls of the printing subsystem (which comes after
// it in the layers): the printing subsystem fills these at start-up.
#include "core/SharedRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of the label table `tbletiquetas` (texts as printed).
struct EtiquetaProduto {
    QString ref;
    QString barra;
    QString descricao;
    QString un;
    QString preco;
};

// A function left empty is not installed: callers test it before the call.
struct ServicosImpressao {
    std::function<void(int numeroVenda)> ImprimirComprovanteVenda;
    std::function<void(const QStringList& linhas, bool cabecalho)> ImprimirTextoComCabecalho;
    std::function<void(const QStringList& linhas, const QString& porta, const QString& modelo)> ImprimirLinhas;
    std::function<void()> AbrirGavetaDinheiro;
    std::function<void(int modelo)> ConfigurarImpressoraTexto;
    std::function<int(const QString& impressora, const QString& modelo)> LarguraImpressora;
    std::function<int(const QString& impressora, const QString& modelo)> LarguraImpressoraExpandida;
    std::function<QString(const QString& impressora, const QString& modelo)> TagAtivaExpandido;
    std::function<QString(const QString& impressora, const QString& modelo)> TagDesativaExpandido;
    std::function<QString(const QString& impressora, const QString& modelo)> TagGuilhotina;
    std::function<QString(const QString& codigo, const QString& impressora, const QString& modelo)> TagCodigoBarras;
    // The print-outs of the recorded sale `numeroVenda` (the one being
    // recorded, reversed or viewed, never whichever row a table stands on):
    // the installment booklet "CARNE DE PAGAMENTO", the delivery list
    // "ROMANEIO DE ENTREGA", the cancellation voucher.
    std::function<void(int numeroVenda)> ImprimirCarne;
    std::function<void(int numeroVenda)> ImprimirRomaneioEntrega;
    std::function<void(int numeroVenda)> ImprimirComprovanteCancelamento;
    // One production guide per printer of a recorded sale's items; the
    // caller prints the list when it is not empty.
    std::function<TLista_Guia_Producao(const QString& numeroVenda)> ImprimirGuiaProducaoVenda;
    // ImprimeCupomPedido: the recorded sale as a full-page receipt on the
    // page printer (or as a PDF named `arquivo` when it is not empty).
    std::function<void(int numeroVenda, const QString& arquivo)> ImprimeCupomPedido;
    // Seeds the fixed rows of the label data-field catalogue `etiq2`.
    std::function<void()> CriarCamposEtiqueta;
    // Tfrmetiquetadoragrafica ("Configuração da etiquetadora") printing the
    // rows of `tbletiquetas`.
    std::function<void(const QList<EtiquetaProduto>& tbletiquetas)> EtiquetadoraGrafica;
    // Tfrmetiquetadora ("Configuração da etiquetadora") on the product
    // `produto`, opened from products or purchases (`origem_etiqueta` 0) or
    // from promotions (1), with `qtde_etq` labels proposed.
    std::function<void(int produto, int origem_etiqueta, int qtde_etq)> Etiquetadora;
    // The same screen for a promotion's labels (`origem_etiqueta` 1): the
    // product `produto` and the promotion row `numero` of `prod7`.
    std::function<void(int produto, int numero)> EtiquetaPromocao;
};

// The installed services (empty functions until the printing subsystem
// fills them).
ServicosImpressao& servicosImpressao();

// A text between the printer's expanded-print tags (none without them).
QString TextoExpandido(const QString& texto);
// A text centred in the expanded width of the printer, printed expanded.
QString CentralizadoExpandido(const QString& texto);
