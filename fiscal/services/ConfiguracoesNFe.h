#pragma once
// Settings of the NF-e component: the configuration tree specialised for
// NF-e and NFC-e (model, layout version, CSC and its id, QR-code version,
// generation switches, the note, voiding and event folders) with its INI form.
#include "fiscal/base/Configuracoes.h"
#include "fiscal/nfe/ConversaoNFe.h"

#include <string>

namespace qvfiscal {

class TGeralConfNFe : public TGeralConf {
public:
    explicit TGeralConfNFe(TConfiguracoes* AConfiguracoes) : TGeralConf(AConfiguracoes) {}
    // The CSC and its origin are wiped, not only let go.
    ~TGeralConfNFe() override;

    TModeloDF ModeloDF() const { return FModeloDF; }
    void SetModeloDF(TModeloDF v);
    int ModeloDFCodigo() const { return FModeloDFCodigo; }
    TVersaoDF VersaoDF = ve400;
    bool AtualizarXMLCancelado = false;
    const std::string& IdCSC() const { return FIdCSC; }
    // A new value is kept as its number (0 when it is none) in six digits.
    void SetIdCSC(const std::string& v);
    const std::string& CSC() const { return FCSC; }
    // A new value is kept trimmed; the value it replaces is wiped, and so is
    // the origin the replaced one came with.
    void SetCSC(const std::string& v);
    // The CSC with a mark of what it was made from (a stored text and its
    // key, say): the mark stays only while the CSC is that one, so whoever
    // gave it learns whether the component still holds it without keeping
    // the secret a second time.
    void SetCSC(const std::string& v, const std::string& origem);
    const std::string& OrigemCSC() const { return FOrigemCSC; }
    TVersaoQrCode VersaoQRCode = veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = fgtNunca;

    void Assign(const TGeralConf& De) override;
    // The CSC is written only encrypted with the INI key (never in clear;
    // without a key it is not written).
    void GravarIni(TIniFile& AIni) const override;
    void LerIni(const TIniFile& AIni) override;

private:
    TModeloDF FModeloDF = moNFe;
    int FModeloDFCodigo = 55;
    std::string FIdCSC;
    std::string FCSC;
    std::string FOrigemCSC;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    explicit TArquivosConfNFe(TConfiguracoes* AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    std::string PathNFe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // Folders of note, voiding and event files (created when missing).
    std::string GetPathNFe(TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "",
                           int Modelo = 0);
    std::string GetPathInu(const std::string& CNPJ = "", const std::string& IE = "", const std::string& AModelo = "");
    std::string GetPathEvento(TQvTipoEvento tipoEvento, const std::string& CNPJ = "", const std::string& IE = "",
                              TDateTime Data = 0);

    void Assign(const TArquivosConf& De) override;
    void GravarIni(TIniFile& AIni) const override;
    void LerIni(const TIniFile& AIni) override;
};

// The web-services group of an NF-e component: its services list is the
// NF-e list built into the program ("QvNFeServicos"), unless the file named
// by Arquivos.IniServicos exists.
class TWebServicesConfNFe : public TWebServicesConf {
public:
    explicit TWebServicesConfNFe(TConfiguracoes* AConfiguracoes);

    std::string LerParamsDoRecurso() override;
    // The program folder's list, unless the program carries a newer one
    // (both dated, [Lista] Data): a state may have moved to another
    // authorizer since the installed list was written.
    std::string LerParamsDoArquivo() override;
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TQvDFe* AOwner = nullptr);

    TGeralConfNFe& Geral() { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    const TGeralConfNFe& Geral() const { return static_cast<const TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }
    const TArquivosConfNFe& Arquivos() const
    {
        return static_cast<const TArquivosConfNFe&>(TConfiguracoes::Arquivos());
    }

protected:
    std::unique_ptr<TGeralConf> CriaGeral() override;
    std::unique_ptr<TWebServicesConf> CriaWebServices() override;
    std::unique_ptr<TArquivosConf> CriaArquivos() override;
};

// Name of the NF-e services list (the built-in text and the file
// "QvNFeServicos.ini" of the program folder).
inline constexpr const char* kRecursoServicosNFe = "QvNFeServicos";

} // namespace qvfiscal
