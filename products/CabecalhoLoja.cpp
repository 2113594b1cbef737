/*
 * Draws the company header on a product report's band by handing the trimmed company fields, the
 * logo path and the width to the shared header routine.
 */
#include "products/CabecalhoLoja.h"

#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/report/CabecalhoEmpresa.h"

void CabecalhoLoja(qvreport::Band& cab, qreal largura)
{
    const SistemaSettings sistema(dm().dbdados);
    const auto campo = [&](const char* c) { return sistema.text(QString::fromLatin1(c)).trimmed(); };
    // The fields go in by position, so their order must stay.
    qvreport::CabecalhoEmpresa(cab,
                               {campo("fantasia"), campo("razao"), campo("endereco"), campo("bairro"), campo("cidade"),
                                campo("uf"), campo("telefone"), campo("email")},
                               ProgramFolder::file(QStringLiteral("logo.bmp")), largura);
}
