/*
 * Holds the NF-e settings in three sections (general, files and web services), each extending a
 * generic base section, and TConfiguracoesNFe creates them. Assign, GravarIni and LerIni call the
 * base first and then handle the NF-e fields, so a new setting has to be added to all three. The
 * sections reach the ini section name and the cipher key through FConfiguracoes. The CSC is kept
 * ciphered in the ini file and wiped from memory when it is replaced or its section is destroyed.
 */
#include "fiscal/services/ConfiguracoesNFe.h"

#include "fiscal/base/IniSecret.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ListaDeServicos.h"
#include "fiscal/services/ServicosNFeEmbutidos.h"

#include <openssl/crypto.h>

#include <cstdio>

namespace qvfiscal {

namespace {

// The prefix by which LerIni tells a ciphered CSC from one in clear.
constexpr const char* kMarcaSegredo = "qvgcm1:";

// Gives ReadEnum the current value and the highest ordinal, which is the member count less one: 2
// for an enum of three. This relies on members numbered from 0 without gaps.
template <class E> E enumDoIni(const TIniFile& ini, const std::string& secao, const char* chave, E atual)
{
    return ini.ReadEnum(secao, chave, atual, static_cast<int>(QtdMembros<E>()) - 1);
}

// Overwrites the whole buffer (a short text lives inside the string
// itself) before the text is emptied.
void ApagaSegredo(std::string& s)
{
    // Growing to the capacity allocates nothing and brings the bytes past the current length into
    // reach, where a longer earlier text may have left remains. OPENSSL_cleanse is used because a
    // plain fill just before the clear could be optimized away.
    s.resize(s.capacity());
    OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

} // namespace

// ------------------------------------------------------------ TGeralConfNFe

TGeralConfNFe::~TGeralConfNFe()
{
    // The string destructor frees its memory without overwriting it, so both texts are wiped
    // first.
    ApagaSegredo(FCSC);
    ApagaSegredo(FOrigemCSC);
}

void TGeralConfNFe::SetModeloDF(TModeloDF v)
{
    // The numeric code is derived here from the model's text, so a change of FModeloDF that
    // bypasses this setter would leave the two out of step.
    FModeloDF = v;
    FModeloDFCodigo = StrToInt(ModeloDFParaTexto(v));
}

void TGeralConfNFe::SetIdCSC(const std::string& v)
{
    // Besides saving work, this keeps an empty identifier empty when it is set to empty again,
    // instead of turning it into 000000.
    if (v == FIdCSC)
        return;
    int numero = 0;
    // Text that isn't a number counts as 0. So " 12 " is stored as 000012 and "abc" as 000000.
    if (!TryStrToInt(Trim(v), numero))
        numero = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", numero);
    FIdCSC = buf;
}

void TGeralConfNFe::SetCSC(const std::string& v)
{
    // This also covers v being FCSC itself, which the wipe below would otherwise erase before it
    // was copied.
    if (v == FCSC)
        return;
    const std::string_view novo = TrimView(v);
    // Compared again once trimmed: " ABC " over a stored ABC changes nothing and keeps FOrigemCSC.
    if (novo == FCSC)
        return;
    // The wipe comes before the assignment because a longer text may move the string to a new
    // buffer and release the old one with the previous CSC still in it. The origin belongs to the
    // CSC being replaced, so it goes too.
    ApagaSegredo(FCSC);
    ApagaSegredo(FOrigemCSC);
    FCSC.assign(novo);
}

void TGeralConfNFe::SetCSC(const std::string& v, const std::string& origem)
{
    // Must come before the origin is stored, since a changed CSC wipes FOrigemCSC. With an
    // unchanged CSC the origin is still replaced.
    SetCSC(v);
    ApagaSegredo(FOrigemCSC);
    FOrigemCSC = origem;
}

void TGeralConfNFe::Assign(const TGeralConf& De)
{
    TGeralConf::Assign(De);
    // A source of another configuration type supplies just the base fields, and the NF-e ones here
    // stay as they were.
    if (const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&De)) {
        SetModeloDF(nfe->ModeloDF());
        VersaoDF = nfe->VersaoDF;
        AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
        SetIdCSC(nfe->IdCSC());
        SetCSC(nfe->CSC());
        VersaoQRCode = nfe->VersaoQRCode;
        CamposFatObrigatorios = nfe->CamposFatObrigatorios;
        ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
        ForcarGerarTagRejeicao906 = nfe->ForcarGerarTagRejeicao906;
    }
}

void TGeralConfNFe::GravarIni(TIniFile& AIni) const
{
    TGeralConf::GravarIni(AIni);
    const std::string& s = FConfiguracoes->SessaoIni;
    AIni.WriteString(s, "IdCSC", FIdCSC);
    AIni.WriteString(s, "CSC", CifrarSegredoIni(FCSC, FConfiguracoes->ChaveCryptINI));
    // Enums are stored by ordinal, so reordering their members would change the meaning of files
    // already written.
    AIni.WriteInteger(s, "ModeloDF", static_cast<int>(FModeloDF));
    AIni.WriteInteger(s, "VersaoDF", static_cast<int>(VersaoDF));
    AIni.WriteBool(s, "AtualizarXMLCancelado", AtualizarXMLCancelado);
    AIni.WriteInteger(s, "VersaoQRCode", static_cast<int>(VersaoQRCode));
    AIni.WriteBool(s, "CamposFatObrigatorios", CamposFatObrigatorios);
    // This key's name differs from its field's; LerIni reads the same key, and renaming one side
    // alone would lose the setting.
    AIni.WriteInteger(s, "TagNT2018005", static_cast<int>(ForcarGerarTagRejeicao938));
    AIni.WriteInteger(s, "ForcarGerarTagRejeicao906", static_cast<int>(ForcarGerarTagRejeicao906));
}

void TGeralConfNFe::LerIni(const TIniFile& AIni)
{
    TGeralConf::LerIni(AIni);
    const std::string& s = FConfiguracoes->SessaoIni;
    // The current value is passed as the default here and below, so a key absent from the file
    // leaves its setting alone.
    SetIdCSC(AIni.ReadString(s, "IdCSC", FIdCSC));
    // An older file may still hold the CSC in clear: it is taken as it is.
    const std::string csc = AIni.ReadString(s, "CSC", "");
    // Decides by the prefix alone. The key must be the one GravarIni ciphered with, and an absent
    // or empty entry leaves the current CSC in place.
    if (csc.rfind(kMarcaSegredo, 0) == 0)
        SetCSC(DecifrarSegredoIni(csc, FConfiguracoes->ChaveCryptINI));
    else if (!csc.empty())
        SetCSC(csc);
    SetModeloDF(enumDoIni(AIni, s, "ModeloDF", FModeloDF));
    VersaoDF = enumDoIni(AIni, s, "VersaoDF", VersaoDF);
    AtualizarXMLCancelado = AIni.ReadBool(s, "AtualizarXMLCancelado", AtualizarXMLCancelado);
    VersaoQRCode = enumDoIni(AIni, s, "VersaoQRCode", VersaoQRCode);
    CamposFatObrigatorios = AIni.ReadBool(s, "CamposFatObrigatorios", CamposFatObrigatorios);
    ForcarGerarTagRejeicao938 = enumDoIni(AIni, s, "TagNT2018005", ForcarGerarTagRejeicao938);
    ForcarGerarTagRejeicao906 = enumDoIni(AIni, s, "ForcarGerarTagRejeicao906", ForcarGerarTagRejeicao906);
}

// ---------------------------------------------------------- TArquivosConfNFe

std::string TArquivosConfNFe::GetPathNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE, int Modelo)
{
    // Models other than 55 and 65 take the owner's model name, or NFe when the configuration has
    // no owner.
    std::string modelo;
    if (Modelo == 55)
        modelo = "NFe";
    else if (Modelo == 65)
        modelo = "NFCe";
    else
        modelo = FConfiguracoes->Owner() ? FConfiguracoes->Owner()->GetNomeModeloDFe() : "NFe";
    return GetPath(PathNFe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ, const std::string& IE, const std::string& AModelo)
{
    return GetPath(PathInu, "Inu", CNPJ, IE, 0, AModelo);
}

std::string TArquivosConfNFe::GetPathEvento(TQvTipoEvento tipoEvento, const std::string& CNPJ, const std::string& IE,
                                            TDateTime Data)
{
    // The folder for the event type is applied to the finished path, after GetPath has dealt with
    // the issuer and the date.
    return ComPastaDoEvento(GetPath(PathEvento, "Evento", CNPJ, IE, Data, ""), tipoEvento);
}

void TArquivosConfNFe::Assign(const TArquivosConf& De)
{
    TArquivosConf::Assign(De);
    if (const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&De)) {
        EmissaoPathNFe = nfe->EmissaoPathNFe;
        SalvarEvento = nfe->SalvarEvento;
        SalvarApenasNFeProcessadas = nfe->SalvarApenasNFeProcessadas;
        NormatizarMunicipios = nfe->NormatizarMunicipios;
        PathNFe = nfe->PathNFe;
        PathInu = nfe->PathInu;
        PathEvento = nfe->PathEvento;
        PathArquivoMunicipios = nfe->PathArquivoMunicipios;
    }
}

