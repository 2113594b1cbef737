/*
 * Runs the client forms modally and copies their answers out before they are destroyed, then
 * registers those routines as callbacks with the shared lookups, the forms and the client
 * services. Other code reaches the screens through these hooks, so InstalarClientes has to run
 * before a screen is asked for. AbrirCadastroClientes puts the access check in front of the
 * registry, and LigarClientesNaJanela ties that to a window shortcut.
 */
#include "clients/ui/ClientScreens.h"

#include "clients/ui/ubuscacidades.h"
#include "clients/ui/ubuscaendereco.h"
#include "clients/ui/ubuscacli.h"
#include "clients/ui/ubuscacnpjsefaz.h"
#include "clients/ui/ucadcli.h"
#include "clients/ui/uconvenio.h"
#include "clients/ui/uconsultacnpjcaptcha.h"
#include "clients/ui/ucpfcupom.h"
#include "clients/ui/ufimcr.h"
#include "clients/ui/upgtoconvenio.h"
#include "clients/ui/ufimteleentrega.h"
#include "clients/ui/uqrcartaoconvenio.h"
#include "clients/ui/CamposCliente.h"
#include "core/ui/ModalDialogs.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "payments/udmfiscal.h"
#include "pos/Acesso.h"
#include "pos/ClienteVenda.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/NeighbourServices.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace {

// Shared run of the two client pickers. The request goes into the form's fields first, because
// FormShow uses them to filter and position the list before the dialog appears. A request without
// a code passes 0, which abreLista takes as no client to locate.
template <class Form> ClienteEscolhido mostra(Form& f, const PedidoCliente& p)
{
    f.codigo = p.codigo.value_or(0);
    f.filtro = p.filtro;
    f.ordenacao = p.ordenacao;
    f.FormShow();
    ModalDialogs::exec(f, {f.windowTitle()});
    // Read while the form still exists; after a cancel this is a default ClienteEscolhido.
    return f.Resultado();
}

class ServicosClientes final : public ClientServices {
public:
    void ShowClientRegistry() override
    {
        Tfrmbuscacli f(ModalDialogs::mainWindow());
        f.consulta = false;
        // FormShow forces the name order just when consulta is true, so in maintenance mode it is
        // set here; 1 is the position of the name in the order box.
        f.ordenacao = 1;
        f.FormShow();
        ModalDialogs::exec(f, {f.windowTitle()});
    }
    void IdentifyConsumer(const QString& documento) override { MostraIdentificacaoConsumidor(documento); }
    void ShowClientAccount(const QString& cliente) override { MostraFichaFinanceira(cliente); }
    void SettleTitles(const QList<TituloReceber>& tblcr) override { ReceberTitulos(tblcr); }
    void ChooseDeliveryAddress(int cliente) override { EscolherEnderecoEntrega(cliente); }
};

// The state registry form, preset, shown and read back.
TCadastro_cliente ConsultaSefaz(const QString& cnpj, const QString& uf)
{
    Tfrmbuscacnpjsefaz f(ModalDialogs::mainWindow());
    f.edtcnpj->setText(cnpj);
    f.edtuf->setText(uf);
    // The dialog's result is not looked at: the boxes are read whichever way the form closed, so
    // after a cancel the caller can still get back the cnpj and uf it passed in.
    ModalDialogs::exec(f, {f.windowTitle(), cnpj, uf});
    TCadastro_cliente c;
    c.cnpj = f.edtcnpj->text();
    c.ie = f.edtie->text();
    c.nome = f.edtnome->text();
    c.fantasia = f.edtfantasia->text();
    c.endereco = f.edtendereco->text();
    c.numero = f.edtnumero->text();
    c.complemento = f.edtcomplemento->text();
    c.bairro = f.edtbairro->text();
    c.cep = f.edtcep->text();
    c.cidade = f.edtcidade->text();
    c.uf = f.edtuf->text();
    return c;
}

// The federal registry form, likewise.
TCadastro_cliente ConsultaReceita(const QString& cnpj)
{
    Tfrmconsultacnpjcaptcha f(ModalDialogs::mainWindow());
    f.edtcnpj->setText(cnpj);
    ModalDialogs::exec(f, {f.windowTitle(), cnpj});
    // This form supplies phone and e-mail but no ie, which keeps its default; ConsultaSefaz fills
    // ie and leaves those two.
    TCadastro_cliente c;
    c.cnpj = f.edtcnpj->text();
    c.nome = f.EditRazaoSocial->text();
    c.fantasia = f.EditFantasia->text();
    c.endereco = f.EditEndereco->text();
    c.numero = f.EditNumero->text();
    c.complemento = f.EditComplemento->text();
    c.bairro = f.EditBairro->text();
    c.cep = f.EditCEP->text();
    c.cidade = f.EditCidade->text();
    c.uf = f.EditUF->text();
    c.fone = f.EditTelefone->text();
    c.email = f.EditEmail->text();
    return c;
}

} // namespace

void InstalarClientes()
{
    // Static because a pointer to it is handed over, and a local object would die when this
    // function returns.
    static ServicosClientes servicos;
    InstalarServicosDeClientes(&servicos);
    Tfrmconvenio::InstalarPagamentoConvenio(PagarConvenio);
    LookupScreens::InstalarBuscaCliente([](const PedidoCliente& p) {
        Tfrmbuscacli f(ModalDialogs::mainWindow());
        f.consulta = p.consulta;
        // The box must be ticked before mostra calls FormShow, which builds the list's filter from
        // it.
        f.cbcliente->setChecked(p.consulta);
        return mostra(f, p);
    });
    LookupScreens::InstalarConsultaCliente([](const PedidoCliente& p) {
        Tfrmconscli f(ModalDialogs::mainWindow());
        return mostra(f, p);
    });
    Tfrmcadcli::InstalarBuscaMunicipio(BuscarMunicipio);
    // The inquiry's "Refazer esta venda": the sale's items into the sale in
    // progress.
    Tfrmconscli::InstalarRefazerVenda(RefazerVendaNaTela);
    TListaClientes::InstalarCartoesConvenio(ImprimeCartoesConvenio);
    // The state registry asks through the fiscal data module's NF-e
    // component, set up from the shop's settings for each query.
    Tfrmbuscacnpjsefaz::InstalarComponenteNFe([]() -> qvfiscal::TQvNFe& {
        ConfigurarNFe();
        return dmfiscal().nfe();
    });
    LookupScreens::InstalarTelaSefaz(ConsultaSefaz);
    LookupScreens::InstalarConfirmacaoEntrega(ConfirmarTeleEntrega);
    LookupScreens::InstalarTelaReceita(ConsultaReceita);
}

void AbrirCadastroClientes()
{
    if (!VerificarAcesso(200)) {
        AvisoCliente(QString::fromUtf8("Usuário não autorizado a efetuar a operação (200) !"));
        return;
    }
    clientServices().ShowClientRegistry();
}

void LigarClientesNaJanela(QWidget& janela)
{
    auto* cadastro = new QAction(QStringLiteral("2 - Cadastro de Clientes/Agentes"), &janela);
    cadastro->setObjectName(QStringLiteral("acCadastroClientes"));
    cadastro->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Window scope lets the shortcut work with the focus in whichever child of the window.
    cadastro->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(cadastro, &QAction::triggered, &janela, [] { AbrirCadastroClientes(); });
    // Being a child of the window settles the action's ownership; its shortcut works once it is
    // also added to a widget.
    janela.addAction(cadastro);
}
