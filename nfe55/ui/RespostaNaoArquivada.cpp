/*
 * Tries to keep the answer in the temp folder and then reports where it went, first in the daily
 * log and then on screen.
 */
#include "nfe55/ui/RespostaNaoArquivada.h"

#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ProgramFolder.h"
#include "core/ui/Alerts.h"
#include "nfe55/TabelasNFe.h"
#include "platform/sound/Sound.h"

#include <QDir>

void GuardarRespostaNaoArquivada(const std::string& xml, const QString& arquivo, const QString& evento,
                                 const QString& nNF)
{
    const QString temp = ProgramFolder::file(QStringLiteral("temp"));
    // mkpath also succeeds when the folder is already there, so no check comes first.
    QDir().mkpath(temp);
    QString guardado = QDir(temp).filePath(arquivo);
    if (!GravaBytesNoArquivo(xml, guardado))
        guardado.clear();
    // Only the event's name is put in upper case: "da CCe" gives "ARQUIVO DA CCE DA NFe NRo." and
    // so on.
    GravaLogDiario(QStringLiteral("ARQUIVO %1 DA NFe NRo.%2 NÃO GRAVADO EM %3, GUARDADO EM %4")
                       .arg(evento.toUpper(), nNF, PastaXMLNFe(), guardado));
    currentSound().beep();
    MostraAlerta(
        QStringLiteral("O arquivo %1 não foi gravado em %2. Foi guardado em %3 !").arg(evento, PastaXMLNFe(), guardado),
        0);
}
