/*
 * Fills the technical responsible's group of a note from the shop's settings, and hands the CSRT's
 * id and code to the component's configuration, not to the note.
 */
#include "nfce/ResponsavelTecnico.h"

#include "core/DocumentChecks.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/QvNFe.h"

void ResponsavelTecnicoNaNota(qvfiscal::TQvNFe& componente, qvfiscal::TNFe& nota)
{
    const ConfignfSettings confignf(dm().dbdados);
    qvfiscal::TinfRespTec& r = nota.infRespTec;
    r = qvfiscal::TinfRespTec{};
    r.CNPJ = SomenteNumeros(confignf.get(ConfignfField::RespTec_CNPJ)).toStdString();
    qvfiscal::TRespTecConf& csrt = componente.Configuracoes().RespTec();
    // Group and CSRT are both emptied before the CNPJ test, so a shop without a CNPJ keeps nothing
    // from an earlier note.
    csrt.IdCSRT = 0;
    csrt.CSRT.clear();
    if (r.CNPJ.empty())
        return;
    r.xContato = confignf.get(ConfignfField::RespTec_Contato).trimmed().toStdString();
    r.email = confignf.get(ConfignfField::RespTec_Email).trimmed().toStdString();
    r.fone = SomenteNumeros(confignf.get(ConfignfField::RespTec_Fone)).toStdString();
    const QString codigo = SecretStore::reveal(confignf.get(ConfignfField::RespTec_CSRT)).trimmed();
    // Id and code go in only as a pair: an id of 0 or a blank code leaves both cleared.
    if (confignf.get(ConfignfField::RespTec_idCSRT) > 0 && !codigo.isEmpty()) {
        csrt.IdCSRT = confignf.get(ConfignfField::RespTec_idCSRT);
        csrt.CSRT = codigo.toStdString();
    }
}
