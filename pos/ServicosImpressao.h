#pragma once
// What the sales screen calls of the printing subsystem (which comes after
// it in the layers): the printing subsystem fills these at start-up.
#include <QString>
#include <QStringList>

#include <functional>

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
};

// The installed services (empty functions until the printing subsystem
// fills them).
ServicosImpressao& servicosImpressao();
