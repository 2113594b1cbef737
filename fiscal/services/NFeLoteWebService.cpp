/*
 * Gives the batch services their common preparation, address choice and closing of an authorized
 * note. PrepararServico takes the layout version of the first note into FVersaoDF, and DefinirURL
 * combines it with that note's model and state to pick layout and address, so the preparation has
 * to come first. An empty batch falls back to the configured values. Derived services call
 * ConcluirNotaAutorizada once a note's protocol is accepted.
 */
#include "fiscal/services/NFeLoteWebService.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/ProtocoloDaNota.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoDeLogServicos.h"

namespace qvfiscal {

TNFeLoteWebService::TNFeLoteWebService(TQvNFe* AOwner, TLayOut ALayoutAutorizacao, TLayOut ALayoutRecepcao)
    : TNFeWebService(AOwner), FLayoutAutorizacao(ALayoutAutorizacao), FLayoutRecepcao(ALayoutRecepcao)
{}

TNotasFiscais& TNFeLoteWebService::Notas() const { return FPOwnerNFe->NotasFiscais(); }

void TNFeLoteWebService::PrepararServico()
{
    TNotasFiscais& notas = Notas();
    FVersaoDF = FPConfiguracoesNFe->Geral().VersaoDF;
    if (notas.Count() > 0) {
        bool ok = false;
        const TVersaoDF v = NumeroParaVersaoDF(ok, notas[0].NFe().infNFe.Versao);
        if (ok)
            FVersaoDF = v;
    }
    // Set aside because the header is decided after the base preparation: a 3.10 batch gets this
    // text back even when 4.00 is configured, a 4.00 batch gets none.
    const std::string cabecalho = HeaderElement;
    TNFeWebService::PrepararServico();
    // The batch's own layout decides the header, not the configured one.
    HeaderElement = FVersaoDF < ve400 ? cabecalho : std::string();
}

void TNFeLoteWebService::DefinirURL()
{
    const TConfiguracoesNFe& c = *FPConfiguracoesNFe;
    TModeloDF modelo = c.Geral().ModeloDF();
    cUF = c.WebServices().UFCodigo();
    TNotasFiscais& notas = Notas();
    if (notas.Count() > 0) {
        const TNFe& primeira = notas[0].NFe();
        bool ok = false;
        const TModeloDF m = TextoParaModeloDF(ok, std::to_string(primeira.Ide.modelo));
        if (ok)
            modelo = m;
        cUF = primeira.Ide.cUF;
        // An environment mismatch stops the call here, before an address is chosen.
        if (primeira.Ide.tpAmb != c.WebServices().Ambiente)
            throw EQvNFeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                  "(Configuracoes.WebServices.Ambiente)");
    }
    TpAmb = c.WebServices().Ambiente;
    Layout = TQvNFe::EhAutorizacao(FVersaoDF, modelo, cUF) ? FLayoutAutorizacao : FLayoutRecepcao;
    DefinirURLPara(ModeloDFParaNome(modelo), LugarDoServico(CodigoParaUF(cUF)), TpAmb, VersaoDFParaNumero(FVersaoDF));
}

void TNFeLoteWebService::ConcluirNotaAutorizada(NotaFiscal& nota, const std::string& protNFe)
{
    // The protocol is attached first, so the Processada test and the saving come after it.
    AnexarProtocolo(nota, nota.XMLAssinado(), protNFe, VersaoServico, *this);
    const TArquivosConfNFe& arquivos = FPConfiguracoesNFe->Arquivos();
    if (arquivos.Salvar && (!arquivos.SalvarApenasNFeProcessadas || nota.Processada()))
        GravarNotaProcessada(nota, *FPDFeOwner);
}

} // namespace qvfiscal
