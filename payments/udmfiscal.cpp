/*
 * Sets up the in-memory tables and services that payments and fiscal documents share. The
 * constructor creates the table structures and the two TQvNFe components, applies their fixed
 * settings and installs the card client, pin pad and Pix selector. DataModuleCreate is the second
 * step: it loads the saved settings into the tables and activates the devices, so it needs dm()
 * ready. The module is reached through dmfiscal(), which works only after SetDmfiscal has
 * registered an instance.
 */
#include "payments/udmfiscal.h"

#include "core/ConfNf.h"
#include "core/DataPacket.h"
#include "core/DisplayDataSet.h"
#include "core/EInOutError.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "payments/utefpaygo.h"

#include <QDir>

#include <stdexcept>

namespace {
// Set and cleared through SetDmfiscal alone; nothing here deletes the object.
Tdmfiscal* instance = nullptr;

// The label printer of "configetq.xml" when the file is missing.
DataPacket PacoteEtiquetadoraPadrao()
{
    // Serves two purposes: the constructor derives the columns of `tbletiquetadora` from `campos`,
    // and DataModuleCreate passes the whole packet as the default for its file. A column added
    // here therefore needs a value in `linhas` as well.
    DataPacket p;
    p.campos = {{QStringLiteral("etq_impressora_porta"), QStringLiteral("string"), 100},
                {QStringLiteral("etq_impressora_modelo"), QStringLiteral("i4"), 0},
                {QStringLiteral("etq_etiqueta_modelo"), QStringLiteral("i4"), 0}};
    p.linhas = {{{QStringLiteral("etq_impressora_porta"), QStringLiteral("Generica")},
                 {QStringLiteral("etq_impressora_modelo"), QStringLiteral("0")},
                 {QStringLiteral("etq_etiqueta_modelo"), QStringLiteral("0")}}};
    return p;
}

// Empties a table and appends the packet's rows (texts of the fields the
// table has; a Boolean is true for "TRUE" in any case).
void CarregarLinhas(DataSet& tabela, const DataPacket& pacote)
{
    // Emptying first makes a repeated load replace the rows instead of adding to them.
    Esvaziar(tabela);
    for (const QMap<QString, QString>& linha : pacote.linhas) {
        tabela.Append();
        for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
            // Names the table does not have are skipped, so a packet may carry more fields than
            // the table.
            if (!tabela.FindField(it.key()))
                continue;
            Field& campo = tabela.FieldByName(it.key());
            // The packet holds only texts, so the column type decides the conversion. "true" and
            // "True" both give true, while "1" gives false; an Integer text that is not a number
            // becomes 0.
            if (campo.DataType() == FieldType::Boolean)
                campo.SetAsBoolean(it.value().compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0);
            else if (campo.DataType() == FieldType::Integer)
                campo.SetAsInteger(it.value().toInt());
            else
                campo.SetAsString(it.value());
        }
        tabela.Post();
    }
    // Leaves the first row current rather than the last one appended, ready for readers of a
    // one-row settings table.
    tabela.First();
}

} // namespace

