#include "clients/ui/ClientScreens.h"

#include "clients/ui/ubuscacli.h"
#include "clients/ui/CamposCliente.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/ClienteVenda.h"
#include "pos/NeighbourServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QWidget>

namespace {

template <class Form> ClienteEscolhido mostra(Form& f, const PedidoCliente& p)
{
    f.codigo = p.codigo.value_or(0);
    f.filtro = p.filtro;
    f.ordenacao = p.ordenacao;
    f.FormShow();
    ModalDialogs::exec(f, {f.windowTitle()});
    return f.Resultado();
}

class ServicosClientes final : public ClientServices {
public:
    void ShowClientRegistry() override
    {
        Tfrmbuscacli f(ModalDialogs::mainWindow());
        f.consulta = false;
        f.ordenacao = 1;
        f.FormShow();
        ModalDialogs::exec(f, {f.windowTitle()});
    }
};

} // namespace

void InstalarClientes()
{
    static ServicosClientes servicos;
    InstallClientServices(&servicos);
    LookupScreens::setClientSearch([](const PedidoCliente& p) {
        Tfrmbuscacli f(ModalDialogs::mainWindow());
        f.consulta = p.consulta;
        f.cbcliente->setChecked(p.consulta);
        return mostra(f, p);
    });
    LookupScreens::setClientInquiry([](const PedidoCliente& p) {
        Tfrmconscli f(ModalDialogs::mainWindow());
        return mostra(f, p);
    });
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
    if (auto* bt = janela.findChild<QAbstractButton*>(QStringLiteral("btcliente")))
        QObject::connect(bt, &QAbstractButton::clicked, &janela, [] { SelecionaClienteVenda(QString(), 1); });
    auto* cadastro = new QAction(QStringLiteral("2 - Cadastro de Clientes/Agentes"), &janela);
    cadastro->setObjectName(QStringLiteral("acCadastroClientes"));
    cadastro->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    cadastro->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(cadastro, &QAction::triggered, &janela, [] { AbrirCadastroClientes(); });
    janela.addAction(cadastro);
}
