#pragma once
// The landscape DANFE: the portrait's data on a sideways A4 sheet, with the
// receipt stub as a vertical strip beside the bands on page 1 (left, or
// right with prRodape) and each boxed block titled by rotated captions in a
// 32 px strip at its left. It fills its blocks with the portrait's
// preparation steps, laid out with its own geometry; on the pages after the
// first the stub's width goes to the header boxes.
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"

namespace qvfiscal {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLRetrato {
public:
    static constexpr int kLarguraCanhoto = 57;
    static constexpr int kLarguraDivisao = 16;
    static constexpr int kLiberada = kLarguraCanhoto + kLarguraDivisao; // 73 px after page 1
    static constexpr int kLarguraBanda = 998;
    static constexpr int kLarguraQuadro = 997;

    TfrlDANFeRLPaisagem();

    int fTamanhoBandInf = 0; // width of the second line's bottom line while the stub shows

protected:
    void MontarRelatorio() override;
    void AjustarPaginas(qvreport::PageDocument& paginas) override;

    bool Autorizada(int cStat) const override { return cStat == 100; }
    bool FaixaDeCancelamento() const override { return false; }
    bool NaoEnviadaNaLinhaDeHomologacao() const override { return false; }
    std::vector<qreal> DivisoresDosImpostos(int celulas) const override;
    int CelulasDeDuplicatas() const override { return 15; }
    int CelulasDePagamentos() const override { return 15; }
    void AjustarGrade(qvreport::Band& b, int usadas) override;
    qreal DireitaDoQuadro() const override { return 996; }

private:
    // Bands (QvNFeDANFeRLPaisagemBandas.cpp).
    void CriarEmitentePaisagem();
    void CriarDestinatarioPaisagem();
    void CriarLocalPaisagem(const QString& banda, const QString& titulo2, qreal xCNPJ, qreal larguraNome);
    void CriarFaturaPaisagem();
    void CriarGradePaisagem(const QString& banda, const QString& titulo, bool pagamentos);
    void CriarImpostoPaisagem();
    void CriarTransportePaisagem();
    void CriarAvisosPaisagem();
    void CriarCabecalhoItensPaisagem();
    void CriarItensPaisagem();
    void CriarContinuacaoPaisagem();
    void CriarISSQNPaisagem();
    void CriarDadosAdicionaisPaisagem();
    // The stub and the cut line, laid out as their own small report.
    qvreport::PageDocument CanhotoEDivisao();

    // Preparation (QvNFeDANFeRLPaisagem.cpp).
    void PrepararRelatorioPaisagem();
    void AplicarFontesPaisagem();
    void AjustarAlturaLinhas();
    void PreencherIdentificacaoPaisagem();
    void PreencherEmitentePaisagem();
    void PreencherFaturaPaisagem();
    void AjustarColunasPaisagem();
    void AjustarCabecalhoCSTPaisagem();
    bool PreencherItemPaisagem(int indice);
    void ExpandirDadosAdicionaisPaisagem();
    void LiberarCanhoto();
    void AjustarPaginaPaisagem(bool primeira);

    bool FCanhotoAEsquerda = true;
    bool FCanhotoLiberado = false;
    int FAlturaLinhaItem = 11;
};

} // namespace qvfiscal
