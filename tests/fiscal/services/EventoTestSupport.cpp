/*
 * Builds sample events and prints them as text for comparison. EventoPreenchido sets the fields
 * common to each event first, then a switch on the type fills the details and, for some types,
 * replaces the CNPJ set before it. TextoDoEvento turns an event into one string, so a test can
 * compare two events and see which field differs. The values are fixed and no state is kept
 * between calls, so the same type and key give the same event.
 */
#include "tests/fiscal/services/EventoTestSupport.h"

#include "fiscal/nfe/ModelText.h"

namespace qvtest {

using namespace qvfiscal;

// Writes the event's own fields in a fixed order, one per line, and leaves the details to
// DumpModel. A field added to TInfEvento is not compared by tests using this text until it is
// added here too. The body cOrgao() is read through a call, and it is the one value printed here
// that EventoPreenchido never sets.
std::string TextoDoEvento(const TInfEvento& ev)
{
    using modeltext::TextoDe;
    return "id=" + ev.id + "\ntpAmb=" + TextoDe(ev.tpAmb) + "\nCNPJ=" + ev.CNPJ + "\ncOrgao="
           + std::to_string(ev.cOrgao()) + "\nchNFe=" + ev.chNFe + "\ndhEvento=" + modeltext::TextoDaData(ev.dhEvento)
           + "\ntpEvento=" + TextoDe(ev.tpEvento) + "\nnSeqEvento=" + std::to_string(ev.nSeqEvento)
           + "\nversaoEvento=" + ev.versaoEvento + "\n" + DumpModel(ev.detEvento);
}

TInfEvento EventoPreenchido(TQvTipoEvento tipo, const std::string& chave)
{
    TInfEvento ev;
    ev.tpEvento = tipo;
    ev.chNFe = chave;
    // Written with punctuation, while kCNPJEmitente holds the same number as digits only. A test
    // that compares this field with the constant has to allow for that.
    ev.CNPJ = "11.222.333/0001-81";
    ev.tpAmb = taHomologacao;
    ev.dhEvento = MomentoTeste();
    ev.nSeqEvento = 1;
    TDetEvento& d = ev.detEvento;
    const std::string protocolo = "135240000012345";
    // Must come after the common fields, because the recipient's types below overwrite ev.CNPJ.
    switch (tipo) {
    case teCCe:
        d.xCorrecao = "Correção do endereço de entrega: Rua das Flores, 100";
        d.SetxCondUso("");
        break;
    case teCancelamento:
        d.nProt = protocolo;
        d.xJust = "Pedido cancelado pelo cliente antes da entrega";
        break;
    case teCancSubst:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.nProt = protocolo;
        d.xJust = "Nota substituida por outra emitida em contingencia";
        // Model 65 and number 124, against 55 and 123 in the default key, so swapping the two keys
        // of a substitution shows up in a comparison.
        d.chNFeRef = ChaveTeste(35, 65, 124);
        break;
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
        ev.CNPJ = kCNPJDestinatario;
        d.xJust = "Mercadoria nao foi recebida pelo destinatario";
        break;
    case teManifDestConfirmacao:
    case teManifDestCiencia: ev.CNPJ = kCNPJDestinatario; break;
    case teEPECNFe:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.dhEmi = MomentoTeste();
        d.tpNF = tnSaida;
        d.IE = "110042490114";
        d.dest.UF = "SP";
        d.dest.CNPJCPF = kCNPJDestinatario;
        d.dest.IE = "110042490114";
        // The amounts agree with each other: 18% of 1234.50 is 222.21.
        d.vNF = Currency::fromDouble(1234.5);
        d.vICMS = Currency::fromDouble(222.21);
        d.vST = Currency::fromDouble(0);
        break;
    case tePedProrrog1:
    case tePedProrrog2:
        d.nProt = protocolo;
        // One whole and one fractional quantity, on items 1 and 3, so code that numbers items by
        // their position in the list would give 2 for the second.
        d.itemPedido.New() = {Currency::fromDouble(2), 1};
        d.itemPedido.New() = {Currency::fromDouble(1.5), 3};
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        // Built from the caller's key, so the id stays consistent with chNFe whatever key is
        // passed. The prefix and the final 01 are the same for both types.
        d.idPedidoCancelado = "ID111500" + chave + "01";
        d.nProt = protocolo;
        break;
    case teComprEntregaNFe:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.dhEntrega = MomentoTeste();
        d.nDoc = "12345678";
        d.xNome = "José da Silva";
        d.latGPS = -23.550520;
        d.longGPS = -46.633308;
        d.hashComprovante = "MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=";
        d.dhHashComprovante = MomentoTeste();
        break;
    case teCancComprEntregaNFe:
    case teCancInsucessoEntregaNFe:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.nProtEvento = protocolo;
        break;
    case teAtorInteressadoNFe:
        d.cOrgaoAutor = 35;
        d.tpAutor = taEmpresaEmitente;
        d.verAplic = "Quorvel 1.0";
        d.autXML.New().CNPJCPF = kCNPJDestinatario;
        d.tpAutorizacao = taPermite;
        break;
    case teInsucessoEntregaNFe:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.dhTentativaEntrega = MomentoTeste();
        d.nTentativa = 2;
        d.tpMotivo = tmOutro;
        d.xJustMotivo = "Endereço sem numeração visível na fachada";
        d.latGPS = -23.5;
        d.longGPS = -46.6;
        d.hashTentativaEntrega = "MTIzNDU2Nzg5MDEyMzQ1";
        d.dhHashTentativaEntrega = MomentoTeste();
        d.UF = "AM";
        break;
    // The braces are required: p and q are initialised references, and without their own scope the
    // later case labels would jump past them, which does not compile.
    case teConcFinanceira: {
        d.verAplic = "Quorvel 1.0";
        TdetPagCollectionItem& p = d.detPag.New();
        p.indPag = ipVista;
        p.tPag = fpCartaoCredito;
        p.vPag = Currency::fromDouble(100);
        p.dPag = EncodeDate(2024, 5, 11);
        p.CNPJPag = kCNPJDestinatario;
        p.UFPag = "SP";
        p.tBand = bcVisa;
        p.cAut = "A1B2C3";
        // The second payment leaves out indPag, tBand and cAut and fills the receiver's side, so
        // both shapes of an item are covered. p is not touched after this New(), so nothing
        // depends on whether adding an item moves the earlier one.
        TdetPagCollectionItem& q = d.detPag.New();
        q.tPag = fpPagamentoInstantaneo;
        q.vPag = Currency::fromDouble(50.25);
        q.dPag = EncodeDate(2024, 5, 12);
        q.CNPJReceb = kCNPJEmitente;
        q.UFReceb = "SP";
        break;
    }
    case teCancConcFinanceira:
        d.verAplic = "Quorvel 1.0";
        d.nProtEvento = protocolo;
        break;
    case teCancGenerico:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.tpEventoAut = "110130";
        d.nProtEvento = protocolo;
        break;
    case teAtualizacaoDataPrevisaoEntrega:
        d.cOrgaoAutor = 35;
        d.verAplic = "Quorvel 1.0";
        d.dPrevEntrega = EncodeDate(2024, 6, 1);
        break;
    // Every type without a case of its own lands here, a newly added one included. All the lists
    // below are filled whatever the type is; choosing the one that applies is not done here.
    default:
        // The tax-reform types: the author and one item of the type's list.
        d.cOrgaoAutor = 35;
        // The author below depends on the order of the enumerators: types after
        // teSolicApropCredPres, up to and including teSolicApropCredBensServicos, get the
        // acquirer. A type inserted between those two changes author without any edit here.
        d.verAplic = "Quorvel 1.0";
        // The author each type's schema allows: the issuer, the acquirer,
        // or the successor company.
        d.tpAutor = tipo > teSolicApropCredPres && tipo <= teSolicApropCredBensServicos ? taEmpresaDestinataria
                    : tipo == teManifPedTransfCredIBSSucessao || tipo == teManifPedTransfCredCBSSucessao
                        ? taEmpresaSucessora
                        : taEmpresaEmitente;
        d.indAceitacao = iaAceite;
        {
            auto& i = d.gCredPres.New();
            i.nItem = 1;
            i.vBC = 100;
            i.gIBS = {cp01, 1.5, 1.5};
            i.gCBS = {cp05, 2.25, 2.25};
        }
        {
            auto& i = d.gConsumo.New();
            i.nItem = 2;
            i.vIBS = 1.1;
            i.vCBS = 2.2;
            i.gControleEstoque = {3.125, "UN"};
            i.DFeReferenciado.chaveAcesso = ChaveTeste(35, 55, 99);
            i.DFeReferenciado.nItem = 4;
        }
        // The braces fill by position. The leading numbers go on from 3 to 9, one per list, so an
        // item written under the wrong list can be recognised.
        d.gPerecimento.New() = {3, 1.1, 2.2, {1.5, "KG"}};
        d.gImobilizacao.New() = {4, 1.1, 2.2, {1, "UN"}};
        d.gConsumoComb.New() = {5, 1.1, 2.2, {40.125, "L"}};
        d.gCredito.New() = {6, 3.3, 4.4};
        d.gConsumoZFM.New() = {7, 1.1, 2.2, {2, "CX"}};
        d.gPerecimentoForn.New() = {8, 1.1, 2.2, {1, "KG", 0.5, 0.25}};
        d.gItemNaoFornecido.New() = {9, 1.1, 2.2, {6, "UN"}};
        break;
    }
    return ev;
}

} // namespace qvtest
