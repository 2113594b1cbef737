#pragma once
// "Diversas" of "Configurações gerais": the LPG composition of fuel items
// (`composic`), the service fee and its product, value and withdrawal
// limits, password control, the operating mode and default movement type of
// the sales screen and the behaviour switches of sale, stock, shift, purchase
// and client accounts; and "Imprimir cartão de comandas / Pré Vendas", the
// 500 numbered tab cards. Also the addresses and commands of outside
// programs this workstation uses (map, services list, support contact,
// updater, purchase XML download).
#include "settings/SettingsPage.h"

#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class RadioGroup;

class PaginaDiversas : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaDiversas(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;
    // ENTER in the fee product's reference: the typed text searched as
    // barcode, reference or scale code, or the product picker when empty.
    void BuscarProduto();
    // "...": the product picker; a cancelled one changes nothing.
    void EscolherProduto();
    // "Imprimir cartão de comandas / Pré Vendas".
    void ImprimirCartoes();
    // "Importar tabela IBPT...": the CSV of the shop's state chosen by the
    // operator, loaded at once.
    void ImportarTabelaIBPT();

    // The tab cards 1 to 500: "520000" + the number in six figures + the
    // EAN-13 check figure.
    static QList<QPair<int, QString>> CartoesComanda();

    QLineEdit *edtglp, *edtglgn, *edtglgi, *edtcodigoprod, *edtref, *edtdescprod, *edtvlmaximoprod, *edtvlmaximovenda,
        *edtsangria, *edtmapas, *edtservicos, *edtsuporte, *edtatualizador, *edtcompraxml, *edtibpt_url;
    QLabel* lbibpt_vigencia;
    QComboBox *cbtipo_taxa, *cbcarne;
    QCheckBox *cbsenha, *cbalterarestoque, *cbtroco, *cbtouch, *cbverturno, *cbcadastrarprodcompra, *cbdecimais,
        *cbcertificado, *cbcartaofidelidade, *cbvendasemestoque, *cbcontagem, *cbtroco_para_valor_elevado,
        *cbpainel_pedidos, *cbautocadastro, *cbprecoprod, *cbxmlcompras, *cbimprimiresumoconvenio,
        *cbviaadicionalconvenio, *cb_beep_maior, *cb_permiteSPag;
    RadioGroup *rgmodooperacao, *rgtipomov;
    QPushButton *btproduto, *btcartoes, *btimportaribpt;

private:
    // The groups of the tab, top to bottom: the GLP blend, the service fee and
    // the amount limits in a row; the modes; the options; the external
    // addresses. Then what the buttons run and the binding.
    void montaGlp(QHBoxLayout* topo);
    void montaTaxa(QHBoxLayout* topo);
    void montaLimites(QHBoxLayout* topo);
    void montaModos(QVBoxLayout* v);
    void montaOpcoes(QVBoxLayout* v);
    void montaExternos(QVBoxLayout* v);
    void ligaBotoes();
    void ligaCampos();
    void usarProduto();
    void mostrarVigenciaIBPT();
};
