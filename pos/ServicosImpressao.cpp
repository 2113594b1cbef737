#include "pos/ServicosImpressao.h"

#include "core/TextRoutines.h"

ServicosImpressao& servicosImpressao()
{
    static ServicosImpressao s;
    return s;
}

QString TextoExpandido(const QString& texto)
{
    const ServicosImpressao& s = servicosImpressao();
    const QString liga = s.TagAtivaExpandido ? s.TagAtivaExpandido(QString(), QString()) : QString();
    const QString desliga = s.TagDesativaExpandido ? s.TagDesativaExpandido(QString(), QString()) : QString();
    return liga + texto + desliga;
}

QString CentralizadoExpandido(const QString& texto)
{
    const ServicosImpressao& s = servicosImpressao();
    const int largura = s.LarguraImpressoraExpandida ? s.LarguraImpressoraExpandida(QString(), QString()) : 24;
    return TextoExpandido(Centraliza(texto, largura));
}
