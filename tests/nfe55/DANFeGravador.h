#pragma once
// The A4 DANFE print-out recording what it was asked to print with (its PDFs
// are the real ones), for the NF-e tests.
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"

#include <string>
#include <vector>

namespace qvtest {

struct ImpressaoDANFe {
    std::string impressora;
    bool preview = true;
    qvfiscal::TQvTipoImpressao tipo = qvfiscal::tiRetrato;
    qvfiscal::TQvTipoImpressao tpImp = qvfiscal::tiRetrato;
    std::string chaveTributos;
    int nNF = 0;
    int cNF = 0;
    bool assinada = false; // the note held a signature when printed
};

class DANFeGravador : public qvfiscal::TQvNFeDANFeRL {
public:
    std::vector<ImpressaoDANFe> impressoes;
    // The events printed (the first event's status each time) and the
    // printer they went to; the PDFs made of them.
    std::vector<int> eventos;
    std::string impressoraEventos;
    int eventosPDF = 0;
    void ImprimirEVENTO(const qvfiscal::TNFe*) override
    {
        const auto& lista = QvNFe()->EventoNFe().Evento;
        eventos.push_back(lista.Count() > 0 ? lista[0].RetInfEvento.cStat : 0);
        impressoraEventos = Impressora;
    }
    void ImprimirEVENTOPDF(const qvfiscal::TNFe*) override { ++eventosPDF; }
    void ImprimirDANFE(const qvfiscal::TNFe* nfe) override
    {
        const qvfiscal::TNFe& n = nfe ? *nfe : QvNFe()->NotasFiscais().Items(0).NFe();
        impressoes.push_back({Impressora, MostraPreview, TipoDANFE(), n.Ide.tpImp, ChaveTributos, n.Ide.nNF, n.Ide.cNF,
                              !n.signature.SignatureValue.empty()});
    }
};

} // namespace qvtest