void TArquivosConfNFe::GravarIni(TIniFile& AIni) const
{
    TArquivosConf::GravarIni(AIni);
    const std::string& s = FConfiguracoes->SessaoIni;
    AIni.WriteBool(s, "SalvarEvento", SalvarEvento);
    AIni.WriteBool(s, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
    AIni.WriteBool(s, "EmissaoPathNFe", EmissaoPathNFe);
    AIni.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
    AIni.WriteString(s, "PathNFe", PathNFe);
    AIni.WriteString(s, "PathInu", PathInu);
    AIni.WriteString(s, "PathEvento", PathEvento);
    AIni.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(const TIniFile& AIni)
{
    TArquivosConf::LerIni(AIni);
    const std::string& s = FConfiguracoes->SessaoIni;
    SalvarEvento = AIni.ReadBool(s, "SalvarEvento", SalvarEvento);
    SalvarApenasNFeProcessadas = AIni.ReadBool(s, "SalvarApenasNFeProcessadas", SalvarApenasNFeProcessadas);
    EmissaoPathNFe = AIni.ReadBool(s, "EmissaoPathNFe", EmissaoPathNFe);
    NormatizarMunicipios = AIni.ReadBool(s, "NormatizarMunicipios", NormatizarMunicipios);
    PathNFe = AIni.ReadString(s, "PathNFe", PathNFe);
    PathInu = AIni.ReadString(s, "PathInu", PathInu);
    PathEvento = AIni.ReadString(s, "PathEvento", PathEvento);
    PathArquivoMunicipios = AIni.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

// ------------------------------------------------------- TWebServicesConfNFe

TWebServicesConfNFe::TWebServicesConfNFe(TConfiguracoes* AConfiguracoes) : TWebServicesConf(AConfiguracoes)
{
    ResourceName = kRecursoServicosNFe;
}

std::string TWebServicesConfNFe::LerParamsDoRecurso()
{
    // The built-in resource name selects the list carried in the program; another name is left to
    // the base class.
    return ResourceName == kRecursoServicosNFe ? TextoServicosNFeEmbutido() : TWebServicesConf::LerParamsDoRecurso();
}

std::string TWebServicesConfNFe::LerParamsDoArquivo()
{
    std::string texto = TWebServicesConf::LerParamsDoArquivo();
    // A services file superseded by the program's own list is dropped, and the caller gets the
    // same empty text as when nothing was read. With another ResourceName the file's text is
    // returned untouched.
    if (!texto.empty() && ResourceName == kRecursoServicosNFe
        && ListaSuperadaPelaDoPrograma(texto, TextoServicosNFeEmbutido()))
        texto.clear();
    return texto;
}

// --------------------------------------------------------- TConfiguracoesNFe

TConfiguracoesNFe::TConfiguracoesNFe(TQvDFe* AOwner) : TConfiguracoes(AOwner) { SessaoIni = "NFe"; }

// The section keeps a pointer to this configuration and uses it when reading and writing the ini,
// so it must not outlive it.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CriaGeral() { return std::make_unique<TGeralConfNFe>(this); }

std::unique_ptr<TWebServicesConf> TConfiguracoesNFe::CriaWebServices()
{
    return std::make_unique<TWebServicesConfNFe>(this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CriaArquivos() { return std::make_unique<TArquivosConfNFe>(this); }

} // namespace qvfiscal
