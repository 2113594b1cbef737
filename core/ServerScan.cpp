/*
 * Asks the addresses of the local network one after another, in the caller's thread, and returns
 * those that pass the checks, so the result is in address order.
 */
#include "core/ServerScan.h"

#include "core/LanFileProtocol.h"
#include "core/NetworkProbes.h"

ServerScanOptions ServerScanOptions::doPrograma()
{
    const LanSettings s = LanSettings::doPrograma();
    ServerScanOptions o;
    o.enderecoProprio = [] { return IPLocal(); };
    o.nomeDoEndereco = [](const QString& ip) { return NomeDoHostPorIP(ip); };
    o.portaArquivos = s.portaArquivos;
    o.portaBanco = s.portaBanco;
    return o;
}

QStringList ProcuraServidores(bool exigeBanco, const ServerScanOptions& opcoes)
{
    QStringList encontrados;
    const QString proprio = opcoes.enderecoProprio ? opcoes.enderecoProprio() : QString();
    const qsizetype ponto = proprio.lastIndexOf(QLatin1Char('.'));
    // Without an own address there is no prefix to scan, and the list is empty.
    if (ponto < 0)
        return encontrados;
    const QString prefixo = proprio.left(ponto + 1);
    const QString ativo = MontaRequisicaoLAN(TipoRequisicaoLAN::Ativo);
    // With 500 ms for each of the 254 addresses, a network where none answers takes about 127
    // seconds. The workstation's own address is asked too.
    for (int n = 2; n <= 255; ++n) {
        const QString endereco = prefixo + QString::number(n);
        if (opcoes.consultando)
            opcoes.consultando(endereco);
        const QString url = QStringLiteral("http://%1:%2").arg(endereco).arg(opcoes.portaArquivos);
        if (!RespostaLANOk(PostaRequisicaoLAN(ativo, url, kTimeoutLANEndereco)))
            continue;
        if (exigeBanco && !TestaPorta(endereco, opcoes.portaBanco, kTimeoutPortaBanco))
            continue;
        const QString nome = opcoes.nomeDoEndereco ? opcoes.nomeDoEndereco(endereco) : QString();
        encontrados << (nome.isEmpty() ? endereco : nome);
    }
    return encontrados;
}