Tdmfiscal::Tdmfiscal(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmfiscal"));
    // The size matters for the String columns; the others carry 0.
    const struct {
        const char* nome;
        FieldType tipo;
        int tamanho;
    } pgto[] = {
        {"forma", FieldType::String, 20},
        {"vencimento", FieldType::Date, 0},
        {"valor", FieldType::Float, 0},
        {"evento", FieldType::Integer, 0},
        {"documento", FieldType::String, 20},
        {"descricao", FieldType::String, 40},
        {"tpIntegra", FieldType::Integer, 0},
        {"CNPJ", FieldType::String, 20},
        {"indPag", FieldType::Integer, 0},
        {"tBand", FieldType::Integer, 0},
        {"acrescimo_p", FieldType::Float, 0},
        {"acrescimo_v", FieldType::Float, 0},
        {"liquido", FieldType::Float, 0},
        {"forma_nfe", FieldType::Integer, 0},
        {"desconto", FieldType::Float, 0},
        {"valor_bruto", FieldType::Float, 0},
        {"NSU", FieldType::String, 40},
        {"rede", FieldType::String, 30},
        {"nome_do_produto", FieldType::String, 30},
        {"cAut", FieldType::String, 10},
        {"e2e", FieldType::String, 40},
    };
    // All columns are defined before CreateTable, and the display rules are attached only once the
    // table exists.
    for (const auto& c : pgto)
        tblpgto.AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    tblpgto.CreateTable();
    // descevento and the money columns, as the grid shows them.
    LigaExibicao(tblpgto, QStringLiteral("tblpgto"));

    const struct {
        const char* nome;
        FieldType tipo;
    } venda1[] = {
        {"venc", FieldType::Date},         {"valor", FieldType::Float},       {"acrescimo_p", FieldType::Float},
        {"acrescimo_v", FieldType::Float}, {"liquido", FieldType::Float},     {"forma", FieldType::String},
        {"evento", FieldType::Integer},    {"forma_nfe", FieldType::Integer},
    };
    // `venda1` has no size column, so its String field gets a length of 20 here and the rest get
    // 0.
    for (const auto& c : venda1)
        tblvenda1.AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tipo == FieldType::String ? 20 : 0);
    tblvenda1.CreateTable();
    LigaExibicao(tblvenda1, QStringLiteral("tblvenda1"));

    // The packet type "i4" becomes an Integer column and anything else a String as wide as
    // `largura`: the printer port gets 100 characters and the two models are integers.
    for (const DataPacketField& c : PacoteEtiquetadoraPadrao().campos)
        tbletiquetadora.AddFieldDef(c.nome, c.tipo == QLatin1String("i4") ? FieldType::Integer : FieldType::String,
                                    c.largura);
    tbletiquetadora.CreateTable();
    // The columns come from the list in ConfNf, each Boolean or Integer, so a field added there
    // appears in this table without a change here.
    for (const QString& c : ConfNf::campos())
        tblconf_nf.AddFieldDef(c, ConfNf::campoBooleano(c) ? FieldType::Boolean : FieldType::Integer);
    tblconf_nf.CreateTable();

    // Both components must exist before ValoresDeProjeto, which dereferences them.
    nfe_ = std::make_unique<qvfiscal::TQvNFe>();
    nfce_ = std::make_unique<qvfiscal::TQvNFe>();
    ValoresDeProjeto();

    DefinirClienteTEF(qvtef::CriarClientePayGoWeb());
    DefinirPinPad(qvpinpad::CriarPinPadAbecs());
    // Kept as a replaceable function, which DataModuleCreate tests before calling. The lambda
    // captures `this`, so it must not be called after the module is destroyed.
    SelecionarProvedorPix = [this](int psp) { ConfigurarPix(psp); };
}

// Defaulted here, where QvNFe.h is included, so that the unique_ptr members delete a complete
// type.
Tdmfiscal::~Tdmfiscal() = default;

void Tdmfiscal::ValoresDeProjeto()
{
    using namespace qvfiscal;
    // Each row pairs a component with its own security, cryptography and HTTP libraries; the loop
    // applies these and then the settings both have in common.
    const struct {
        TQvNFe* componente;
        TSSLLib lib;
        TSSLCryptLib cripto;
        TSSLHttpLib http;
    } componentes[] = {{nfe_.get(), TSSLLib::libCustom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy},
                       {nfce_.get(), TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp}};
    for (const auto& c : componentes) {
        TConfiguracoesNFe& cfg = c.componente->Configuracoes();
        cfg.Geral().SetSSLLib(c.lib);
        cfg.Geral().SetSSLCryptLib(c.cripto);
        cfg.Geral().SetSSLHttpLib(c.http);
        cfg.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        cfg.Geral().SetFormatoAlerta(TGeralConf::kFormatoAlertaPadrao);
        TArquivosConfNFe& arq = cfg.Arquivos();
        arq.SepararPorModelo = true;
        arq.SetSepararPorMes(true);
        arq.SalvarEvento = true;
        arq.SalvarApenasNFeProcessadas = true;
        cfg.WebServices().SetUF("RS");
        cfg.WebServices().AguardarConsultaRet = 0;
        cfg.WebServices().QuebradeLinha = std::string(1, '|');
        cfg.RespTec().IdCSRT = 0;
    }
    // From here on the two differ: `nfce_` is switched to the NFC-e model and gets its own
    // timeout, while `nfe_` gets the QR code version and a separation of files by CNPJ.
    nfe_->Configuracoes().Geral().VersaoQRCode = veqr000;
    nfe_->Configuracoes().Arquivos().SepararPorCNPJ = true;
    nfce_->Configuracoes().Geral().SetModeloDF(moNFCe);
    nfce_->Configuracoes().WebServices().SetTimeOut(10000);
    // The reports are looked up while the module is being constructed, so they have to be
    // registered before that.
    nfce_->SetDANFE(danfece());
    nfe_->SetDANFE(danfe());
    // Both components point to the same mail sender, a member of this module, so a change to its
    // settings affects both.
    nfce_->MAIL = &enviador_email_;
    nfe_->MAIL = &enviador_email_;
}

qvfiscal::TQvDFeDANFeReport* Tdmfiscal::danfece() const
{
    return qvfiscal::RegistroImpressosFiscais::Impresso("danfece");
}

