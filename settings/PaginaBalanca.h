#pragma once
// "Balança de pesagem e etiqueta" of "Configurações gerais": the mask of the
// label scales' barcodes and the product sold for labels of unknown products
// (shared), this workstation's checkout scale and external weighing folder,
// the two products of the automatic weighing application and the extra lines
// it prints (Tfrminfosadcimpressaoappbalanca).
#include "settings/SettingsPage.h"

class QCheckBox;
class QComboBox;
class QVBoxLayout;

class PaginaBalanca : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaBalanca(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;

    // The three product groups: "DIVERSOS", automatic weighing, free buffet.
    enum Grupo { Diversos, PesagemAuto, BuffetLivre };
    // ENTER in a group's reference: the typed text searched as barcode,
    // reference or scale code; empty, the product picker.
    void BuscarProduto(Grupo grupo);
    // "..." beside a group: the product picker.
    void EscolherProduto(Grupo grupo);
    // "Editar impressão do APP de pesagens".
    void EditarImpressaoApp();

    QLineEdit *edtmascara, *edtcodigo_diversos, *edtref_diversos, *edtdesc_diversos, *edtporta_balanca, *edtintervalo,
        *edtpastapesagem, *edtcodprod_pesagensauto, *edtrefprod_pesagensauto, *edtdescprod_pesagensauto,
        *edtcodprod_buffetlivre, *edtrefprod_buffetlivre, *edtdescprod_buffetlivre;
    QComboBox *cbmodelobalanca, *cbbaudbalanca, *cbdatabits, *cbparidade, *cbstopbits, *cbhand;
    QCheckBox *cbcontinuo, *cbpesarprodutoautomatico;
    QPushButton *btdiversos, *btpesagensauto, *btbuffetlivre, *btpastapesagem, *bteditarapp;

private:
    // The groups of the tab, top to bottom: the label mask, the DIVERSOS
    // product, the checkout scale, the two products of the weighing app.
    // Then what the buttons run and the binding.
    void montaEtiqueta(QVBoxLayout* v);
    // A product group: code (read-only), reference, "..." and description.
    void montaProduto(QVBoxLayout* v, const QString& titulo, const char* codigo, const char* ref, const char* desc,
                      const char* botaoNome, QLineEdit** c, QLineEdit** r, QLineEdit** d, QPushButton** b,
                      const QString& dica = QString());
    void montaCheckout(QVBoxLayout* v);
    void ligaBotoes();
    void ligaCampos();
    struct Campos {
        QLineEdit *codigo, *ref, *desc;
    };
    Campos campos(Grupo g) const;
    // Fills the group with the product `tblprod` stands on (the automatic
    // weighing groups only with a scale code); false after the refusal.
    bool usarProduto(Grupo g);
    void mostrarProduto(Grupo g, const QString& codigo);
};