// The registry hands out a general report type, so the cast yields null when the object under
// "danfe" is of another class.
qvfiscal::TQvNFeDANFeRL* Tdmfiscal::danfe() const
{
    return dynamic_cast<qvfiscal::TQvNFeDANFeRL*>(qvfiscal::RegistroImpressosFiscais::Impresso("danfe"));
}

// Can be called again after the settings change, because the table is emptied before it is filled.
void Tdmfiscal::CarregarConfiguracaoNF() { CarregarLinhas(tblconf_nf, PacoteConfNf(CarregarConfNf())); }

void Tdmfiscal::DataModuleCreate()
{
    // mkpath also succeeds when the folder already exists, so the exception means that it could
    // not be created.
    if (!QDir().mkpath(ProgramFolder::file(QStringLiteral("qvd_log"))))
        throw EInOutError(QStringLiteral("Não foi possível criar a pasta qvd_log"));
    CarregarLinhas(tbletiquetadora, CarregarDataPacket(ProgramFolder::file(QStringLiteral("configetq.xml")),
                                                       PacoteEtiquetadoraPadrao()));
    CarregarConfiguracaoNF();

    const PathSettings path(dm().dblocal);
    // The card client is configured only when `paygotef` is on, and the company data is read only
    // in that case. All settings are assigned before Inicializar, which runs here only if no pin
    // pad is configured.
    if (path.get(PathField::paygotef)) {
        const SistemaSettings sistema(dm().dbdados);
        qvtef::TefConfiguracao& c = QvTEFAPI1().Configuracao;
        c.ArqLOG = ProgramFolder::file(QStringLiteral("TEF/tef.txt"));
        c.TratamentoPendentes = qvtef::TefPendentes::tefpenConfirmar;
        c.PendentesInicializacao = qvtef::TefPendentesInicializacao::tefopiProcessarPendentes;
        c.AutoAtendimento = false;
        c.ConfirmacaoAutomatica = true;
        c.SuportaDesconto = false;
        c.SuportaSaque = false;
        c.SoftwareHouse = path.get(PathField::paygo_softwarehouse);
        if (c.SoftwareHouse.isEmpty())
            c.SoftwareHouse = QStringLiteral("Varnolt");
        c.CNPJSoftwareHouse = path.get(PathField::paygo_cnpj_softwarehouse);
        c.NomeAplicacao = QStringLiteral("Quorvel");
        c.VersaoAplicacao = QStringLiteral("4.4");
        c.RazaoSocial = sistema.get(SistemaField::razao);
        c.CNPJ = sistema.get(SistemaField::cnpj);
        // The setting counts from 1 and the enum from 0: 1 to 4 become 0 to 3, so 3 selects the
        // value 2. Outside that range, as with 0 or 5, the client keeps the value it had.
        const int qr = path.get(PathField::paygoqrcode);
        if (qr >= 1 && qr <= 4)
            c.ExibicaoQRCode = static_cast<qvtef::TefQRCode>(qr - 1);
        c.CodEmpresa = path.get(PathField::paygo_codEmpresa);
        c.CodFilial = path.get(PathField::paygo_codFilial);
        c.CodTerminal = path.get(PathField::paygo_codTerminal);
        c.EnderecoServidor = path.get(PathField::paygo_enderecoServidor);
        c.Operador = path.get(PathField::paygo_Operador);
        c.PortaPinPad = path.get(PathField::paygo_portaPinPad);
        c.ImprimeViaClienteReduzida = path.get(PathField::paygo_comprovante_reduzido);
        // With the pin pad the program's, the card client takes it on first use.
        if (!PinPadConfigurado())
            QvTEFAPI1().Inicializar();
    }
    // 0 is a valid provider number; a negative one means that no Pix provider is selected.
    if (path.get(PathField::pix_psp_atual) >= 0 && SelecionarProvedorPix)
        SelecionarProvedorPix(path.get(PathField::pix_psp_atual));
    if (PinPadConfigurado())
        Ativar_Desativar_pinpad();
}

void Esvaziar(DataSet& tabela)
{
    // The emptiness test comes before each delete, so a table without rows is left alone.
    tabela.First();
    while (!tabela.IsEmpty())
        tabela.Delete();
}

// Throws instead of returning a null reference; code that may run without the module asks
// HasDmfiscal first.
Tdmfiscal& dmfiscal()
{
    if (!instance)
        throw std::logic_error("fiscal data module not set");
    return *instance;
}
bool HasDmfiscal() { return instance != nullptr; }
// Stores the pointer without taking ownership. Passing null unregisters the module, after which
// dmfiscal() throws, so this belongs before the object is destroyed.
void SetDmfiscal(Tdmfiscal* i) { instance = i; }
